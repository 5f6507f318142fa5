#include "engine/ui/widgets/FadeValue.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/ui/styles/CssValueParser.h"

#include <gtest/gtest.h>
#include <string>

namespace F2 {
namespace {

class FadeValueTest : public ::testing::Test {
protected:
    FadeValueTest() { ui::styles::installCssValueParser(); }
    ~FadeValueTest() override { core::css::setValueParser(nullptr); }
};

TEST_F(FadeValueTest, RecordsReadFromTheAttributeTexts) {
    const std::string sizeMessage = "First argument must be size in pixels.";
    const std::string distanceMessage = "First argument must be distance.";
    const std::string listMessage = "String list is expected to end the scroll";
    const struct Case {
        const char* text;
        bool valid;
        float size;
        float distance;
        bool color;
        bool gradient;
        const char* classes;
        const std::string* message;
    } cases[] = {
        {"20", true, 20, 20, false, false, "", nullptr},
        {"20px", true, 20, 20, false, false, "", nullptr},
        {"0.5in", true, 48, 48, false, false, "", nullptr},
        {"20%", false, 0, 0, false, false, "", &sizeMessage},
        {"2em 4", false, 0, 0, false, false, "", &sizeMessage},
        {"34 30 linear-gradient(to top, #202020, #20202000)", true, 34, 30, false, true, "", nullptr},
        {"10 #ff0000 shadow strong", true, 10, 10, true, false, "shadow strong", nullptr},
        {"10 5px rgba(0, 0, 0, 0.5) linear-gradient(90deg, red, blue) edge", true, 10, 5, true, true, "edge",
         nullptr},
        {"12 no-gradient(1) edge", true, 12, 12, false, false, "edge", nullptr},
        // The fields read before the failure stay, but the record is invalid.
        {"10 #ff0000 5", false, 10, 10, true, false, "", &listMessage},
        {"45deg", false, 0, 0, false, false, "", &distanceMessage},
        {"shadow", false, 0, 0, false, false, "", &distanceMessage},
        {"#ff0000", false, 0, 0, false, false, "", &distanceMessage},
        {"", false, 0, 0, false, false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::LogCapture log;
        const FadeValue fade(c.text);
        EXPECT_EQ(fade.valid(), c.valid);
        EXPECT_FLOAT_EQ(fade.size(), c.size);
        EXPECT_FLOAT_EQ(fade.distance(), c.distance);
        EXPECT_EQ(fade.color() != nullptr, c.color);
        EXPECT_EQ(fade.gradient() != nullptr, c.gradient);
        EXPECT_EQ(fade.styleClasses(), c.classes);
        if (c.message) {
            EXPECT_TRUE(log.hasError(std::string("Invalid format for the 'fade' value: ") + c.text + ". " +
                                     *c.message))
                << (log.errors().empty() ? std::string("nothing logged") : log.errors().front());
        } else {
            EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        }
    }
}

TEST_F(FadeValueTest, TheColourAndGradientAreTheValuesWritten) {
    const FadeValue fade("10 rgba(255, 128, 0, 0.5) linear-gradient(to bottom, #ff0000, #0000ff)");
    ASSERT_TRUE(fade.valid());
    ASSERT_NE(fade.color(), nullptr);
    EXPECT_EQ(*fade.color(), (Color{255, 128, 0, 128}));
    ASSERT_NE(fade.gradient(), nullptr);
    ASSERT_EQ(fade.gradient()->stops.size(), 2u);
    EXPECT_EQ(fade.gradient()->stops.front().color, (Color{255, 0, 0, 255}.packed()));
    EXPECT_EQ(fade.gradient()->stops.back().color, (Color{0, 0, 255, 255}.packed()));
    EXPECT_NE(fade.color(), FadeValue(" 10 red").color()) << "each record holds its own colour";
}

} // namespace
} // namespace F2

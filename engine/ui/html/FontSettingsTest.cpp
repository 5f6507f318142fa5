#include "engine/ui/html/FontSettings.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/testing/RendererFixture.h"
#include "engine/renderer/text/MVFont.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

TEST(FontSettings, ParsesSizesIntoNegativePixelsPercentagesAndEm) {
    const struct {
        const char* text;
        std::int32_t unit;
        float declared;
    } cases[] = {
        {"14px", FontSizeUnit::Px, -14.0f},       {"14", FontSizeUnit::Px, -14.0f},
        {"0.5px", FontSizeUnit::Px, -1.0f},       {"0", FontSizeUnit::Px, 0.0f},
        {"150%", FontSizeUnit::Percent, 150.0f},  {"1.5em", FontSizeUnit::Em, 1.5f},
        {"inherit", FontSizeUnit::Inherit, 0.0f}, {"12pt", FontSizeUnit::Px, -12.0f},
    };
    for (const auto& c : cases) {
        FontSettings font;
        font.parseSize(c.text);
        EXPECT_EQ(font.sizeUnit(), c.unit) << c.text;
        EXPECT_FLOAT_EQ(font.declaredSize(), c.declared) << c.text;
    }
}

TEST(FontSettings, ResolvesAgainstTheParentKeepingPixelSizesNegative) {
    const struct {
        const char* text;
        float parent;
        float size;
    } cases[] = {
        {"150%", -14.0f, -21.0f},    {"1.5em", -14.0f, -21.0f}, {"5px", -14.0f, -5.0f},
        {"inherit", -16.0f, -16.0f}, {"2em", 0.0f, -2.0f}, // a parent of 0 counts as 1
    };
    for (const auto& c : cases) {
        FontSettings font;
        font.parseSize(c.text);
        font.resolveSize(c.parent);
        EXPECT_FLOAT_EQ(font.size(), c.size) << c.text;
    }
    test::LogCapture log;
    FontSettings zero;
    zero.parseSize("0");
    zero.resolveSize(-14.0f);
    EXPECT_FLOAT_EQ(zero.size(), -1.0f);
    EXPECT_TRUE(log.hasLine("Wrong initial font size: 0 type: 0"));
}

TEST(FontSettings, ClampsHostileSizes) {
    FontSettings huge;
    huge.parseSize("1000000000px");
    huge.resolveSize(-14.0f);
    EXPECT_FLOAT_EQ(huge.size(), -FontSettings::kMaxPixels);

    FontSettings digits;
    digits.parseSize(std::string(400, '9') + "px");
    digits.resolveSize(-14.0f);
    EXPECT_FLOAT_EQ(digits.size(), -FontSettings::kMaxPixels) << "a number read as infinity";

    // Ten nested 1000% grow no further than the limit.
    float size = -14.0f;
    for (int level = 0; level < 10; ++level) {
        FontSettings nested;
        nested.parseSize("1000%");
        nested.resolveSize(size);
        size = nested.size();
        EXPECT_GE(size, -FontSettings::kMaxPixels);
    }
    EXPECT_FLOAT_EQ(size, -FontSettings::kMaxPixels);
}

TEST(FontSettings, WeightsAndDecorationsInheritUnlessDeclaredAndPickTheFace) {
    FontSettings font;
    font.parseWeight("bolder");
    EXPECT_EQ(font.declaredWeight(), FontWeight::Inherit) << "a keyword outside the table changes nothing";
    font.resolveWeight(FontWeight::Bold);
    EXPECT_EQ(font.weight(), FontWeight::Bold);
    EXPECT_EQ(font.fontName(), "robotobold");
    font.parseWeight("lighter");
    font.resolveWeight(FontWeight::Bold);
    EXPECT_EQ(font.fontName(), "robotothin");
    font.parseWeight("normal");
    font.resolveWeight(FontWeight::Bold);
    EXPECT_EQ(font.fontName(), "default");

    font.parseDecoration("underline");
    font.resolveDecoration(TextDecoration::LineThrough);
    EXPECT_EQ(font.decoration(), TextDecoration::Underline);
    FontSettings inherited;
    inherited.parseDecoration("blink");
    inherited.resolveDecoration(TextDecoration::LineThrough);
    EXPECT_EQ(inherited.decoration(), TextDecoration::LineThrough);
}

class FontSettingsFaces : public renderer::testing::RendererFixture {};

TEST_F(FontSettingsFaces, MeasureWithThePackedFaces) {
    for (const char* weight : {"normal", "bold", "lighter"}) {
        FontSettings font;
        font.setInitialSize(-14.0f, FontSizeUnit::Px);
        font.parseWeight(weight);
        font.resolveWeight(FontWeight::Normal);
        ASSERT_TRUE(font.font()) << weight;
        EXPECT_EQ(font.font()->name(), font.fontName());
        EXPECT_FLOAT_EQ(font.pixelSize(), 14.0f);
        EXPECT_GT(font.lineHeight(), 14.0f) << weight;
        EXPECT_LT(font.lineHeight(), 24.0f) << weight;
    }
}

} // namespace
} // namespace F2::html

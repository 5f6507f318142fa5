#include "engine/ui/widgets/UILine.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/widgets/LayoutKeywords.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(UILineTest, StylesPatternsAndTheAdaptiveFlagReadBack) {
    UILine line;
    EXPECT_EQ(line.getAttribute("lineStyle"), "none");
    EXPECT_EQ(line.getAttribute("dashPattern"), "4,2");
    const struct {
        const char* name;
        const char* value;
        const char* readBack;
    } cases[] = {
        {"lineStyle", "dashed_line_horizontal", "dashed_line_horizontal"},
        {"lineStyle", "dotted_line_vertical", "dotted_line_vertical"},
        {"lineStyle", "Solid_line_vertical", "none"},
        {"lineStyle", "none", "none"},
        {"dashPattern", "1,1", "1,1"},
        {"dashPattern", "3,2.5,1", "3,2.5,1"},
        {"dashPattern", "5", "5"},
        {"addaptiveDash", "ON", "true"},
        {"addaptiveDash", "yes", "false"},
        {"class", "rule", "rule"}, // an element attribute through the fallback
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(line.setAttribute(c.name, c.value)) << c.name;
        EXPECT_EQ(line.getAttribute(c.name), c.readBack) << c.name << "=" << c.value;
    }
    line.setAttribute("lineStyle", "solid_line_horizontal");
    line.setAttribute("dashPattern", "2,3");
    line.setAttribute("addaptiveDash", "1");
    std::unique_ptr<UIElement> copy(line.clone());
    auto* cloned = dynamic_cast<UILine*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->lineStyle(), UILine::SolidHorizontal);
    EXPECT_EQ(cloned->dashPattern(), (std::vector<float>{2, 3}));
    EXPECT_TRUE(cloned->adaptiveDash());
}

TEST(UILineTest, MarginTextsGiveOneTwoOrFourValues) {
    test::LogCapture log;
    const struct {
        const char* text;
        MarginList margins;
        bool warned;
    } cases[] = {
        {"5", {5, 5, 5, 5}, false},       {"5,10", {5, 10, 5, 10}, false},
        {"1,2,3,4", {1, 2, 3, 4}, false}, {"1.5,x,3,4", {1.5f, 0, 3, 4}, false},
        {"1,2,3", {0, 0, 0, 0}, true},    {"1,2,3,4,5", {0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        const MarginList m = parseMargins(c.text);
        EXPECT_EQ((std::vector<float>{m.left, m.top, m.right, m.bottom}),
                  (std::vector<float>{c.margins.left, c.margins.top, c.margins.right, c.margins.bottom}))
            << c.text;
        EXPECT_EQ(log.hasWarning(std::string("Ignored invalid margin list: '") + c.text + "'"),
                  c.warned)
            << c.text;
    }
    EXPECT_EQ(formatMargins(1, 2, 1, 2), "1,2,1,2");
    EXPECT_EQ(formatMargins(0.1f, -3.25f, 0, 1e6f), "0.1,-3.25,0,1000000");

    UIElement element;
    element.setAttribute("margin", "5,10");
    EXPECT_EQ(element.getAttribute("margin"), "5,10,5,10");
}

TEST(UILineTest, KeywordTablesReadWholeWordsAndWriteTheirNames) {
    using namespace keywords;
    auto parse = [](int (*f)(const char*, std::size_t), std::string_view text) {
        return f(text.data(), text.size());
    };
    EXPECT_EQ(parse(&ElementAlignment::parse, "center"), 1);
    EXPECT_EQ(parse(&ElementAlignment::parse, "Center"), 0);
    EXPECT_EQ(parse(&ElementAlignment::parse, "before"), 7);
    EXPECT_EQ(parse(&ContentAlignment::parse, "stack|vertical"), 2);
    EXPECT_EQ(parse(&ContentAlignment::parse, "stack|vertical "), 0);
    EXPECT_EQ(parse(&IconFit::parse, "fill"), 2);
    EXPECT_EQ(parse(&IconFit::parse, "center"), 0);
    EXPECT_EQ(parse(&keywords::SizeMode::parse, "fill"), 5);
    EXPECT_EQ(parse(&keywords::SizeMode::parse, "stretch"), 0);
    EXPECT_EQ(parse(&keywords::SizeMode::parse, ""), 0);
    EXPECT_STREQ(ElementAlignment::name(8), "");
    EXPECT_STREQ(ElementAlignment::name(-1), "");
    EXPECT_STREQ(keywords::SizeMode::name(8), "stretch");
    EXPECT_STREQ(ContentAlignment::name(7), "float|center");
    EXPECT_STREQ(IconFit::name(1), "fit");
}

} // namespace
} // namespace F2

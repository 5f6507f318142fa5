#include "engine/ui/rich/UICollapsibleLabel.h"

#include "engine/renderer/TextLayout.h"
#include "engine/ui/rich/TextLineBoxes.h"
#include "engine/ui/rich/testing/RichFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

const std::string kFiveLines = "First line\nSecond line\nThird line\nFourth line\nFifth line";

// Labels at most 300 wide; each line of the texts fits that width, so the lines are the text's own.
class CollapsibleLabelTest : public test::RichFixture {
protected:
    UICollapsibleLabel* label(const std::string& text, const std::string& attributes = "") {
        auto* made =
            build<UICollapsibleLabel>("collapsiblelabel(c) x=10; y=10; maxWidth=300; " + attributes + " {}");
        if (made)
            made->setText(UString::fromUtf8(text));
        return made;
    }
    // The line heights of the label's text at its font, laid out alone.
    std::vector<float> lineHeights(UICollapsibleLabel* l) {
        TextLayout probe;
        probe.setFont(l->textLayoutForDrawing().font());
        probe.setFontSize(l->textLayoutForDrawing().fontSize());
        probe.setMultiLine(true);
        probe.setTextCopy(UString::fromUtf8(l->text()));
        probe.setSize(300, 0);
        std::vector<float> heights;
        for (const TextLineBox& line : textLineBoxes(probe))
            heights.push_back(line.height());
        return heights;
    }
    // Draws until the label's size has followed its animation.
    void settle() {
        drawn();
        drawn();
    }
};

TEST_F(CollapsibleLabelTest, FiveLinesCollapseToThreeWithTheThirdEndingInAnEllipsis) {
    UICollapsibleLabel* l = label(kFiveLines, "collapsedLines=3;");
    ASSERT_NE(l, nullptr);
    const std::vector<float> heights = lineHeights(l);
    ASSERT_EQ(heights.size(), 5u);
    EXPECT_TRUE(l->canExpand());
    EXPECT_FLOAT_EQ(l->collapsedHeight(), heights[0] + heights[1] + heights[2]);
    EXPECT_FLOAT_EQ(l->expandedHeight(), heights[0] + heights[1] + heights[2] + heights[3] + heights[4]);
    EXPECT_EQ(l->collapsedText().toUtf8(), "Third line\xE2\x80\xA6");
    EXPECT_FLOAT_EQ(l->tailTop(), heights[0] + heights[1]);
    settle();
    EXPECT_FLOAT_EQ(l->getHeight(), l->collapsedHeight());
    EXPECT_FLOAT_EQ(l->getWidth(), 300.0f) << "the width limit";
}

TEST_F(CollapsibleLabelTest, TextsOfAtMostTheCollapsedLinesCannotExpand) {
    const struct {
        const char* text;
        const char* lines;
    } cases[] = {{"One\nTwo", "3"}, {"One\nTwo\nThree", "3"}, {"Only", "1"}};
    for (const auto& c : cases) {
        UICollapsibleLabel* l = label(c.text, std::string("collapsedLines=") + c.lines + ";");
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->canExpand()) << c.text;
        EXPECT_TRUE(l->collapsedText().isEmpty()) << "no tail, no ellipsis: " << c.text;
        EXPECT_FLOAT_EQ(l->collapsedHeight(), l->expandedHeight()) << c.text;
    }
    UICollapsibleLabel* l = label("x");
    for (const char* zero : {"0", "abc"}) {
        l->setAttribute("collapsedLines", zero);
        EXPECT_EQ(l->getAttribute("collapsedLines"), "1") << zero;
    }
    l->setAttribute("collapsedPadding", "-3");
    EXPECT_EQ(l->getAttribute("collapsedPadding"), "0");
}

TEST_F(CollapsibleLabelTest, ClicksExpandAndCollapseOverTheirTimes) {
    UICollapsibleLabel* l = label(kFiveLines, "collapsedLines=2; expandTime=400;");
    ASSERT_NE(l, nullptr);
    settle();
    const float collapsed = l->collapsedHeight();
    const float expanded = l->expandedHeight();
    ASSERT_GT(expanded, collapsed);
    l->onClick(5, 5);
    EXPECT_FALSE(l->isExpanded()) << "without toggleOnClick a click changes nothing";

    l->setAttribute("toggleOnClick", "true");
    l->onClick(5, 5);
    EXPECT_TRUE(l->isExpanded());
    EXPECT_EQ(l->direction(), UICollapsibleLabel::Expanding);
    std::vector<float> reported;
    l->setSizeChanged([&](float, float h, double, std::int32_t) { reported.push_back(h); });
    env.advance(200 - 16);
    settle();
    // Half of 400 ms (and one more frame of 16): linear between the two heights, a step late.
    EXPECT_NEAR(l->getHeight(), collapsed + (expanded - collapsed) * (200.0f / 400.0f), 1.0f);
    env.advance(300);
    settle();
    EXPECT_FLOAT_EQ(l->getHeight(), expanded);
    EXPECT_EQ(l->direction(), UICollapsibleLabel::Idle);
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back(), expanded);

    l->onClick(5, 5);
    EXPECT_FALSE(l->isExpanded());
    env.advance(500);
    settle();
    EXPECT_FLOAT_EQ(l->getHeight(), collapsed) << "collapsed over the default 500 ms";

    l->setAttribute("expandTime", "0");
    l->onClick(5, 5);
    settle();
    EXPECT_FLOAT_EQ(l->getHeight(), expanded) << "a time of 0 expands at the first step";
    l->collapseNow();
    settle();
    EXPECT_FLOAT_EQ(l->getHeight(), collapsed);
    l->setEnabled(false);
    l->onClick(5, 5);
    EXPECT_FALSE(l->isExpanded()) << "a disabled label does not toggle";
}

TEST_F(CollapsibleLabelTest, TheCollapsedLabelDrawsItsFirstLinesOnly) {
    UICollapsibleLabel* l = label(kFiveLines, "collapsedLines=2; collapsedPadding=0;");
    ASSERT_NE(l, nullptr);
    settle();
    const auto pixels = drawn();
    auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 10; x < 310; ++x)
                if (at(pixels, x, y)[0] > 128)
                    return true;
        return false;
    };
    const std::vector<float> heights = lineHeights(l);
    const int firstBottom = 10 + static_cast<int>(heights[0]);
    const int secondBottom = 10 + static_cast<int>(heights[0] + heights[1]);
    EXPECT_TRUE(inked(10, firstBottom)) << "the first line";
    EXPECT_TRUE(inked(firstBottom, secondBottom)) << "the tail line";
    EXPECT_FALSE(inked(secondBottom + 1, 400)) << "nothing of the hidden lines";
    l->expand(0);
    settle();
    const auto expanded = drawn();
    bool below = false;
    for (int x = 10; x < 310 && !below; ++x)
        for (int y = secondBottom + 2; y < 10 + static_cast<int>(l->expandedHeight()) && !below; ++y)
            below = at(expanded, x, y)[0] > 128;
    EXPECT_TRUE(below) << "expanded: the hidden lines show";
}

} // namespace
} // namespace F2

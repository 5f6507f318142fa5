#include "engine/ui/html/Line.h"

#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/Word.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

std::shared_ptr<BlockBase> block(float x, float width) {
    auto made = std::make_shared<BlockBase>(BlockType::Base);
    made->rect()->setX(x);
    made->rect()->setWidth(width);
    return made;
}

TEST(Line, MeasuresWhereItsContentStartsAndEnds) {
    Line line(20.0f, 300.0f, 2);
    line.setX(10.0f);
    line.setWidth(100.0f);
    EXPECT_EQ(line.baseHeight(), 20.0f);
    EXPECT_EQ(line.remaining(), 200.0f);
    EXPECT_EQ(line.right(), 110.0f);
    EXPECT_EQ(line.limit(), 310.0f);
    EXPECT_EQ(line.contentLeft(), 10.0f) << "without items, the line's x";
    EXPECT_EQ(line.usedWidth(), 0.0f);
    // A list marker hangs left of the line: the content starts at the first item that does not.
    line.items().push_back({block(-5.0f, 12.0f), nullptr});
    line.items().push_back({block(14.0f, 30.0f), nullptr});
    line.items().push_back({block(44.0f, 20.0f), nullptr});
    EXPECT_EQ(line.contentLeft(), 14.0f);
    EXPECT_EQ(line.contentRight(), 64.0f);
    EXPECT_EQ(line.usedWidth(), 50.0f);
    EXPECT_FALSE(line.hasBreak());
    EXPECT_FALSE(line.endsWithBr());
}

TEST(Line, KnowsItsBreaksAndWhetherABrMadeOne) {
    auto br = std::make_shared<TagBase>(TagType::Br);
    auto div = std::make_shared<TagBase>(TagType::Div);
    Line line(20.0f, 300.0f, 0);
    line.items().push_back({div, div.get(), LineItem::Kind::Break});
    EXPECT_TRUE(line.hasBreak());
    EXPECT_FALSE(line.endsWithBr());
    line.items().push_back({br, br.get(), LineItem::Kind::Break});
    EXPECT_TRUE(line.endsWithBr());

    line.moveBy(5.0f, 7.0f);
    EXPECT_EQ(line.y(), 7.0f);
    EXPECT_EQ(div->rect()->x(), 5.0f) << "items move with their line";
    EXPECT_EQ(div->lineTop(), 7.0f);
}

// A text block of the text, 10 wide per glyph and 12 high, whose parent aligns to the top of its line.
std::shared_ptr<TextBlock> text(const std::string& word, const std::shared_ptr<TagBase>& parent) {
    auto source = makeWord(word);
    for (Glyph& glyph : source->glyphs())
        glyph.advance = word == "\u200B" ? 0.0f : 10.0f;
    source->rect()->setWidth(word == "\u200B" ? 0.0f : 10.0f * static_cast<float>(source->glyphs().size()));
    source->rect()->setHeight(12.0f);
    return std::make_shared<TextBlock>(source, 0.0f, parent);
}

class LineBuilding : public ::testing::Test {
protected:
    LineBuilding() {
        for (int state = 0; state < 2; ++state)
            m_holder->styleAt(state)->setDisplay("block");
        m_holder->style()->verticalAlign()->parse("top");
        m_holder->style()->verticalAlign()->resolve(VerticalAlignment::Top);
    }
    // Items of the words ("_" a space, "z" a zero-width space) on a line 100 wide at x 5.
    Line line(const std::vector<std::string>& words) {
        Line made(20.0f, 100.0f, 0);
        made.setX(5.0f);
        for (const std::string& word : words)
            made.addItem({text(word == "_" ? " " : word == "z" ? "\u200B" : word, m_holder), m_holder.get()});
        return made;
    }
    static std::vector<float> lefts(const Line& line) {
        std::vector<float> xs;
        for (const LineItem& item : line.items())
            xs.push_back(item.block->rect()->x());
        return xs;
    }
    static std::vector<float> widths(const Line& line) {
        std::vector<float> found;
        for (const LineItem& item : line.items())
            found.push_back(item.block->rect()->width());
        return found;
    }

    std::shared_ptr<TagBase> m_holder = std::make_shared<TagBase>(TagType::P);
};

TEST_F(LineBuilding, FinishingTakesTheTallestItemAndLetsABreakFillTheRest) {
    Line built = line({"ab", "_"});
    EXPECT_EQ(built.width(), 30.0f);
    EXPECT_EQ(built.height(), 20.0f) << "the base height when every item is lower";
    auto tall = text("c", m_holder);
    tall->setLineHeight(32.0f);
    built.addItem({tall, m_holder.get()});
    EXPECT_EQ(built.height(), 32.0f);
    EXPECT_EQ(built.items().front().block->lineHeight(), 32.0f) << "every item learns the line's height";
    built.markBreak();
    built.finish();
    EXPECT_EQ(built.width(), 100.0f);
    EXPECT_TRUE(built.hasBreak());
    EXPECT_EQ(built.items().back().kind, LineItem::Kind::Break);

    // A marker (floating) takes no width and is not placed by the alignment.
    auto marker = text("1.", m_holder);
    marker->rect()->setX(-15.0f);
    built.addFloating({marker, m_holder.get()});
    built.finish();
    EXPECT_EQ(built.width(), 100.0f);
    built.alignRight();
    EXPECT_EQ(marker->rect()->x(), -15.0f);
    EXPECT_EQ(marker->lineHeight(), 32.0f);
}

TEST_F(LineBuilding, AnInlineTagCountsWithItsMarginBoxAndABlockWithItsRect) {
    auto span = std::make_shared<TagBase>(TagType::Span);
    span->style()->dimensions()->content()->setWidth(30.0f);
    span->style()->dimensions()->margin()->setComputed(StyleEdge::kLeft, 4.0f);
    span->style()->dimensions()->padding()->setComputed(StyleEdge::kRight, 6.0f);
    EXPECT_EQ(Line::itemWidth({span, span.get()}), 40.0f);
    auto div = std::make_shared<TagBase>(TagType::Div);
    div->style()->setDisplay("inline-block");
    div->rect()->setWidth(25.0f);
    div->style()->dimensions()->content()->setWidth(90.0f);
    EXPECT_EQ(Line::itemWidth({div, div.get()}), 25.0f);
}

TEST_F(LineBuilding, AlignsWithTheEdgeSpacesTrimmed) {
    const struct {
        void (Line::*align)();
        std::vector<float> lefts;
    } cases[] = {
        {&Line::alignLeft, {5, 5, 25, 35, 45}},
        {&Line::alignRight, {65, 65, 85, 95, 105}},
        {&Line::alignCenter, {35, 35, 55, 65, 75}},
    };
    for (const auto& c : cases) {
        Line built = line({"_", "ab", "_", "c", "_"});
        (built.*c.align)();
        EXPECT_EQ(lefts(built), c.lefts);
        EXPECT_EQ(widths(built), (std::vector<float>{0, 20, 10, 10, 0}));
    }
    Line empty(20.0f, 100.0f, 0);
    empty.justify();
    empty.alignRight();
    EXPECT_TRUE(empty.items().empty());
}

TEST_F(LineBuilding, JustifiesTheInnerGapsButNotZeroWidthSpacesNorABrokenLine) {
    Line built = line({"_", "ab", "_", "c", "z", "d", "_", "ef", "_"});
    built.justify();
    // 100 wide: the words take 60, so the two inner gaps take 20 each; edge spaces and U+200B stay empty.
    EXPECT_EQ(widths(built), (std::vector<float>{0, 20, 20, 10, 0, 10, 20, 20, 0}));
    EXPECT_EQ(lefts(built), (std::vector<float>{5, 5, 25, 45, 55, 55, 65, 85, 105}));

    Line broken = line({"ab", "_", "c"});
    broken.markBreak();
    broken.justify();
    EXPECT_EQ(widths(broken), (std::vector<float>{20, 10, 10}));
    EXPECT_EQ(lefts(broken), (std::vector<float>{5, 25, 35}));
}

} // namespace
} // namespace F2::html

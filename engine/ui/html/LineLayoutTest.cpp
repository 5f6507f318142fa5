#include "engine/ui/html/LineLayout.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/html/Border.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/LineSettings.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/testing/LaidOutDocument.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

class LineLayout : public testing::LaidOutDocument {
protected:
    static const StyleRect& content(const TagBase& tag) { return *tag.style()->dimensions()->content(); }
    static float lineHeight(const Layout& document) { return document.root()->style()->line()->height(); }
    static std::vector<TagBase*> all(const BlockBase& block, std::int32_t tagType) {
        std::vector<TagBase*> found;
        for (TagBase* tag : tags(block)) {
            if (tag->tagType() == tagType)
                found.push_back(tag);
            for (TagBase* inner : all(*tag, tagType))
                found.push_back(inner);
        }
        return found;
    }
    // The width of a word as the layout measures it.
    float wordWidth(const std::string& word) {
        const auto document = layOut(word);
        return document->root()->lines().front().items().front().block->rect()->width();
    }
};

TEST_F(LineLayout, ARootOfTextOnlyHoldsTheLinesAtTheDocumentWidth) {
    const auto document = layOut("hello world", 250.0f);
    const TagBase& root = *document->root();
    EXPECT_EQ(lineTexts(root), (std::vector<std::string>{"hello world|"}));
    EXPECT_TRUE(tags(root)[0]->hasNoLines()) << "a text run holds no lines of its own";
    EXPECT_EQ(content(root).width(), 250.0f);
    EXPECT_EQ(document->contentWidth(), 250.0f);
    EXPECT_EQ(document->contentHeight(), lineHeight(*document));
    EXPECT_GT(lineHeight(*document), 16.0f);
    EXPECT_LT(lineHeight(*document), 24.0f);
    EXPECT_TRUE(m_log.errors().empty());
}

TEST_F(LineLayout, TwoBrsLeaveAnEmptyLineBetweenTheTexts) {
    const auto document = layOut("a<br><br>b");
    const TagBase& root = *document->root();
    EXPECT_EQ(lineTexts(root), (std::vector<std::string>{"a<br>|", "<br>|", "b|"}));
    const float height = lineHeight(*document);
    ASSERT_EQ(root.lines().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(root.lines()[i].y(), height * static_cast<float>(i));
    EXPECT_FLOAT_EQ(document->contentHeight(), 3.0f * height);
    // Inline content after a br starts the next line, even when it takes no width.
    EXPECT_EQ(lineTexts(*layOut("a<br><span></span>")->root()), (std::vector<std::string>{"a<br>|", "[]|"}));
}

TEST_F(LineLayout, AdjacentVerticalMarginsCollapseToTheLargerOne) {
    // Margins in em are of the tag's line height.
    const struct {
        const char* html;
        float gapInEm;
    } cases[] = {
        {"<p>a</p><p>b</p>", 1.0f},
        {"<p style='margin-bottom:2em'>a</p><p>b</p>", 2.0f},
        {"<p>a</p><p style='margin-top:2em'>b</p>", 2.0f},
        {"<p>a</p>  <p>b</p>", 1.0f},
        {"<p>a</p><div></div><p>b</p>", 1.0f},
    };
    for (const auto& c : cases) {
        const auto document = layOut(c.html);
        const float em = lineHeight(*document);
        const auto paragraphs = all(*document->root(), TagType::P);
        ASSERT_EQ(paragraphs.size(), 2u) << c.html;
        const float firstBottom = content(*paragraphs[0]).bottom();
        float gap = content(*paragraphs[1]).y() - firstBottom;
        const bool divBetween = std::string(c.html).find("div") != std::string::npos;
        if (divBetween)
            gap -= em; // the empty div still takes a line of the root's height
        EXPECT_FLOAT_EQ(gap, c.gapInEm * em) << c.html;
        EXPECT_FLOAT_EQ(document->contentHeight(), content(*paragraphs[1]).bottom() + em) << c.html;
        // The margin that lost ends nowhere: the first paragraph's box ends where the second one's starts.
        if (!divBetween)
            EXPECT_FLOAT_EQ(paragraphs[0]->rect()->bottom(), paragraphs[1]->rect()->y()) << c.html;
        // Nothing of the collapse stays behind for the next pass.
        const float height = document->contentHeight();
        document->relayout();
        EXPECT_FLOAT_EQ(document->contentHeight(), height) << c.html;
    }
}

TEST_F(LineLayout, BlankTextBetweenBlocksLeavesNoLine) {
    const auto document = layOut("<div>a</div>   <div>b</div>");
    EXPECT_EQ(lineTexts(*document->root()), (std::vector<std::string>{"<div>|", "<div>|"}));
    EXPECT_FLOAT_EQ(document->contentHeight(), 2.0f * lineHeight(*document));
}

TEST_F(LineLayout, ASpansPaddingReservesItsBeginAndShrinksItsEndRatherThanWrap) {
    const float word = wordWidth("word");
    const auto document = layOut("<span style='padding-left:20px;padding-right:30px'>word</span>");
    const TagBase& root = *document->root();
    EXPECT_EQ(lineTexts(root), (std::vector<std::string>{"[word]|"}));
    const auto& items = root.lines().front().items();
    EXPECT_FLOAT_EQ(items[0].block->rect()->width(), 20.0f);
    EXPECT_FLOAT_EQ(items[1].block->rect()->x(), 20.0f);
    EXPECT_FLOAT_EQ(items[2].block->rect()->width(), 30.0f);

    // Ten pixels are left after the word: the end marker takes them and stays on the line.
    document->layout(20.0f + word + 10.0f, -16.0f);
    EXPECT_EQ(lineTexts(root), (std::vector<std::string>{"[word]|"}));
    EXPECT_FLOAT_EQ(root.lines().front().items()[2].block->rect()->width(), 10.0f);
}

TEST_F(LineLayout, AnInlineBlockWithoutWidthStartsALineAndShrinksToItsContent) {
    const auto document = layOut("ab <span style='display:inline-block;padding:2px'>x y</span> c "
                                 "<span style='display:inline-block;width:40px'>z</span>");
    const TagBase& root = *document->root();
    EXPECT_EQ(lineTexts(root), (std::vector<std::string>{"ab ", "<span> c <span>|"}));
    const auto blocks = all(root, TagType::Span);
    ASSERT_EQ(blocks.size(), 2u);
    const Line& inner = blocks[0]->lines().front();
    EXPECT_EQ(lineTexts(*blocks[0]), (std::vector<std::string>{"x y|"}));
    EXPECT_FLOAT_EQ(content(*blocks[0]).width(), inner.usedWidth());
    EXPECT_FLOAT_EQ(blocks[0]->rect()->width(), inner.usedWidth() + 4.0f);
    EXPECT_FLOAT_EQ(root.lines()[1].height(), lineHeight(*document) + 4.0f);
    EXPECT_FLOAT_EQ(content(*blocks[1]).width(), 40.0f) << "an explicit width stays, on the same line";

    // Content over two lines keeps the whole width it was given.
    const auto wrapped =
        layOut("a <span style='display:inline-block'>many words that wrap here</span>", 100.0f);
    const TagBase& block = *find(*wrapped->root(), TagType::Span);
    ASSERT_GE(block.lines().size(), 2u);
    EXPECT_FLOAT_EQ(content(block).width(), 100.0f);
}

TEST_F(LineLayout, JustifiesEveryLineButTheLastAndThoseEndedByABreak) {
    const auto document =
        layOut("<div style='text-align:justify'>aaa bb cccc dd eee ff gggg hh iii jj kkk<br>"
               "ll mm nn oo pp qq<div>x</div>ss tt</div>",
               100.0f);
    const TagBase& div = *find(*document->root(), TagType::Div);
    ASSERT_GE(div.lines().size(), 6u);
    const float space = div.lines().back().items()[1].block->rect()->width();
    EXPECT_GT(space, 0.0f);
    int broken = 0;
    for (const Line& line : div.lines()) {
        const auto& items = line.items();
        if (asTag(items.front().block.get()))
            continue; // the div's own line
        broken += line.hasBreak() ? 1 : 0;
        // The last word's right edge: a trimmed space or a br may follow it.
        std::size_t last = items.size() - 1;
        while (last > 0 && items[last].block->rect()->width() == 0.0f)
            --last;
        const float right = items[last].block->rect()->right();
        if (!line.hasBreak()) {
            EXPECT_FLOAT_EQ(right, 100.0f) << "line " << line.index() << " is justified";
            continue;
        }
        EXPECT_LT(right, 100.0f) << "line " << line.index() << " is aligned left";
        for (std::size_t i = 1; i + 1 < items.size(); ++i) {
            const BlockBase& block = *items[i].block;
            if (block.type() == BlockType::TextBlock &&
                static_cast<const TextBlock&>(block).word()->isWhitespace())
                EXPECT_FLOAT_EQ(block.rect()->width(), space) << "line " << line.index();
        }
    }
    EXPECT_EQ(broken, 3) << "the br's line, the line before the div and the last line";
}

TEST_F(LineLayout, AlignsTheVisibleWordsWithTheEdgeSpacesTrimmed) {
    const float word = wordWidth("word");
    const struct {
        const char* align;
        float left;
    } cases[] = {{"left", 0.0f}, {"right", 200.0f - word}, {"center", (200.0f - word) / 2.0f}};
    for (const auto& c : cases) {
        const auto document =
            layOut(std::string("<div style='text-align:") + c.align + "'> word </div>", 200.0f);
        const TagBase& div = *find(*document->root(), TagType::Div);
        EXPECT_EQ(lineTexts(div), (std::vector<std::string>{" word |"})) << c.align;
        const auto& items = div.lines().front().items();
        EXPECT_EQ(items.front().block->rect()->width(), 0.0f) << c.align;
        EXPECT_EQ(items.back().block->rect()->width(), 0.0f) << c.align;
        EXPECT_FLOAT_EQ(items[1].block->rect()->x(), c.left) << c.align;
    }
}

TEST_F(LineLayout, AnInlineTagOverThreeLinesGetsFirstMiddleAndLastPieces) {
    const auto document = layOut("<p><span style='border:2px solid #ff0000;background:#0000ff'>one two three "
                                 "four five</span> <b style='border:1px solid #00ff00'>x</b></p>",
                                 90.0f);
    const TagBase& p = *find(*document->root(), TagType::P);
    ASSERT_EQ(p.lines().size(), 3u) << ::testing::PrintToString(lineTexts(p));
    const auto& pieces = p.fragments();
    ASSERT_EQ(pieces.size(), 4u);
    const auto sides = [](const Border& piece) {
        std::vector<float> widths;
        for (int side = 0; side < 4; ++side)
            widths.push_back(piece.widths()->computed(side));
        return widths;
    };
    EXPECT_EQ(sides(*pieces[0]), (std::vector<float>{2, 0, 2, 2})) << "first: open to the right";
    EXPECT_EQ(sides(*pieces[1]), (std::vector<float>{2, 0, 2, 0})) << "middle: open both ways";
    EXPECT_EQ(sides(*pieces[2]), (std::vector<float>{2, 2, 2, 0})) << "last: open to the left";
    EXPECT_EQ(sides(*pieces[3]), (std::vector<float>{1, 1, 1, 1})) << "a tag on one line: whole";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pieces[static_cast<std::size_t>(i)]->lineIndex(), i);
        EXPECT_FLOAT_EQ(pieces[static_cast<std::size_t>(i)]->rect()->height(), lineHeight(*document) + 4.0f);
    }
    EXPECT_EQ(pieces[3]->lineIndex(), 2);
    EXPECT_FLOAT_EQ(pieces[0]->rect()->x(), 0.0f);
    EXPECT_FLOAT_EQ(pieces[1]->rect()->x(), p.lines()[1].contentLeft());
    EXPECT_FLOAT_EQ(pieces[1]->rect()->right(), p.lines()[1].contentRight());

    // The span's box is the bounding box of its pieces' content.
    const TagBase& span = *find(p, TagType::Span);
    EXPECT_FLOAT_EQ(content(span).y(), p.lines()[0].y());
    EXPECT_FLOAT_EQ(content(span).bottom(), p.lines()[2].bottom());
}

TEST_F(LineLayout, PlacesTextAndInlineBlocksInTheLineByTheirVerticalAlignment) {
    const struct {
        const char* align;
        float textTop; // of the 50 pixels left by the text's line height
        float boxTop;  // of the 30 left by the 20 pixels high margin box, by its own alignment
    } cases[] = {
        {"top", 0.0f, 0.0f}, {"middle", 0.5f, 0.5f}, {"bottom", 1.0f, 1.0f}, {"baseline", 1.0f, 1.0f}};
    for (const auto& c : cases) {
        const auto document = layOut(
            std::string("<div style='vertical-align:") + c.align +
            "'>a <span style='display:inline-block;width:10px;height:50px'></span>"
            "<span style='display:inline-block;width:10px;height:10px;margin-top:4px;margin-bottom:6px;"
            "vertical-align:" +
            c.align + "'></span></div>");
        const TagBase& div = *find(*document->root(), TagType::Div);
        const Line& line = div.lines().front();
        const float textHeight = line.items().front().block->rect()->height();
        EXPECT_FLOAT_EQ(line.height(), 50.0f) << c.align;
        EXPECT_FLOAT_EQ(line.items().front().block->rect()->y() - line.y(), c.textTop * (50.0f - textHeight))
            << c.align;
        const TagBase& box = *all(div, TagType::Span)[1];
        EXPECT_FLOAT_EQ(box.rect()->y() - line.y(), c.boxTop * 30.0f) << c.align;
        EXPECT_FLOAT_EQ(content(box).y(), box.rect()->y() + 4.0f) << c.align;
    }
    // sup and sub differ only in that.
    const auto document = layOut("<div style='line-height:40px'>a<sup>b</sup><sub>c</sub></div>");
    const Line& line = find(*document->root(), TagType::Div)->lines().front();
    const BlockRect& sup = *line.items()[2].block->rect();
    const BlockRect& sub = *line.items()[5].block->rect();
    EXPECT_FLOAT_EQ(sup.y(), line.y());
    EXPECT_FLOAT_EQ(sub.bottom(), line.bottom());
    EXPECT_FLOAT_EQ(sup.height(), sub.height());
}

TEST_F(LineLayout, AHiddenTagHasAnEmptyRectAndItsSubtreeIsNotLaidOut) {
    const auto document = layOut("<div style='display:none;width:50px'><p>hidden</p>words</div><div></div>x");
    const auto divs = all(*document->root(), TagType::Div);
    ASSERT_EQ(divs.size(), 2u);
    const BlockRect& hidden = *divs[0]->rect();
    EXPECT_EQ(std::vector<float>({hidden.x(), hidden.y(), hidden.width(), hidden.height()}),
              std::vector<float>({0, 0, 0, 0}));
    EXPECT_TRUE(find(*divs[0], TagType::P)->hasNoLines());
    EXPECT_TRUE(static_cast<const TagText&>(*tags(*divs[0])[1]).textBlocks().empty());

    const BlockRect& empty = *divs[1]->rect();
    EXPECT_EQ(empty.width(), 0.0f) << "an empty div collapses";
    EXPECT_EQ(empty.height(), 0.0f);
    EXPECT_EQ(lineTexts(*document->root()), (std::vector<std::string>{"<div>|", "x|"}));
}

TEST_F(LineLayout, InlineTagsMoveWithTheBlocksThatHoldTheirLines) {
    // Each item is placed in its list's line before the list takes its final place.
    const auto document = layOut("<p>a</p><ol><li>x <b>y</b></li><li>z</li></ol>");
    for (const TagBase* item : all(*document->root(), TagType::Li)) {
        const float lineY = item->lines().front().y();
        for (const TagBase* inner : {find(*item, TagType::Text), find(*item, TagType::B)}) {
            if (!inner)
                continue;
            EXPECT_FLOAT_EQ(inner->lineTop(), lineY);
            EXPECT_FLOAT_EQ(inner->rect()->y(), lineY);
            EXPECT_FLOAT_EQ(content(*inner).y(), lineY);
        }
    }
}

TEST_F(LineLayout, ABlockInsideAnInlineTagBreaksTheLineAroundIt) {
    const auto document = layOut("a <span>b<div>c</div>d</span>");
    EXPECT_EQ(lineTexts(*document->root()), (std::vector<std::string>{"a [b|", "<div>|", "d]|"}));
}

TEST_F(LineLayout, FindsLineHoldersInlineContainersAndInheritedLineHeights) {
    const auto document =
        layOut("<p style='line-height:30px'><b><i style='line-height:inherit'>t</i></b></p>");
    const TagBase& p = *find(*document->root(), TagType::P);
    TagBase& italic = *find(p, TagType::I);
    TagBase& text = *tags(italic)[0];
    EXPECT_EQ(lineHolder(text), &p);
    EXPECT_EQ(lineHolder(p), document->root().get());
    EXPECT_EQ(lineHolder(*document->root()), nullptr);
    EXPECT_EQ(inlineContainer(text), &italic);
    EXPECT_EQ(inlineContainer(italic), &italic);
    EXPECT_FLOAT_EQ(lineHeightOf(p), 30.0f);
    EXPECT_FLOAT_EQ(lineHeightOf(italic), find(p, TagType::B)->ownLineHeight());
    EXPECT_FLOAT_EQ(p.lines().front().height(), 30.0f);
    EXPECT_TRUE(m_log.errors().empty());

    const auto word = makeWord("w");
    EXPECT_EQ(inlineContainer(*word), nullptr);
    const auto marker = std::make_shared<InlineSpace>(
        std::static_pointer_cast<TagBase>(italic.shared_from_this()), InlineSpace::Kind::Begin);
    EXPECT_EQ(inlineContainer(*marker), nullptr);
    EXPECT_EQ(m_log.errors(), (std::vector<std::string>{"Bad inline parent at inlineBlock!",
                                                        "Unhandled inline block type!"}));
}

// A holder's own operations, on tags put together by hand.
class LineHolder : public ::testing::Test {
protected:
    static std::shared_ptr<TagBase> holder() {
        auto made = std::make_shared<TagBase>(TagType::Div);
        StyleClass& style = *made->style();
        style.setDisplay("block");
        style.line()->setInitial(20.0f, LineHeightUnit::Px);
        StyleRect& box = *style.dimensions()->content();
        box.setX(7.0f);
        box.setY(3.0f);
        box.setWidth(100.0f);
        return made;
    }
    static std::shared_ptr<InlineSpace> marker(const std::shared_ptr<TagBase>& tag, std::int32_t kind,
                                               float width) {
        auto made = std::make_shared<InlineSpace>(tag, kind);
        made->rect()->setWidth(width);
        return made;
    }
    test::LogCapture m_log;
};

TEST_F(LineHolder, MakesLinesBelowEachOtherAtItsContentBox) {
    const auto div = holder();
    EXPECT_EQ(div->lastLine(), nullptr);
    Line& first = div->newLine();
    EXPECT_EQ(std::vector<float>({first.x(), first.y(), first.width(), first.height(), first.maxWidth()}),
              std::vector<float>({7, 3, 0, 20, 100}));
    first.setHeight(35.0f);
    const Line& second = div->newLine();
    EXPECT_EQ(second.y(), 38.0f);
    EXPECT_EQ(second.index(), 1);
    EXPECT_EQ(div->lastLine(), &div->lines().back());
    div->removeLastLine();
    EXPECT_EQ(div->lines().size(), 1u);
    div->addPendingInline(marker(div, InlineSpace::Kind::Begin, 4.0f),
                          marker(div, InlineSpace::Kind::End, 2.0f));
    div->clearLines();
    EXPECT_TRUE(div->hasNoLines());
    EXPECT_TRUE(div->pendingBegins().empty());
    EXPECT_TRUE(div->pendingEnds().empty());
}

TEST_F(LineHolder, PutsPendingMarkersOnTheLastLineAndClosesTheInnermostFirst) {
    const auto div = holder();
    div->beginInlineBlocks();
    div->endInlineBlocks();
    EXPECT_EQ(m_log.errors(), (std::vector<std::string>{"Wrong lines tag for begin inline blocks!",
                                                        "Wrong lines tag for end inline blocks!"}));
    const auto outer = std::make_shared<TagBase>(TagType::Span);
    const auto inner = std::make_shared<TagBase>(TagType::B);
    div->addPendingInline(marker(outer, InlineSpace::Kind::Begin, 4.0f),
                          marker(outer, InlineSpace::Kind::End, 5.0f));
    div->addPendingInline(marker(inner, InlineSpace::Kind::Begin, 1.0f),
                          marker(inner, InlineSpace::Kind::End, 2.0f));
    EXPECT_EQ(div->pendingInlineWidth(), 5.0f);
    div->newLine();
    div->beginInlineBlocks();
    div->endInlineBlocks();
    div->endInlineBlocks();
    div->endInlineBlocks();
    const auto& items = div->lines().front().items();
    ASSERT_EQ(items.size(), 4u);
    std::vector<std::pair<TagBase*, float>> placed;
    for (const LineItem& item : items)
        placed.emplace_back(item.container, item.block->rect()->x());
    EXPECT_EQ(placed,
              (std::vector<std::pair<TagBase*, float>>{
                  {outer.get(), 7.0f}, {inner.get(), 11.0f}, {inner.get(), 12.0f}, {outer.get(), 14.0f}}));
    EXPECT_EQ(div->lines().front().width(), 12.0f);

    // Begin markers still waiting on a line with content go to a line of their own before the end.
    div->addPendingInline(marker(outer, InlineSpace::Kind::Begin, 4.0f),
                          marker(outer, InlineSpace::Kind::End, 5.0f));
    div->endInlineBlocks();
    EXPECT_EQ(testing::lineTexts(*div), (std::vector<std::string>{"[[]]", "[]"}));
}

} // namespace
} // namespace F2::html

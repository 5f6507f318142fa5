#include "engine/ui/html/Selection.h"

#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/SelectionRect.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/testing/DocumentFixture.h"
#include "engine/ui/html/testing/HandLaidLines.h"

#include <gtest/gtest.h>
#include <sstream>

namespace F2::html {
namespace {

// Documents from HTML through the real parser and builder, with the lines the layout would give them laid
// by hand: lines 20 high and 200 wide from x 0, glyphs 10 wide and 12 high.
class SelectionTest : public testing::DocumentFixture {
protected:
    // The document with its displays resolved, as the layout's style step leaves them.
    std::shared_ptr<Layout> build(const std::string& html) {
        auto document = DocumentFixture::build(html);
        resolveDisplays(*document->root());
        return document;
    }
    static void resolveDisplays(TagBase& tag) {
        for (int state = 0; state < 2; ++state) {
            StyleClass& style = *tag.styleAt(state);
            style.setDisplayValue(resolveDisplay(tag.tagType(), style.display()));
        }
        for (const auto& child : tag.children()) {
            if (TagBase* inner = asTag(child.get()))
                resolveDisplays(*inner);
        }
    }
    static Line& line(TagBase& holder, float y) {
        Line line(20.0f, 200.0f, static_cast<std::int32_t>(holder.lines().size()));
        line.setY(y);
        holder.lines().push_back(line);
        return holder.lines().back();
    }
    // A block-level child on a line of its own in the holder, with its box and its line's top and height.
    static void placeBlock(TagBase& holder, TagBase& child, float y, float height) {
        Line line(height, 200.0f, static_cast<std::int32_t>(holder.lines().size()));
        line.setY(y);
        line.setWidth(200.0f);
        holder.lines().push_back(line);
        setBox(child, 0.0f, y, 200.0f, height);
        child.setLineTop(y);
        child.BlockBase::setLineHeight(height);
        holder.lines().back().items().push_back({child.shared_from_this(), &child, LineItem::Kind::Break});
    }
    static std::shared_ptr<TextBlock> word(TagBase& holder, TagBase& owner, const std::string& text,
                                           float x) {
        return testing::placeWord(holder, owner, text, x);
    }
    // The words of the text and the blanks between them (a blank after each), from x on; gives the x after.
    static float words(TagBase& holder, TagBase& owner, const std::string& text, float x) {
        std::istringstream in(text);
        for (std::string each; in >> each;) {
            x = word(holder, owner, each, x)->rect()->right();
            x = word(holder, owner, " ", x)->rect()->right();
        }
        return x;
    }
    // A tag placed on the holder's last line at x.
    static void inlineItem(TagBase& holder, TagBase& tag, float x, float width,
                           std::int32_t kind = LineItem::Kind::Normal) {
        const Line& line = holder.lines().back();
        setBox(tag, x, line.y(), width, line.height());
        holder.lines().back().items().push_back({tag.shared_from_this(), &tag, kind});
    }
    static void setBox(TagBase& tag, float x, float y, float width, float height) {
        testing::setContentBox(tag, x, y, width, height);
    }
    static float centreX(const BlockBase& block) { return block.rect()->x() + block.rect()->width() / 2.0f; }
    static float centreY(const BlockBase& block) { return block.rect()->y() + block.rect()->height() / 2.0f; }

    // Lays out "<p>aaaa bbbb cccc dddd eeee ffff</p>" on three lines, two words each.
    std::shared_ptr<Layout> threeLines() {
        auto document = build("<p>aaaa bbbb cccc dddd eeee ffff</p>");
        TagBase& p = *find(*document->root(), TagType::P);
        placeBlock(*document->root(), p, 0.0f, 60.0f);
        for (const char* text : {"aaaa bbbb", "cccc dddd", "eeee ffff"}) {
            line(p, static_cast<float>(p.lines().size()) * 20.0f);
            words(p, p, text, 0.0f);
        }
        return document;
    }
};

TEST_F(SelectionTest, DraggingSelectsTheTailOfTheFirstRowWholeRowsAndTheHeadOfTheLast) {
    const auto document = threeLines();
    EXPECT_EQ(document->selectedText(), "");

    // From the middle of line 1 down to the middle of line 3.
    document->press(25.0f, 10.0f);
    document->drag(25.0f, 50.0f);
    EXPECT_EQ(document->selectedText(), "aa bbbb cccc dddd eee\n");

    // Back up above the anchor, from line 2 to line 1: the ends taken swap.
    document->press(25.0f, 30.0f);
    document->drag(65.0f, 10.0f);
    EXPECT_EQ(document->selectedText(), "bbb ccc\n");

    // Within one line: the glyphs overlapping the span.
    document->press(12.0f, 30.0f);
    document->drag(64.0f, 31.0f);
    EXPECT_EQ(document->selectedText(), "ccc dd\n");

    // A press clears; a drag of less than 3 on both axes selects nothing.
    document->press(10.0f, 10.0f);
    EXPECT_EQ(document->selectedText(), "");
    document->drag(12.0f, 12.0f);
    EXPECT_EQ(document->selectedText(), "");
}

TEST_F(SelectionTest, ClickRaisesItsEventsBeforeSelectingByKind) {
    const auto document = threeLines();
    TagBase& p = *find(*document->root(), TagType::P);
    const auto& cccc = p.lines()[1].items()[0].block;
    std::vector<std::pair<std::int32_t, std::string>> seen;
    bool leaveOnClick = false;
    const auto connection = m_events->signal().connect([&](Event* event) {
        seen.emplace_back(event->tagType(), document->selectedText());
        if (leaveOnClick)
            document->setHovered(nullptr);
    });

    const struct {
        std::int32_t kind;
        const char* selected;
    } cases[] = {{0, ""},
                 {1, "cccc\n"},
                 {2, "aaaa bbbb cccc dddd eeee ffff \n"},
                 {3, "aaaa bbbb cccc dddd eeee ffff \n"},
                 {7, ""}};
    for (const auto& c : cases) {
        document->setAllSelected(false);
        seen.clear();
        document->setHovered(&p);
        EXPECT_TRUE(document->click(centreX(*cccc), centreY(*cccc), c.kind));
        EXPECT_EQ(document->selectedText(), c.selected) << "kind " << c.kind;
        using Seen = std::vector<std::pair<std::int32_t, std::string>>;
        EXPECT_EQ(seen, (Seen{{TagType::P, ""}, {TagType::Root, ""}})) << "events first, innermost first";
    }
    EXPECT_TRUE(m_log.hasLine("Unhandled selection text type: 7"));

    // A handler that leaves the document with nothing hovered leaves nothing to select.
    document->setAllSelected(false);
    leaveOnClick = true;
    document->setHovered(&p);
    EXPECT_TRUE(document->click(centreX(*cccc), centreY(*cccc), 3));
    EXPECT_EQ(document->selectedText(), "");

    document->setAllSelected(true);
    EXPECT_EQ(document->selectedText(), "aaaa bbbb cccc dddd eeee ffff \n");
    document->setAllSelected(false);
    EXPECT_EQ(document->selectedText(), "");
}

TEST_F(SelectionTest, ADoubleClickOnAWordInALinkSelectsItAndMarksTheLink) {
    const auto document = build("<p>Go <a href=\"https://example.com\">there</a> <b>now</b></p>");
    TagBase& root = *document->root();
    TagBase& p = *find(root, TagType::P);
    TagBase& link = *find(root, TagType::A);
    TagBase& bold = *find(root, TagType::B);
    placeBlock(root, p, 0.0f, 20.0f);
    line(p, 0.0f);
    float x = words(p, p, "Go", 0.0f);
    const auto there = word(p, link, "there", x);
    setBox(link, x, 0.0f, there->rect()->width(), 20.0f);
    x = word(p, p, " ", there->rect()->right())->rect()->right();
    setBox(bold, x, 0.0f, 30.0f, 20.0f);
    word(p, bold, "now", x);

    document->setHovered(&link);
    ASSERT_TRUE(document->click(centreX(*there), centreY(*there), 1));
    EXPECT_EQ(document->selectedText(), "there\n");
    EXPECT_TRUE(there->isSelected());
    EXPECT_TRUE(link.isSelected());
    EXPECT_TRUE(p.isSelected());
    EXPECT_FALSE(bold.isSelected()) << "a box that does not reach the word is not marked";

    // Above the glyphs, or beyond the text: a word selection there selects nothing.
    const std::pair<float, float> misses[] = {{centreX(*there), there->rect()->y() - 1.0f},
                                              {150.0f, centreY(*there)}};
    for (const auto& [pointX, pointY] : misses) {
        document->press(0.0f, 0.0f);
        document->setHovered(&p);
        EXPECT_TRUE(document->click(pointX, pointY, 1));
        EXPECT_EQ(document->selectedText(), "") << pointX << ", " << pointY;
    }
}

TEST_F(SelectionTest, ATripleClickSelectsOnlyTheParagraphAroundThePoint) {
    const auto document = build("<p>One two</p><p>Three four<br>after br<br>last</p>");
    TagBase& root = *document->root();
    const auto paragraphs = tags(root);
    ASSERT_EQ(paragraphs.size(), 2u);
    TagBase& first = *paragraphs[0];
    TagBase& second = *paragraphs[1];
    std::vector<TagBase*> breaks;
    for (TagBase* tag : tags(second)) {
        if (tag->tagType() == TagType::Br)
            breaks.push_back(tag);
    }
    ASSERT_EQ(breaks.size(), 2u);
    placeBlock(root, first, 0.0f, 20.0f);
    line(first, 0.0f);
    words(first, first, "One two", 0.0f);
    placeBlock(root, second, 20.0f, 60.0f);
    const char* texts[] = {"Three four", "after br", "last"};
    for (std::size_t i = 0; i < 3; ++i) {
        line(second, 20.0f + 20.0f * static_cast<float>(i));
        const float x = words(second, second, texts[i], 0.0f);
        if (i < breaks.size())
            inlineItem(second, *breaks[i], x, 0.0f, LineItem::Kind::Break);
    }

    const struct {
        TagBase* paragraph;
        std::size_t line;
        std::size_t item;
        const char* selected;
    } cases[] = {{&first, 0, 2, "One two \n"},
                 {&second, 0, 2, "Three four \n"},
                 {&second, 1, 0, "after br \n"},
                 {&second, 2, 0, "last \n"}};
    for (const auto& c : cases) {
        const BlockBase& target = *c.paragraph->lines()[c.line].items()[c.item].block;
        document->press(0.0f, 0.0f);
        document->setHovered(c.paragraph);
        EXPECT_TRUE(document->click(centreX(target), centreY(target), 2));
        EXPECT_EQ(document->selectedText(), c.selected);
    }

    // Right of the text of the first line: under no text block, so no paragraph (not the last one).
    document->press(0.0f, 0.0f);
    document->setHovered(&second);
    EXPECT_TRUE(document->click(190.0f, 30.0f, 2));
    EXPECT_EQ(document->selectedText(), "");

    // A drag from the first paragraph into the second takes the tail of one and the head of the other.
    document->press(25.0f, 10.0f);
    document->drag(25.0f, 30.0f);
    EXPECT_EQ(document->selectedText(), "e two \nThr\n");
}

TEST_F(SelectionTest, ParagraphsEndAtBreaksBlockLevelTagsAndBlockMedia) {
    const struct {
        const char* html;
        std::int32_t middleType;
        std::int32_t display;
        const char* selected;
    } cases[] = {
        {"<div>one <br> two</div>", TagType::Br, Display::Inline, "two \n"},
        {"<div>one <p>box</p> two</div>", TagType::P, Display::Block, "two \n"},
        {"<div>one <span style=\"display:inline-block\">box</span> two</div>", TagType::Span,
         Display::InlineBlock, "two \n"},
        {"<div>one <img style=\"display:block\"> two</div>", TagType::Img, Display::Block, "two \n"},
        {"<div>one <img style=\"display:inline-block\"> two</div>", TagType::Img, Display::InlineBlock,
         "one two \n"},
    };
    for (const auto& c : cases) {
        const auto document = build(c.html);
        TagBase& div = *find(*document->root(), TagType::Div);
        TagBase& middle = *find(div, c.middleType);
        ASSERT_EQ(middle.display(), c.display) << c.html;
        placeBlock(*document->root(), div, 0.0f, 20.0f);
        line(div, 0.0f);
        const float x = words(div, div, "one", 0.0f);
        inlineItem(div, middle, x, 30.0f);
        words(div, div, "two", x + 30.0f);
        const BlockBase& two = *div.lines()[0].items()[3].block;
        document->setHovered(&div);
        EXPECT_TRUE(document->click(centreX(two), centreY(two), 2));
        EXPECT_EQ(document->selectedText(), c.selected) << c.html;
    }
}

TEST_F(SelectionTest, CollectsTheTextBlocksOfEveryLineInOrder) {
    const auto document = build("<p>a <span style=\"display:inline-block\">b c</span> d</p>");
    TagBase& p = *find(*document->root(), TagType::P);
    TagBase& box = *find(p, TagType::Span);
    placeBlock(*document->root(), p, 0.0f, 40.0f);
    line(p, 0.0f);
    const auto a = word(p, p, "a", 0.0f);
    inlineItem(p, box, 10.0f, 30.0f);
    line(box, 0.0f);
    const auto b = word(box, box, "b", 10.0f);
    line(box, 20.0f);
    const auto c = word(box, box, "c", 10.0f);
    line(p, 20.0f);
    const auto d = word(p, p, "d", 40.0f);

    std::vector<std::pair<std::weak_ptr<TextBlock>, std::shared_ptr<BlockRect>>> found;
    document->collectTextBlocks(found);
    ASSERT_EQ(found.size(), 4u);
    const std::shared_ptr<TextBlock> expected[] = {a, b, c, d};
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].first.lock(), expected[i]) << i;
        EXPECT_EQ(found[i].second, expected[i]->sharedRect()) << i;
    }
}

} // namespace
} // namespace F2::html

#include "engine/ui/html/TagBase.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/html/Border.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/SelectionRect.h"
#include "engine/ui/html/StyleClass.h"
#include "engine/ui/html/StyleEdge.h"
#include "engine/ui/html/StyleRect.h"
#include "engine/ui/html/TagText.h"
#include "engine/ui/html/TextBlock.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/Word.h"
#include "engine/ui/html/testing/HandLaidLines.h"

#include <gtest/gtest.h>

namespace F2::html {
namespace {

// Trees put together by hand, with the lines the layout would give them.
class TagBaseTest : public ::testing::Test {
protected:
    static std::shared_ptr<TagBase> tag(std::int32_t tagType, const char* display,
                                        const std::shared_ptr<TagBase>& parent = nullptr) {
        auto made = std::make_shared<TagBase>(tagType);
        for (int state = 0; state < 2; ++state)
            made->styleAt(state)->setDisplay(display);
        if (parent)
            parent->addChild(made);
        return made;
    }
    // A text block of the word, 10 wide per glyph, placed at x on the holder's last line.
    static std::shared_ptr<TextBlock> text(TagBase& holder, const std::string& word, float x,
                                           std::int32_t kind = LineItem::Kind::Normal) {
        return testing::placeWord(holder, holder, word, x, kind);
    }
    static Line& line(TagBase& holder, float y, float height = 20.0f) {
        Line line(height, 200.0f, static_cast<std::int32_t>(holder.lines().size()));
        line.setY(y);
        holder.lines().push_back(line);
        return holder.lines().back();
    }
    static void item(TagBase& holder, const std::shared_ptr<TagBase>& child,
                     std::int32_t kind = LineItem::Kind::Break) {
        holder.lines().back().items().push_back({child, child.get(), kind});
    }
    static void setBox(TagBase& tag, float x, float y, float width, float height) {
        testing::setContentBox(tag, x, y, width, height);
    }
};

TEST_F(TagBaseTest, SelectedTextGathersTheLinesInOrderWithBreaks) {
    auto root = tag(TagType::Root, "block");
    auto p = tag(TagType::P, "block", root);
    auto br = tag(TagType::Br, "inline", p);
    line(*root, 0.0f);
    item(*root, p);
    line(*p, 0.0f);
    text(*p, "Hello", 0.0f);
    text(*p, " ", 50.0f);
    text(*p, "world", 60.0f, LineItem::Kind::Break);
    line(*p, 20.0f);
    item(*p, br);
    text(*p, "again", 0.0f);

    EXPECT_EQ(root->selectedText(), "") << "nothing selected";
    root->setSelected(true);
    EXPECT_EQ(root->selectedText(), "Hello world\n\nagain\n");
    EXPECT_EQ(br->selectedText(), "") << "a br has no text of its own";
    p->setSelected(false);
    br->setSelected(true);
    EXPECT_EQ(p->selectedText(), "\n");
}

TEST_F(TagBaseTest, SelectsWithinARectangleOnlyForBlockLevelTagsAndNotForTinyDrags) {
    auto p = tag(TagType::P, "block");
    line(*p, 0.0f);
    const auto hello = text(*p, "Hello", 0.0f);
    const auto world = text(*p, "world", 60.0f);
    SelectionRect selection;
    selection.reset(1.0f, 1.0f);
    selection.moveTo(2.0f, 2.0f);
    p->selectWithin(selection);
    EXPECT_FALSE(p->isSelected());
    selection.moveTo(25.0f, 5.0f);
    p->selectWithin(selection);
    EXPECT_TRUE(p->isSelected());
    EXPECT_EQ(hello->selectedText(), "Hel");
    EXPECT_FALSE(world->isSelected());

    auto span = tag(TagType::Span, "inline");
    line(*span, 0.0f);
    const auto inner = text(*span, "x", 0.0f);
    span->selectWithin(selection);
    EXPECT_FALSE(inner->isSelected()) << "inline tags are selected through their holder";
}

TEST_F(TagBaseTest, FindsTheInnermostDisplayedTagUnderAPoint) {
    auto root = tag(TagType::Root, "block");
    setBox(*root, 0.0f, 0.0f, 200.0f, 100.0f);
    auto div = tag(TagType::Div, "block", root);
    setBox(*div, 0.0f, 0.0f, 200.0f, 40.0f);
    auto link = tag(TagType::A, "inline", div);
    // A hidden tag is never placed on a line.
    auto hidden = tag(TagType::Div, "none", root);
    setBox(*hidden, 0.0f, 50.0f, 200.0f, 40.0f);
    line(*root, 0.0f);
    item(*root, div);
    line(*div, 0.0f);
    const auto word = text(*div, "link", 20.0f);
    div->lines().back().items().back().container = link.get();

    EXPECT_EQ(root->tagAt(25.0f, 10.0f), link);
    EXPECT_EQ(root->tagAt(150.0f, 5.0f), div);
    EXPECT_EQ(root->tagAt(150.0f, 60.0f), root);
    EXPECT_EQ(hidden->tagAt(10.0f, 60.0f), nullptr);
    EXPECT_EQ(root->tagAt(500.0f, 500.0f), nullptr);
}

TEST_F(TagBaseTest, HoverStatesChangeParentsFirstAndRaiseTheirEvents) {
    auto root = tag(TagType::Root, "block");
    auto p = tag(TagType::P, "block", root);
    auto link = tag(TagType::A, "inline", p);
    auto hidden = tag(TagType::Span, "none", root);
    auto inHidden = tag(TagType::B, "inline", hidden);
    Events events;
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
    const auto keep = events.signal().connect(
        [&seen](Event* event) { seen.emplace_back(event->type(), event->tagType()); });

    link->requestHover();
    root->applyRequestedStates(&events);
    events.dispatch();
    using Pair = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(seen, (std::vector<Pair>{{Event::Type::HoverIn, TagType::Root},
                                       {Event::Type::HoverIn, TagType::P},
                                       {Event::Type::HoverIn, TagType::A}}));
    EXPECT_EQ(link->styleState(), 1);

    seen.clear();
    link->clearHover();
    p->requestHover();
    root->applyRequestedStates(&events);
    events.dispatch();
    EXPECT_EQ(seen, (std::vector<Pair>{{Event::Type::HoverOut, TagType::A}}));

    // Leaving resets every displayed tag; a hidden subtree is left as it is.
    inHidden->requestHover();
    root->applyRequestedStates(nullptr);
    seen.clear();
    root->resetStates(&events);
    events.dispatch();
    EXPECT_EQ(seen, (std::vector<Pair>{{Event::Type::HoverOut, TagType::Root},
                                       {Event::Type::HoverOut, TagType::P}}));
    EXPECT_EQ(inHidden->styleState(), 1);
}

TEST_F(TagBaseTest, KnowsItsAncestorsItsPreAndItsPreviousNonBlankSibling) {
    auto root = tag(TagType::Root, "block");
    auto pre = tag(TagType::Pre, "block", root);
    auto b = tag(TagType::B, "inline", pre);
    b->addChild(std::make_shared<TagText>(TagType::Text, "code"));
    auto blank = std::make_shared<TagText>(TagType::Text, " \t ");
    root->addChild(blank);
    auto after = tag(TagType::P, "block", root);
    EXPECT_TRUE(b->isInsidePre());
    EXPECT_FALSE(after->isInsidePre());
    std::vector<std::shared_ptr<TagBase>> ancestors;
    b->collectAncestors(ancestors);
    EXPECT_EQ(ancestors, (std::vector<std::shared_ptr<TagBase>>{b, pre, root}));
    EXPECT_TRUE(blank->isBlank());
    EXPECT_EQ(after->previousNonBlankSibling(), pre) << "the blank text between is skipped";
    EXPECT_EQ(pre->previousNonBlankSibling(), nullptr);
    EXPECT_EQ(root->previousNonBlankSibling(), nullptr);

    test::LogCapture log;
    auto stray = tag(TagType::P, "block");
    stray->setParentLink(root);
    EXPECT_EQ(stray->previousNonBlankSibling(), nullptr);
    EXPECT_TRUE(log.hasLine("Wrong parent?"));
}

TEST_F(TagBaseTest, ATextRunsBoxIsTheBoundsOfItsTextBlocks) {
    auto p = tag(TagType::P, "block");
    auto run = std::make_shared<TagText>(TagType::Text, "ab cd");
    p->addChild(run);
    EXPECT_FALSE(run->isBlank());
    run->finishTag();
    EXPECT_TRUE(run->style()->dimensions()->content()->isEmpty());
    line(*p, 10.0f);
    run->addTextBlock(text(*p, "ab", 5.0f));
    line(*p, 30.0f);
    run->addTextBlock(text(*p, "cd", 0.0f));
    run->finishTag();
    const StyleRect& box = *run->style()->dimensions()->content();
    EXPECT_EQ(box.x(), 0.0f);
    EXPECT_EQ(box.y(), 18.0f) << "blocks sit at the bottom of their lines";
    EXPECT_EQ(box.right(), 25.0f);
    EXPECT_EQ(box.bottom(), 50.0f);
}

TEST_F(TagBaseTest, FinishingSizesTheBoxFromItsLinesAndPlacesItInItsLine) {
    // An inline-block without a width shrinks to its one line's used width.
    auto box = tag(TagType::Span, "inline-block");
    setBox(*box, 10.0f, 0.0f, 200.0f, 0.0f);
    box->style()->dimensions()->margin()->setComputed(StyleEdge::kLeft, 3.0f);
    Line& first = line(*box, 0.0f);
    first.setX(10.0f);
    first.setWidth(45.0f);
    text(*box, "abc", 12.0f);
    text(*box, "d", 42.0f);
    box->finishTag();
    EXPECT_EQ(box->style()->dimensions()->content()->width(), 40.0f);
    EXPECT_EQ(box->style()->dimensions()->content()->height(), 20.0f);
    EXPECT_EQ(box->rect()->x(), 7.0f) << "the margin box";
    EXPECT_EQ(box->rect()->width(), 43.0f);

    // With two lines it keeps the width available.
    line(*box, 20.0f);
    box->finishTag();
    EXPECT_EQ(box->style()->dimensions()->content()->width(), 200.0f);
    EXPECT_EQ(box->style()->dimensions()->content()->height(), 40.0f);

    // Without content the tag collapses.
    auto empty = tag(TagType::Div, "block");
    setBox(*empty, 0.0f, 0.0f, 300.0f, 0.0f);
    empty->finishTag();
    EXPECT_TRUE(empty->rect()->isEmpty());
}

TEST_F(TagBaseTest, PlacingMovesTheBoxWithItsLinesAndInlineDescendants) {
    auto div = tag(TagType::Div, "block");
    setBox(*div, 0.0f, 0.0f, 100.0f, 20.0f);
    div->style()->dimensions()->margin()->setComputed(StyleEdge::kLeft, 5.0f);
    auto link = tag(TagType::A, "inline", div);
    setBox(*link, 10.0f, 0.0f, 30.0f, 12.0f);
    line(*div, 0.0f);
    const auto word = text(*div, "abc", 10.0f);
    div->lines()[0].setX(5.0f);
    div->addFragment(
        std::make_shared<Border>(BlockRect(10.0f, 0.0f, 30.0f, 12.0f), StyleEdge(), nullptr, nullptr, 0));

    div->setX(40.0f);
    EXPECT_EQ(div->style()->dimensions()->content()->x(), 45.0f);
    EXPECT_EQ(word->rect()->x(), 55.0f);
    EXPECT_EQ(div->lines()[0].x(), 50.0f);
    EXPECT_EQ(link->style()->dimensions()->content()->x(), 55.0f);
    EXPECT_EQ(div->fragments()[0]->rect()->x(), 55.0f);

    // In a line 60 high the margin box (20 high) goes to the top, the middle or the bottom.
    const struct {
        const char* alignment;
        float y;
    } cases[] = {{"top", 100.0f}, {"middle", 120.0f}, {"bottom", 140.0f}};
    for (const auto& c : cases) {
        div->style()->verticalAlign()->parse(c.alignment);
        div->style()->verticalAlign()->resolve(VerticalAlignment::Bottom);
        div->setLineTop(100.0f);
        div->setLineHeight(60.0f);
        EXPECT_EQ(div->style()->dimensions()->content()->y(), c.y) << c.alignment;
        EXPECT_EQ(word->rect()->y(), c.y + 8.0f) << c.alignment;
        EXPECT_EQ(div->lineTop(), 100.0f);
        EXPECT_EQ(div->lineHeight(), 60.0f);
    }
}

} // namespace
} // namespace F2::html

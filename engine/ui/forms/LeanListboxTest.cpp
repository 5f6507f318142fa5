#include "engine/ui/forms/LeanListbox.h"

#include "engine/ui/forms/testing/FormsFixture.h"

#include <gtest/gtest.h>

namespace F2::test {
namespace {

using New::LeanListbox;

class LeanListboxTest : public FormsFixture {
protected:
    // A list box from markup at (100, 100), 200 x 100, over the items, with 24-high items.
    LeanListbox* makeList(std::size_t count) {
        items = std::make_unique<TextItems>(count);
        LeanListbox* list = buildAs<LeanListbox>("listbox(list) x=100; y=100; w=200; h=100; {}");
        list->setItemFactory(&factory);
        list->setItems(&items->collection);
        list->itemClicked.connectFunctor([this](unsigned int i) { clicked.push_back(i); });
        frame(0);
        return list;
    }

    TextViewFactory factory;
    std::unique_ptr<TextItems> items;
    std::vector<unsigned int> clicked;
};

TEST_F(LeanListboxTest, MeasuresItemsAndMovesOffsetsOnInsertAndRemove) {
    LeanListbox* list = makeList(3);
    const auto offsets = [&] {
        std::vector<float> out;
        for (const auto& record : list->geometry())
            out.push_back(record.offset);
        return out;
    };
    EXPECT_EQ(offsets(), (std::vector<float>{0, 24, 48}));
    EXPECT_FLOAT_EQ(list->contentHeightOfItems(), 68.0f);

    TextItem inserted("new");
    items->collection.insert(&inserted, 1);
    EXPECT_EQ(offsets(), (std::vector<float>{0, 24, 48, 72}));
    items->collection.removeAt(1);
    EXPECT_EQ(offsets(), (std::vector<float>{0, 24, 48}));

    list->setItems(static_cast<Dfc::ModelCollection*>(nullptr));
    frame(0);
    EXPECT_TRUE(list->geometry().empty());
    EXPECT_EQ(list->childCount(), 2u); // the spacers only
    items->collection.removeAt(0);     // no longer connected
    EXPECT_TRUE(list->geometry().empty());
}

// Clicks through the window's pointer: the item under the point, the boundary belonging to the next item,
// nothing below the last item, and nothing after the list was scrolled since the press.
TEST_F(LeanListboxTest, ClicksReportTheItemUnderThePointer) {
    LeanListbox* list = makeList(3);
    clickPoint(150, 110);
    clickPoint(150, 124); // content y 24: item 1's top edge
    clickPoint(150, 175); // content y 75: below the last item
    EXPECT_EQ(clicked, (std::vector<unsigned int>{0, 1}));

    press(150, 110);
    list->setScrollOffset(0, -5);
    frame(0);
    release(150, 110);
    router.endFrame();
    EXPECT_EQ(clicked.size(), 2u);
}

// Only the items in and next to the visible window have views; scrolling moves the window, and a click
// on a scrolled list finds the item under the content point.
TEST_F(LeanListboxTest, RealizesOnlyTheVisibleWindow) {
    LeanListbox* list = makeList(1000);
    EXPECT_FLOAT_EQ(list->contentHeight(), 24000.0f);
    EXPECT_EQ(list->firstRealized(), 0u);
    EXPECT_EQ(list->realizedCount(), 6u); // 5 fill the 100 units, one more
    ASSERT_NE(list->viewAt(0), nullptr);
    EXPECT_EQ(list->viewAt(0)->name().str(), "item0");
    EXPECT_EQ(list->viewAt(6), nullptr);

    list->setScrollOffset(0, -24 * 500 - 10);
    frame(0);
    EXPECT_EQ(list->firstRealized(), 500u);
    EXPECT_EQ(list->viewAt(499), nullptr);
    ASSERT_NE(list->viewAt(500), nullptr);
    EXPECT_EQ(list->viewAt(500)->name().str(), "item500");
    EXPECT_FLOAT_EQ(list->contentHeight(), 24000.0f);
    // The view of item 500 is drawn where its geometry says.
    EXPECT_FLOAT_EQ(list->viewAt(500)->getGlobalRect(false).top, 100.0f - 10.0f + 2.0f);

    clickPoint(150, 100 + 20); // content y 12030: item 501
    EXPECT_EQ(clicked, (std::vector<unsigned int>{501}));
}

TEST_F(LeanListboxTest, SelectIgnoresIndexesPastTheEnd) {
    LeanListbox* list = makeList(3);
    std::vector<int> events;
    list->selected.connectFunctor([&](unsigned int i) { events.push_back(static_cast<int>(i)); });
    list->selectionCleared.connectFunctor([&] { events.push_back(-1); });
    list->select(2);
    list->select(3);
    EXPECT_EQ(events, (std::vector<int>{2, -1}));
    EXPECT_TRUE(list->selection().empty());
}

// A changed item gets a new view in the old one's place.
TEST_F(LeanListboxTest, ChangedItemGetsANewViewInPlace) {
    LeanListbox* list = makeList(3);
    TextItem replacement("replaced");
    Dfc::View* old = list->viewAt(1);
    items->collection.set(&replacement, 1);
    ASSERT_NE(list->viewAt(1), old);
    EXPECT_EQ(list->viewAt(1)->name().str(), "replaced");
    EXPECT_EQ(list->viewAt(2)->name().str(), "item2");
    EXPECT_TRUE(old->dead());
}

// Without a factory items measure as empty and get no views; the base factory makes a plain view of the item.
TEST_F(LeanListboxTest, WithoutAFactoryItemsAreEmpty) {
    items = std::make_unique<TextItems>(3);
    auto* list = buildAs<LeanListbox>("listbox() x=0; y=0; w=100; h=100; {}");
    list->setItems(&items->collection);
    frame(0);
    ASSERT_EQ(list->geometry().size(), 3u);
    EXPECT_FLOAT_EQ(list->geometry()[2].offset, 0.0f);
    EXPECT_EQ(list->childCount(), 2u);

    Dfc::ViewFactory plain;
    TextItem item("x");
    const std::unique_ptr<Dfc::View> view = plain.create(&item, list);
    EXPECT_EQ(view->model, &item);
}

} // namespace
} // namespace F2::test

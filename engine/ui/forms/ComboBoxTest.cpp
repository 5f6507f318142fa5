#include "engine/ui/forms/ComboBox.h"

#include "engine/json/JsonStringBuilder.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/forms/testing/FormsFixture.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace F2::test {
namespace {

using New::ComboBox;

class ComboBoxTest : public FormsFixture {
protected:
    // A combo box from markup in a panel, over `count` items of 24-high views (20 and margins 2).
    ComboBox* makeCombo(std::size_t count, const std::string& attributes = "x=100; y=100; w=200; h=30;") {
        items = std::make_unique<TextItems>(count);
        panel = buildAs<UIElement>("panel(page) x=0; y=0; w=800; h=600; { combobox(combo) " + attributes +
                                   " {} }");
        auto* combo = dynamic_cast<ComboBox*>(panel->findChild("combo"));
        EXPECT_NE(combo, nullptr);
        combo->setItemFactory(&factory);
        combo->setItems(&items->collection);
        combo->currentIndexChanged.connectFunctor(
            [this](unsigned int i) { log.push_back("current" + std::to_string(i)); });
        combo->itemActivated.connectFunctor(
            [this](unsigned int i) { log.push_back("activated" + std::to_string(i)); });
        combo->opened.connectFunctor([this] { log.push_back("opened"); });
        combo->closed.connectFunctor([this] { log.push_back("closed"); });
        frame(0);
        return combo;
    }
    // A click on the combo box and the frame that shows the list.
    void open(ComboBox* combo) {
        click(combo);
        frame(0);
        EXPECT_TRUE(combo->isOpen());
    }
    // The centre of an item's view in window coordinates.
    std::pair<float, float> itemCentre(ComboBox* combo, unsigned int index) {
        Dfc::View* view = combo->list()->viewAt(index);
        EXPECT_NE(view, nullptr);
        if (!view)
            return {0.0f, 0.0f};
        const auto rect = view->getGlobalRect(false);
        return {(rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f};
    }

    TextViewFactory factory;
    std::unique_ptr<TextItems> items;
    TextItems others{3};
    UIElement* panel = nullptr;
    std::vector<std::string> log;
};

// Open by a click, scroll the list, pick an item with the pointer: it becomes current, the header shows it
// and the list closes.
TEST_F(ComboBoxTest, ClickOpensScrollsPicksAndCloses) {
    ComboBox* combo = makeCombo(50);
    click(combo);
    ASSERT_TRUE(combo->isOpen());
    UIElement* overlay = combo->overlay();
    EXPECT_EQ(overlay->parent(), root);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FLOAT_EQ(combo->popupHeight(), 200.0f);
    EXPECT_FALSE(combo->opensUpward());
    EXPECT_FLOAT_EQ(overlay->y(), 130.0f);
    EXPECT_FLOAT_EQ(combo->list()->getWidth(), 190.0f);

    combo->list()->setScrollOffset(0, -24 * 20);
    frame(0);
    EXPECT_EQ(combo->list()->firstRealized(), 20u);
    const auto [x, y] = itemCentre(combo, 22);
    clickPoint(x, y);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(combo->currentIndex(), 22);
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "activated22", "current22", "closed"}));
    ASSERT_EQ(combo->header()->childCount(), 1u);
    EXPECT_EQ(combo->header()->firstChild()->name().str(), "item22");
}

// The theme gives the open list its thin scroll bar inside the popup: the pointer over the list shows it, and
// its thumb stands at the list's scrolled fraction as the wheel scrolls it.
TEST_F(ComboBoxTest, TheListHasAThemedScrollBarThatFollowsScrolling) {
    ComboBox* combo = makeCombo(50);
    open(combo);
    New::LeanListbox* list = combo->list();
    UIScrollBar* bar = list->verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), combo->overlay());
    EXPECT_EQ(bar->templateName(), "scroll_bar_thin_vertical_inbox");
    const auto [x, y] = itemCentre(combo, 2);
    hover(x, y);
    router.endFrame();
    run(400);
    EXPECT_EQ(bar->fadeState(), UIScrollBar::Shown);
    EXPECT_FLOAT_EQ(bar->opacity(), 1.0f);

    const float overflow = list->contentHeight() - list->getHeight();
    ASSERT_GT(overflow, 0.0f);
    float last = 0.0f;
    for (int step = 0; step < 3; ++step) {
        wheel(-1.0f);
        run(100);
        const float fraction = -list->scrollOffsetY() / overflow;
        ASSERT_GT(fraction, last) << "the wheel scrolls the list down";
        last = fraction;
        UIElement* thumb = bar->thumb();
        EXPECT_NEAR(thumb->y() / (bar->getHeight() - thumb->getHeight()), fraction, 1e-3)
            << "the thumb at the list's fraction";
    }
}

// An item's handler that closes the combo box and swaps its items while the list's click is being handled.
TEST_F(ComboBoxTest, ClosingAndRebindingFromAnItemHandlerIsSafe) {
    ComboBox* combo = makeCombo(10);
    combo->itemActivated.connectFunctor([&](unsigned int) {
        combo->close();
        combo->setItems(&others.collection);
    });
    // Choosing again from a handler of the change fires the event it is called by.
    combo->currentIndexChanged.connectFunctor([&](unsigned int i) {
        if (i == 1)
            combo->setCurrentIndex(2);
    });
    open(combo);
    const auto [x, y] = itemCentre(combo, 1);
    clickPoint(x, y);
    frame(0);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(combo->list()->geometry().size(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "activated1", "closed", "current1", "current2"}));
}

TEST_F(ComboBoxTest, ClickingTheCurrentItemClosesWithoutAChange) {
    ComboBox* combo = makeCombo(5);
    combo->setCurrentIndex(3);
    log.clear();
    open(combo);
    const auto [x, y] = itemCentre(combo, 3);
    clickPoint(x, y);
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "activated3", "closed"}));
}

// The list's height and direction from the room above and below the combo box (screen 600 high).
TEST_F(ComboBoxTest, OpensWhereThereIsRoom) {
    struct Case {
        std::size_t items;
        float top;
        float height;
        float listHeight;
        float expectedHeight;
        bool upward;
    };
    const Case cases[] = {
        {7, 100, 30, NAN, 6 * 24 + 20 + 2, false}, // content below 200: its height plus 2
        {50, 100, 30, NAN, 200, false},
        {50, 300, 200, NAN, 200, true},  // 100 below, 300 above
        {50, 120, 380, NAN, 114, true},  // 100 below, 120 above
        {50, 100, 380, NAN, 114, false}, // 120 below, 100 above
        {50, 300, 200, 80, 80, false},   // a set height decides too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << " height " << c.height);
        ComboBox* combo = makeCombo(c.items, "x=100; y=" + std::to_string(int(c.top)) +
                                                 "; w=200; h=" + std::to_string(int(c.height)) + ";");
        combo->setListSize(NAN, c.listHeight);
        combo->open();
        EXPECT_NEAR(combo->popupHeight(), c.expectedHeight, 0.01);
        EXPECT_EQ(combo->opensUpward(), c.upward);
        combo->close();
        panel->deleteLater();
        frame(0);
    }
}

// A press outside while the combo box has the focus closes the list at the next frame; a press on the
// list does not.
TEST_F(ComboBoxTest, PressOutsideClosesOnTheNextFrame) {
    ComboBox* combo = makeCombo(5);
    open(combo);
    const auto [x, y] = itemCentre(combo, 0);
    press(x, y);
    frame(0);
    EXPECT_TRUE(combo->isOpen());
    EXPECT_TRUE(combo->hasFocus());
    release(700, 500);
    router.endFrame();
    clickAt(700, 500);
    EXPECT_TRUE(combo->isOpen());
    frame(0);
    EXPECT_FALSE(combo->isOpen());
}

// A list opened upwards ends at the combo box's top and stays open while nothing moves.
TEST_F(ComboBoxTest, UpwardListSitsAboveAndStaysOpen) {
    ComboBox* combo = makeCombo(50, "x=100; y=500; w=200; h=30;");
    open(combo);
    frame(0);
    frame(0);
    EXPECT_TRUE(combo->opensUpward());
    EXPECT_TRUE(combo->isOpen());
    const auto overlay = combo->overlay()->getGlobalRect(false);
    EXPECT_FLOAT_EQ(overlay.bottom, 500.0f);
}

TEST_F(ComboBoxTest, MovingClosesUnlessPinnedAndHiddenParentClosesOnce) {
    ComboBox* combo = makeCombo(5);
    click(combo);
    panel->setY(20);
    frame(0);
    EXPECT_FALSE(combo->isOpen());

    combo->setAttribute("pin", "true");
    EXPECT_EQ(combo->getAttribute("pin"), "true");
    click(combo);
    panel->setY(40);
    frame(0);
    EXPECT_TRUE(combo->isOpen());
    EXPECT_FLOAT_EQ(combo->overlay()->y(), 40 + 130.0f);

    log.clear();
    panel->hide();
    frame(0);
    frame(0);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_FALSE(combo->overlay()->isVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
}

// With the focus, the arrows move the current item (keeping it in the open list's window), Enter opens and
// closes, Escape closes.
TEST_F(ComboBoxTest, KeyboardMovesTheCurrentItemAndOpensAndCloses) {
    ComboBox* combo = makeCombo(30);
    open(combo);
    EXPECT_TRUE(combo->hasFocus());
    key(InputState::KeyEscape);
    EXPECT_FALSE(combo->isOpen());
    key(InputState::KeyDown);
    EXPECT_EQ(combo->currentIndex(), 0);
    key(InputState::KeyDown);
    key(InputState::KeyDown);
    key(InputState::KeyUp);
    EXPECT_EQ(combo->currentIndex(), 1);
    key(InputState::KeyEnter);
    EXPECT_TRUE(combo->isOpen());
    for (int i = 0; i < 20; ++i)
        key(InputState::KeyDown);
    frame(0);
    EXPECT_EQ(combo->currentIndex(), 21);
    EXPECT_NE(combo->list()->viewAt(21), nullptr);
    const New::ItemGeometry& shown = combo->list()->geometry()[21];
    EXPECT_FLOAT_EQ(-combo->list()->scrollOffsetY() + combo->list()->getHeight(),
                    shown.offset + shown.outerHeight);
    key(InputState::KeyEnter);
    EXPECT_FALSE(combo->isOpen());
}

// The inspection dump names the open list's container, and style sheets match the tags.
TEST_F(ComboBoxTest, DumpAndTagNames) {
    ComboBox* combo = makeCombo(3);
    const auto dump = [&] {
        json::JsonStringBuilder builder;
        builder.beginObject();
        combo->writeJson(builder);
        builder.endObject();
        return builder.text();
    };
    EXPECT_NE(dump().find("\"overlay\":0"), std::string::npos);
    open(combo);
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(combo->overlay()));
    EXPECT_NE(dump().find("\"overlay\":" + std::to_string(address)), std::string::npos);
    EXPECT_EQ(combo->typeName().str(), "combobox");
    EXPECT_EQ(combo->list()->typeName().str(), "listbox");
    // A second registration of a tag keeps the first creator.
    struct Other : UIElement {};
    registerElementClass<Other>("combobox");
    std::unique_ptr<UIElement> made(uiTypeRegistry().create("combobox"));
    EXPECT_NE(dynamic_cast<ComboBox*>(made.get()), nullptr);
}

TEST_F(ComboBoxTest, WithoutItemsNothingOpensOrChanges) {
    auto* combo = buildAs<ComboBox>("combobox() x=10; y=10; w=100; h=30; {}");
    int events = 0;
    combo->currentIndexChanged.connectFunctor([&](unsigned int) { ++events; });
    combo->setCurrentIndex(0);
    click(combo);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(combo->overlay()->parent(), nullptr);
}

// Opening hands the overlay's first child, the list, to the installed entrance effect once.
TEST_F(ComboBoxTest, OpeningRunsTheInstalledItemsEntrance) {
    std::vector<std::tuple<UIElement*, double, bool>> calls;
    New::DefaultComboBoxAnimator::setItemsEntrance(
        [&calls](UIElement* container, double delay, bool onlyFitting) {
            calls.emplace_back(container, delay, onlyFitting);
        });
    ComboBox* combo = makeCombo(5);
    click(combo);
    New::DefaultComboBoxAnimator::setItemsEntrance(nullptr);
    ASSERT_TRUE(combo->isOpen());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<0>(calls[0]), combo->overlay()->firstChild());
    EXPECT_EQ(std::get<0>(calls[0]), combo->list());
    EXPECT_EQ(std::get<1>(calls[0]), 0.0);
    EXPECT_FALSE(std::get<2>(calls[0]));
}

} // namespace
} // namespace F2::test

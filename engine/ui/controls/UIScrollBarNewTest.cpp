#include "engine/ui/controls/UIScrollBarNew.h"

#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/UIScrollView.h"
#include "engine/ui/controls/testing/ScrollFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace F2 {
namespace {

// A 200 x 300 view at (50, 50) over 1000 units of content, with a vertical bar 10 wide on its right
// (window x 240 to 250).
std::string listMarkup(const std::string& barAttributes) {
    return "scrollview(list) x=50; y=50; w=200; h=300; scroll=vertical; {\n"
           "    swatch(content) w=fill; h=1000; {}\n"
           "    vscrollbar(bar) scroll_size=10; " +
           barAttributes +
           " { panel(ignored) {} }\n"
           "}";
}

class UIScrollBarNewTest : public test::ScrollFixture {
protected:
    void makeList(const std::string& barAttributes = "") {
        build(listMarkup(barAttributes));
        list = dynamic_cast<UIScrollView*>(root->findChild("list"));
        bar = dynamic_cast<UIScrollBarNew*>(root->findChild("bar"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(bar, nullptr);
        steps(2);
    }
    float offset() const { return list->scrollPosition().y; }
    static bool moving(UIDraggable* d) { return d->isMoving() || d->physics().state() != DragPhysics::Idle; }
    void settle() {
        for (int i = 0; i < 200 && (moving(list->scrollable()) || (bar && moving(bar->cursor()))); ++i)
            step();
        step();
    }

    UIScrollView* list = nullptr;
    UIScrollBarNew* bar = nullptr;
};

TEST_F(UIScrollBarNewTest, TheCursorShowsTheVisibleShareAndFollowsTheView) {
    makeList();
    EXPECT_EQ(bar->childCount(), 3u) << "markup children of a bar are dropped";
    EXPECT_EQ(bar->findChild("ignored"), nullptr);
    UIDraggable* cursor = bar->cursor();
    EXPECT_EQ(bar->track()->height(), 300.0f);
    EXPECT_FLOAT_EQ(cursor->height(), 90.0f) << "300 of 1000 visible";
    EXPECT_EQ(cursor->y(), 0.0f);
    list->scrollTo({0.0f, 350.0f});
    EXPECT_FLOAT_EQ(cursor->y(), 105.0f) << "half way: half of the 210 free track";
    list->scrollTo({0.0f, 700.0f});
    EXPECT_FLOAT_EQ(cursor->y(), 210.0f);

    auto* standalone = new UIScrollBarVerticalNew();
    root->appendChild(standalone);
    standalone->setSize(10.0f, 200.0f);
    standalone->updateLayout();
    struct Case {
        float fraction, ratio, minSize, length, at;
    };
    for (const Case& c :
         {Case{0, 0.5f, 0, 100, 0}, Case{1, 0.5f, 0, 100, 100}, Case{0.5f, 0.01f, 20, 20, 90}}) {
        standalone->setAttribute("bar_min_size", std::to_string(c.minSize));
        standalone->control()->setCursor(c.fraction, c.ratio);
        EXPECT_FLOAT_EQ(standalone->cursor()->height(), c.length) << c.ratio;
        EXPECT_FLOAT_EQ(standalone->cursor()->y(), c.at) << c.fraction;
    }
}

TEST_F(UIScrollBarNewTest, TrackPressesPageAndSpinButtonsStep) {
    makeList("spin_size=20;");
    EXPECT_EQ(bar->spinForward()->height(), 20.0f);
    EXPECT_EQ(bar->track()->height(), 260.0f);
    hover(245, 300);
    press(245, 300);
    release(245, 300);
    settle();
    EXPECT_EQ(offset(), 300.0f) << "a press below the cursor pages forward by the view's height";
    hover(245, 75);
    press(245, 75);
    release(245, 75);
    settle();
    EXPECT_EQ(offset(), 0.0f) << "a press above the cursor pages back";

    press(245, 340);
    release(245, 340);
    settle();
    EXPECT_NEAR(offset(), 1000.0f / 33.0f, 1.0f) << "the forward spin button steps one cell";
    press(245, 60);
    release(245, 60);
    settle();
    EXPECT_EQ(offset(), 0.0f);
}

TEST_F(UIScrollBarNewTest, DraggingTheCursorDrivesTheContent) {
    makeList();
    int stops = 0;
    list->onScrollStop.assign(1, [&](UIScrollView*) { return ++stops, true; });
    press(245, 60);
    step();
    EXPECT_TRUE(list->scrollable()->physics().held()) << "a press on the cursor holds the content";
    dragTo(245, 165);
    step();
    step();
    EXPECT_FLOAT_EQ(bar->cursor()->y(), 105.0f);
    EXPECT_FLOAT_EQ(offset(), 350.0f) << "the cursor half way down its track";
    EXPECT_TRUE(bar->showReasons() & UIScrollBarNew::CursorDragged);
    dragTo(245, 600);
    step();
    step();
    EXPECT_FLOAT_EQ(bar->cursor()->y(), 210.0f) << "the cursor stays in its track";
    EXPECT_FLOAT_EQ(offset(), 700.0f);
    release(245, 600);
    settle();
    EXPECT_FALSE(list->scrollable()->physics().held());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(offset(), 700.0f);
    EXPECT_FALSE(bar->showReasons() & UIScrollBarNew::CursorDragged);

    // A press on the cursor without a drag gives the content back: the wheel scrolls it again.
    press(245, 260);
    release(245, 260);
    step();
    EXPECT_FALSE(list->scrollable()->physics().held());
    hover(150, 200);
    wheel(1.0f);
    settle();
    EXPECT_LT(offset(), 700.0f);
}

TEST_F(UIScrollBarNewTest, FadesInOutAndWithTheShowReasons) {
    makeList();
    EXPECT_EQ(bar->fadeState(), UIScrollBarNew::FadeShown);
    steps(20);
    EXPECT_EQ(bar->opacity(), 1.0f) << "faded in over 300 ms and stays";
    EXPECT_EQ(bar->control()->thickness(), 10.0f);

    UIElement* content = root->findChild("content");
    content->setHeight(200.0f);
    steps(120);
    EXPECT_TRUE(bar->notScrollable()) << "the content fits";
    EXPECT_EQ(bar->opacity(), 1.0f) << "the fade-out waits 2000 ms";
    steps(30);
    EXPECT_EQ(bar->opacity(), 0.0f);
    EXPECT_EQ(bar->control()->thickness(), 0.0f);
    content->setHeight(1000.0f);
    steps(20);
    EXPECT_EQ(bar->opacity(), 1.0f);

    auto* fading = new UIScrollBarVerticalNew();
    fading->setAttribute("scroll_size", "10");
    fading->setAttribute("scroll_fading", "true");
    EXPECT_EQ(fading->getAttribute("scroll_fading"), "true");
    list->appendChild(fading);
    steps(2);
    EXPECT_EQ(fading->fadeState(), UIScrollBarNew::FadeHidden) << "no reason to show";
    hover(150, 200);
    step();
    EXPECT_TRUE(fading->showReasons() & UIScrollBarNew::PointerOverCursor) << "over the view's content";
    steps(20);
    EXPECT_EQ(fading->opacity(), 1.0f);
    hover(600, 500);
    step();
    EXPECT_EQ(fading->showReasons(), 0u);
    steps(150);
    EXPECT_EQ(fading->opacity(), 0.0f);
}

TEST_F(UIScrollBarNewTest, BindingTwiceKeepsOneHandlerPerActionAndADeadBarAnswersNeutrally) {
    makeList("alignment=left;");
    EXPECT_EQ(bar->getAttribute("alignment"), "left");
    EXPECT_EQ(bar->x(), 0.0f) << "a bar aligned left sits on the left";
    std::shared_ptr<IScrollBarControl> out;
    bar->bindScrollView(list->verticalControl(), out);
    bar->bindScrollView(list->verticalControl(), out);
    EXPECT_EQ(out, bar->control());
    EXPECT_EQ(bar->track()->events().press.size(), 1u);
    EXPECT_EQ(bar->cursor()->onDragStart.size(), 2u) << "one for the interaction, one for the visibility";
    EXPECT_EQ(list->scrollable()->onDragStart.size(), 2u) << "the view's own and this control's";

    const auto control = bar->control();
    bar->removeFromParent();
    delete bar;
    bar = nullptr;
    EXPECT_EQ(control->thickness(), 0.0f);
    EXPECT_EQ(control->alignment(), 0);
    EXPECT_FALSE(control->isTrackUnderPointer());
    // The view still drives what the bar left behind.
    press(150, 300);
    step();
    dragTo(150, 200);
    step();
    release(150, 200);
    settle();
    EXPECT_GT(list->scrollPosition().y, 99.0f);
}

TEST_F(UIScrollBarNewTest, SpinButtonsGoWhenTheyWouldTakeMoreThanHalfTheBar) {
    auto* standalone = new UIScrollBarVerticalNew();
    root->appendChild(standalone);
    standalone->setSize(10.0f, 30.0f);
    standalone->setAttribute("spin_size", "10");
    standalone->updateLayout();
    EXPECT_EQ(standalone->spinBack()->height(), 10.0f) << "they were 0";
    standalone->requestLayout(true, true);
    EXPECT_EQ(standalone->spinBack()->height(), 0.0f) << "2 (10 + 10) > 30";
    EXPECT_EQ(standalone->track()->height(), 30.0f);
}

} // namespace
} // namespace F2

#include "engine/ui/controls/UIScrollView.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/ui/controls/UIDraggable.h"
#include "engine/ui/controls/UIScrollBarNew.h"
#include "engine/ui/controls/testing/DeviceFixture.h"
#include "engine/ui/controls/testing/ScrollFixture.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/styles/CssValueParser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

// Ten 100-high bands of distinct colours in a 200 x 300 view at (50, 50), with a vertical bar.
constexpr const char* kList = "scrollview(list) x=50; y=50; w=200; h=300; scroll=vertical; {\n"
                              "    swatch(band0) y=0; w=fill; h=100; color=#FF0000FF; {}\n"
                              "    swatch(band1) y=100; w=fill; h=100; color=#00FF00FF; {}\n"
                              "    swatch(band2) y=200; w=fill; h=100; color=#0000FFFF; {}\n"
                              "    swatch(band3) y=300; w=fill; h=100; color=#FFFF00FF; {}\n"
                              "    swatch(band4) y=400; w=fill; h=100; color=#00FFFFFF; {}\n"
                              "    swatch(band5) y=500; w=fill; h=100; color=#FF00FFFF; {}\n"
                              "    swatch(band6) y=600; w=fill; h=100; color=#808080FF; {}\n"
                              "    swatch(band7) y=700; w=fill; h=100; color=#FFFFFFFF; {}\n"
                              "    swatch(band8) y=800; w=fill; h=100; color=#800000FF; {}\n"
                              "    swatch(band9) y=900; w=fill; h=100; color=#008000FF; {}\n"
                              "    vscrollbar(bar) scroll_size=10; {}\n"
                              "}";

class UIScrollViewTest : public test::ScrollFixture {
protected:
    UIScrollView* buildList() {
        build(kList);
        auto* list = dynamic_cast<UIScrollView*>(root->findChild("list"));
        steps(2);
        return list;
    }
    // Frames until the content rests; false when it never does.
    bool settle(UIScrollView* list, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (!list->scrollable()->isMoving() && list->scrollable()->dragState() == UIDraggable::Idle)
                return true;
        }
        return false;
    }
};

TEST_F(UIScrollViewTest, MarkupChildrenGoIntoTheContentAndABarIntoTheView) {
    UIScrollView* list = buildList();
    ASSERT_NE(list, nullptr);
    UIDraggable* content = list->scrollable();
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 11u);
    EXPECT_EQ(content->childAt(0)->name().view(), "page placeholder");
    EXPECT_EQ(content->childAt(1)->name().view(), "band0");
    EXPECT_EQ(content->childAt(10)->name().view(), "band9");
    auto* bar = dynamic_cast<UIScrollBarNew*>(list->findChild("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), list);
    ASSERT_NE(list->verticalControl(), nullptr);
    EXPECT_EQ(list->verticalControl()->view(), list);

    EXPECT_EQ(list->scrollableSize(), (vec2f{200.0f, 1000.0f}));
    EXPECT_EQ(list->viewAreaSize(), (vec2f{200.0f, 300.0f}));
    EXPECT_EQ(content->bounds(), (DragPhysics::Bounds{0.0f, -700.0f, 0.0f, 0.0f}));
    EXPECT_EQ(list->getAttribute("scroll"), "vertical");
    EXPECT_EQ(bar->x(), 190.0f) << "the bar sits on the right, over the content";
    EXPECT_EQ(bar->height(), 300.0f);
}

TEST_F(UIScrollViewTest, TheWheelStepsAndGlidesAndADragFlingsToTheEnd) {
    UIScrollView* list = buildList();
    ASSERT_NE(list, nullptr);
    std::vector<vec2f> scrolled;
    list->onScroll.assign(1, [&](UIScrollView*, const vec2f& now, const vec2f&) {
        scrolled.push_back(now);
        return true;
    });
    hover(150, 200);
    wheel(-1.0f);
    step();
    EXPECT_NEAR(list->scrollPosition().y, 3.9344f, 1e-3f)
        << "a step of 2 and half a frame's glide on each side";
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(list->scrollPosition().y, 19.0f) << "18.38 glided, snapped in the direction of the motion";
    ASSERT_FALSE(scrolled.empty());
    EXPECT_EQ(scrolled.back(), list->scrollPosition());

    press(150, 300);
    step();
    for (const float y : {280.0f, 250.0f, 220.0f}) {
        dragTo(150, y);
        step();
    }
    EXPECT_NEAR(list->scrollPosition().y, 99.0f, 1e-3f) << "the content follows the pointer";
    release(150, 220);
    step();
    const float afterRelease = list->scrollPosition().y;
    EXPECT_GT(afterRelease, 99.0f) << "the release keeps the drag's velocity";
    steps(5);
    EXPECT_GT(list->scrollPosition().y, afterRelease + 50.0f);
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(list->scrollPosition().y, 700.0f) << "the fling ends at the content's end";
    EXPECT_TRUE(list->isScrolledToBottom());
}

TEST_F(UIScrollViewTest, ARefusedStartKeepsTheContentStillButCodeStillScrolls) {
    UIScrollView* list = buildList();
    ASSERT_NE(list, nullptr);
    list->onScrollStart.assign(1, [](UIScrollView*) { return false; });
    press(150, 300);
    step();
    dragTo(150, 200);
    step();
    release(150, 200);
    steps(3);
    EXPECT_EQ(list->scrollPosition().y, 0.0f);
    EXPECT_FALSE(UIElement::suppressClick());

    list->scrollTo({0.0f, 250.0f});
    EXPECT_EQ(list->scrollPosition().y, 250.0f);
    list->scrollToAnimated({0.0f, 5000.0f}, 100);
    steps(10);
    EXPECT_EQ(list->scrollPosition().y, 700.0f) << "clamped to the content";
}

TEST_F(UIScrollViewTest, OverScrollReportsClampedOffsetsAndSpringsBack) {
    UIScrollView* list = buildList();
    ASSERT_NE(list, nullptr);
    list->setAttribute("over_scroll", "true");
    EXPECT_EQ(list->getAttribute("over_scroll"), "true");
    std::vector<float> offsets;
    std::vector<float> overscrolls;
    list->onScroll.assign(1, [&](UIScrollView*, const vec2f& now, const vec2f&) {
        offsets.push_back(now.y);
        return true;
    });
    list->onOverscroll.assign(1, [&](UIScrollView*, const vec2f& v) {
        overscrolls.push_back(v.y);
        return true;
    });
    list->scrollTo({0.0f, 50.0f});
    offsets.clear();
    press(150, 100);
    step();
    dragTo(150, 200);
    step();
    EXPECT_FLOAT_EQ(list->scrollable()->y(), 25.0f) << "50 beyond the top, half of that taken back";
    EXPECT_EQ(list->scrollPosition().y, 0.0f);
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets.back(), 0.0f) << "reported clamped to the content";
    ASSERT_FALSE(overscrolls.empty());
    EXPECT_FLOAT_EQ(overscrolls.back(), -50.0f) << "the frame's peak, in offset terms";
    release(150, 200);
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(list->scrollable()->y(), 0.0f);
    for (const float offset : offsets)
        EXPECT_EQ(offset, 0.0f) << "never reported beyond the top";

    list->setAttribute("over_scroll", "false");
    EXPECT_EQ(list->getAttribute("over_scroll"), "false");
    EXPECT_EQ(list->scrollable()->physics().params().overscrollResistance, 1.0f);
    EXPECT_EQ(list->scrollable()->physics().params().constantDeceleration, 400.0f);
}

TEST_F(UIScrollViewTest, AttributesReadBackAsTheyAreStored) {
    ui::styles::installCssValueParser();
    auto* list = new UIScrollView();
    root->appendChild(list);
    struct Case {
        const char* name;
        const char* value;
        const char* readBack;
    };
    const Case cases[] = {
        {"scroll", "horizontal", "horizontal"},
        {"scroll", "sideways", "horizontal"},
        {"scroll", "all", "both"},
        {"scroll", "vertical", "vertical"},
        {"grid_size", "3", "3,0"},
        {"grid_size", "0,0", "1,1"},
        {"grid_size", "4,5", "4,5"},
        {"scroll_speed", "450.5", "450.5"},
        {"smooth_scrolling", "0", "false"},
        {"scrollbar_overlap", "!true", "false"},
        {"autoscroll_speed", "8", "8"},
        {"text_selection_scroll_padding", "12", "12"},
        {"top_fade", "20 10", ""},
        {"isVisible", "true", "true"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(list->setAttribute(c.name, c.value)) << c.name;
        EXPECT_EQ(list->getAttribute(c.name), c.readBack) << c.name << "=" << c.value;
    }
    EXPECT_EQ(list->scrollable()->widthMode(), SizeFill) << "vertical: the content's width follows the view";
    EXPECT_EQ(list->scrollable()->heightMode(), SizeAuto);
    list->setAttribute("scroll_area_classes", "rows striped");
    EXPECT_TRUE(list->scrollable()->hasStyleClass("rows"));
    EXPECT_TRUE(list->scrollable()->hasStyleClass("striped"));
    EXPECT_EQ(list->fadeLength(UIScrollView::TopFade), 20.0f);
    EXPECT_EQ(list->fadeElement(UIScrollView::TopFade)->height(), 10.0f);

    test::LogCapture log;
    list->setAttribute("bottom_fade", "20%");
    EXPECT_TRUE(
        log.hasError("Invalid format for the 'fade' value: 20%. First argument must be size in pixels."));
    EXPECT_EQ(list->fadeLength(UIScrollView::BottomFade), 0.0f);
    core::css::setValueParser(nullptr);
}

TEST_F(UIScrollViewTest, FadesShowWhereMoreContentLies) {
    ui::styles::installCssValueParser();
    UIScrollView* list = buildList();
    ASSERT_NE(list, nullptr);
    list->setAttribute("top_fade", "40");
    list->setAttribute("bottom_fade", "40 30 #202020FF shade");
    UIElement* top = list->fadeElement(UIScrollView::TopFade);
    UIElement* bottom = list->fadeElement(UIScrollView::BottomFade);
    EXPECT_TRUE(bottom->hasStyleClass("shade"));
    EXPECT_EQ(bottom->getColor(), (Color{0x20, 0x20, 0x20, 0xFF}));
    struct Case {
        float offset;
        float top;
        float bottom;
    };
    for (const Case& c :
         {Case{0, 0, 1}, Case{10, 0.25f, 1}, Case{40, 1, 1}, Case{680, 1, 0.5f}, Case{700, 1, 0}}) {
        list->scrollTo({0.0f, c.offset});
        step();
        EXPECT_TRUE(top->isVisible());
        EXPECT_FLOAT_EQ(top->opacity(), c.top) << c.offset;
        EXPECT_FLOAT_EQ(bottom->opacity(), c.bottom) << c.offset;
    }
    EXPECT_FALSE(list->fadeElement(UIScrollView::LeftFade)->isVisible()) << "no length, no horizontal scroll";
    core::css::setValueParser(nullptr);
}

TEST_F(UIScrollViewTest, StepsAndPagesLandOnCellsWithSmoothDurations) {
    UIScrollView* list = buildList();
    ASSERT_NE(list, nullptr);
    auto control = list->verticalControl();
    // Cells: a tenth of the 300 view is 30; 1000 / 30 rounds to 33 cells of 30.30.
    const float cell = 1000.0f / 33.0f;
    EXPECT_FLOAT_EQ(list->cellSize().y, cell);
    list->setSmoothScrolling(false);
    struct Case {
        float from;
        int steps;
        float to;
    };
    for (const Case& c : {Case{2.4f * cell, 1, 3 * cell}, Case{2 * cell, 1, 3 * cell},
                          Case{2.6f * cell, -1, 2 * cell}, Case{0, -1, 0}}) {
        list->scrollTo({0.0f, c.from});
        control->scrollSteps(c.steps);
        EXPECT_NEAR(list->scrollPosition().y, std::floor(c.to), 1.0f) << c.from << " + " << c.steps;
    }
    list->scrollTo({0.0f, 100.0f});
    control->scrollPages(1);
    EXPECT_EQ(list->scrollPosition().y, 400.0f);
    control->scrollToPage(2);
    EXPECT_EQ(list->scrollPosition().y, 600.0f);
    control->scrollToStep(0);
    EXPECT_EQ(list->scrollPosition().y, 0.0f);
    EXPECT_EQ(control->pageCount(), 3) << "1000 / 300, truncated";
    EXPECT_EQ(control->stepCount(), 1);

    // Smooth: a page of 300 at 900 units/s takes a third of a second.
    list->setSmoothScrolling(true);
    control->scrollPages(1);
    steps(10);
    EXPECT_GT(list->scrollPosition().y, 100.0f);
    EXPECT_LT(list->scrollPosition().y, 300.0f);
    steps(12);
    EXPECT_EQ(list->scrollPosition().y, 300.0f);

    list->setAttribute("grid_size", "1,10");
    EXPECT_EQ(control->stepCount(), 10);
    list->setSmoothScrolling(false);
    list->scrollTo({0.0f, 120.0f});
    control->scrollPages(1);
    EXPECT_EQ(list->scrollPosition().y, 400.0f) << "a page with a grid rounds to whole cells of 100";
}

TEST_F(UIScrollViewTest, ASecondBarOfAnAxisDetachesTheFirst) {
    UIScrollView* list = buildList();
    ASSERT_NE(list, nullptr);
    const auto first = list->verticalControl();
    auto* second = new UIScrollBarVerticalNew();
    list->appendChild(second);
    EXPECT_NE(list->verticalControl(), first);
    EXPECT_EQ(first->view(), nullptr);
    EXPECT_EQ(first->stepCount(), 1);
    EXPECT_EQ(first->pageCount(), 1);
    EXPECT_EQ(first->contentSize(), 0.0f);
    EXPECT_FALSE(first->setRelativePosition(0.5f));
    EXPECT_FALSE(list->scrollable()->onDragStart.contains(first->key()));
    EXPECT_TRUE(list->scrollable()->onDragStart.contains(list->verticalControl()->key()));

    auto* plain = new UIElement();
    list->appendChild(plain);
    EXPECT_EQ(plain->parent(), list->scrollable()) << "not a bar: an ordinary child of the content";
}

TEST_F(UIScrollViewTest, ASelectionDraggedBeyondTheEdgeScrollsTheView) {
    UIScrollView* list = buildList();
    ASSERT_NE(list, nullptr);
    TextSelectionManager& selection = TextSelectionManager::instance();
    ASSERT_TRUE(selection.beginSelection(root->findChild("band2")));
    // 50 below the padded bottom edge (350 - 10): 4 units per second for each unit beyond it.
    hover(150, 390);
    EXPECT_EQ(list->autoScrollVelocity(), (vec2f{0.0f, 200.0f}));
    steps(10);
    EXPECT_NEAR(list->scrollPosition().y, 32.0f, 1e-3f) << "200 units/s for ten 16 ms frames";
    EXPECT_TRUE(list->scrollable()->physics().held());
    hover(150, 200);
    EXPECT_EQ(list->autoScrollVelocity(), (vec2f{}));
    selection.onPointerReleased();
    step();
    EXPECT_FALSE(list->scrollable()->physics().held());
    const float rest = list->scrollPosition().y;
    hover(150, 390);
    steps(3);
    EXPECT_EQ(list->scrollPosition().y, rest) << "no selection, no auto-scroll";
}

using UIScrollViewDrawTest = test::DeviceFixture;

TEST_F(UIScrollViewDrawTest, TheContentIsClippedToTheView) {
    using renderer::canvastest::GlCanvasFixture;
    UIBuilder::instance()->parser().buildFromText(root, kList);
    auto* list = dynamic_cast<UIScrollView*>(root->findChild("list"));
    ASSERT_NE(list, nullptr);
    drawn();
    list->scrollTo({0.0f, 150.0f});
    const renderer::api::PixelData pixels = drawn();
    const auto green = GlCanvasFixture::rgba(0xFF00FF00u);
    const auto cyan = GlCanvasFixture::rgba(0xFFFFFF00u);
    const auto black = GlCanvasFixture::rgba(0xFF000000u);
    EXPECT_EQ(GlCanvasFixture::pixel(pixels, 150, 55), green) << "the view's top shows content y 155";
    EXPECT_EQ(GlCanvasFixture::pixel(pixels, 150, 340), cyan) << "content y 440";
    EXPECT_EQ(GlCanvasFixture::pixel(pixels, 150, 40), black) << "content above the view is cut off";
    EXPECT_EQ(GlCanvasFixture::pixel(pixels, 150, 360), black) << "content below the view is cut off";
    EXPECT_EQ(GlCanvasFixture::pixel(pixels, 30, 200), black) << "nothing beside the view";
}

} // namespace
} // namespace F2

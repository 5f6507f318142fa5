#include "engine/ui/itemviews/ViewItemsList.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/itemviews/testing/ItemViewFixture.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/models/ModelSortFilterProxy.h"
#include "engine/ui/models/testing/ModelTester.h"
#include "engine/ui/models/testing/RandomModelRun.h"
#include "engine/ui/styles/CssValueParser.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace F2 {
namespace {

using renderer::canvastest::GlCanvasFixture;

constexpr int kRows = 100000;

std::shared_ptr<ModelItemsList> numberedList(int count, const std::string& prefix = "r") {
    auto model = std::make_shared<ModelItemsList>();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        texts.push_back(prefix + std::to_string(i));
    model->setTexts(texts, "display");
    return model;
}

// Drops rows whose text ends in 3, and sorts the rest by their text.
class OddProxy : public ModelSortFilterProxy {
protected:
    bool filterAcceptsRow(int sourceRow, const ModelIndex& sourceParent) const override {
        const std::string text = sourceModel()->index(sourceRow, 0, sourceParent).data("display").toString();
        return text.empty() || text.back() != '3';
    }
};

using ViewItemsListTest = test::ItemViewFixture;

TEST_F(ViewItemsListTest, ShowsTheRowsInViewDrawnWhereTheyAreAndScrollsThem) {
    auto model = numberedList(kRows);
    ViewItemsList* list = makeList(model);
    drawn();
    EXPECT_EQ(list->contentSize(), (vec2f{200.0f, 20.0f * kRows}));
    EXPECT_EQ(list->firstVisibleRow(), 0);
    EXPECT_EQ(list->lastVisibleRow(), 15) << "300 high: rows 0..14 and the touching row 15";
    EXPECT_EQ(shownAgree(list, *model), "");
    list->setScrollPosition({0.0f, 30.0f}, true);
    const auto pixels = drawn();
    EXPECT_EQ(list->firstVisibleRow(), 1);
    const auto red = GlCanvasFixture::rgba(0xFF0000FFu);
    const auto green = GlCanvasFixture::rgba(0xFF00FF00u);
    const auto black = GlCanvasFixture::rgba(0xFF000000u);
    EXPECT_EQ(GlCanvasFixture::pixel(pixels, 100, 5), green) << "content y 35: row 1";
    EXPECT_EQ(GlCanvasFixture::pixel(pixels, 100, 15), red) << "content y 45: row 2";
    EXPECT_EQ(GlCanvasFixture::pixel(pixels, 100, 305), black) << "nothing below the list";
    EXPECT_EQ(shownAgree(list, *model), "");
}

// Random inserts, removals, moves, data changes, resets and scrolls of a 100,000-row list, seen directly
// and through a filtering and sorting proxy: after every frame the rows shown are the model's.
class ViewItemsListRandomTest : public test::ItemViewFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewItemsListRandomTest, RowsShownFollowTheModelThroughRandomChanges) {
    const bool throughProxy = GetParam();
    auto source = numberedList(kRows);
    std::shared_ptr<ModelBase> shown = source;
    if (throughProxy) {
        auto proxy = std::make_shared<OddProxy>();
        proxy->setSourceModel(source);
        proxy->setDynamicSortFilter(true);
        proxy->sort(0, ModelBase::Ascending);
        shown = proxy;
    }
    ModelTester sourceTester(source);
    ModelTester shownTester(shown);
    ViewItemsList* list = makeList(shown);
    drawn();
    std::mt19937 random(24);
    int made = 0;
    for (int step = 0; step < 150; ++step) {
        const int count = source->rowCount();
        const int at = static_cast<int>(random() % static_cast<unsigned>(count + 1));
        switch (random() % 7) {
        case 0: {
            const int n = 1 + static_cast<int>(random() % 5);
            ASSERT_TRUE(source->insertRows(at, n));
            for (int i = 0; i < n; ++i)
                source->setData(source->index(at + i, 0),
                                ModelValue(std::string("n") + std::to_string(made++)), "display");
            break;
        }
        case 1:
            if (at < count)
                source->removeRows(at, std::min(1 + static_cast<int>(random() % 4), count - at));
            break;
        case 2: {
            const int to = static_cast<int>(random() % static_cast<unsigned>(count + 1));
            if (at + 2 < count && (to < at || to > at + 3))
                source->moveRows(ModelIndex(), at, 3, ModelIndex(), to);
            break;
        }
        case 3: {
            // A change inside the view.
            const int row =
                std::min(count - 1, list->firstVisibleRow() < 0 ? 0 : list->firstVisibleRow() + 2);
            const ModelIndex target =
                throughProxy
                    ? static_cast<ModelSortFilterProxy*>(shown.get())->mapToSource(shown->index(row, 0))
                    : source->index(row, 0);
            if (target.isValid())
                source->setData(target, ModelValue(std::string("c") + std::to_string(made++)), "display");
            break;
        }
        case 4:
            list->setScrollPosition({0.0f, static_cast<float>(random() % static_cast<unsigned>(count * 20))},
                                    true);
            break;
        case 5:
            list->scroller()->velocity = {0.0f, static_cast<float>(random() % 200) - 100.0f};
            break;
        default:
            if (step == 100) {
                std::vector<std::string> texts;
                for (int i = 0; i < kRows; ++i)
                    texts.push_back("s" + std::to_string(i));
                source->setTexts(texts, "display");
            }
            break;
        }
        drawn();
        ASSERT_EQ(shownAgree(list, *shown), "") << "step " << step;
    }
    EXPECT_TRUE(sourceTester.errors().empty()) << sourceTester.errors().front();
    EXPECT_TRUE(shownTester.errors().empty()) << shownTester.errors().front();
}

INSTANTIATE_TEST_SUITE_P(DirectAndProxy, ViewItemsListRandomTest, ::testing::Values(false, true));

TEST_F(ViewItemsListTest, AListBoundToAModelTesterRunFollowsItsChanges) {
    for (std::uint32_t seed : {3u, 11u}) {
        auto model = std::make_shared<ModelItemsList>();
        ViewItemsList* list = makeList(model);
        drawn();
        RandomModelRun run(model, {seed, 300, 1, 0});
        EXPECT_EQ(run.run(), "") << "seed " << seed;
        drawn();
        EXPECT_EQ(shownAgree(list, *model), "") << "seed " << seed;
        list->deleteLater();
        drawn();
    }
}

TEST_F(ViewItemsListTest, ScrollingReusesRowElements) {
    auto model = numberedList(kRows);
    ViewItemsList* list = makeList(model);
    drawn();
    // A first screen's worth of scrolling fills the pool with the elements of the rows that left.
    for (float y : {400.0f, 410.0f, 420.0f}) {
        list->setScrollPosition({0.0f, y}, true);
        drawn();
    }
    const std::uint64_t made = factory->createdCount();
    int lastRow = -1;
    for (int i = 0; i < 120; ++i) {
        list->scroller()->velocity = {0.0f, 37.0f};
        drawn();
        ASSERT_GT(list->firstVisibleRow(), lastRow) << "frame " << i;
        lastRow = list->firstVisibleRow();
    }
    for (int i = 0; i < 60; ++i) {
        list->scroller()->velocity = {0.0f, -53.0f};
        drawn();
    }
    EXPECT_GT(lastRow, 200);
    EXPECT_EQ(factory->createdCount(), made) << "no element made while scrolling in steady state";
    EXPECT_EQ(factory->inUseCount(), list->shownRows().size());
    EXPECT_EQ(shownAgree(list, *model), "");
}

TEST_F(ViewItemsListTest, AFlingDecaysAndStopsAtTheEnd) {
    auto model = numberedList(40);
    ViewItemsList* list = makeList(model);
    drawn();
    list->dragScroll(0.0f, 30.0f, true);
    list->dragScroll(0.0f, 200.0f, true);
    EXPECT_EQ(list->visibleRect().y0, 230.0f);
    list->dragScroll(0.0f, 0.0f, false);
    EXPECT_EQ(list->scroller()->velocity.y, 200.0f) << "the release flings with the last movement";
    drawn();
    EXPECT_EQ(list->scroller()->velocity.y, 150.0f) << "three quarters kept per frame";
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(list->visibleRect().y0, 500.0f) << "800 of content in a 300 view: stopped at the end";
    EXPECT_EQ(list->lastVisibleRow(), 39);
    // A drag past the far end drops the fling.
    list->dragScroll(0.0f, 50.0f, true);
    list->dragScroll(0.0f, 0.0f, false);
    EXPECT_FALSE(list->scroller()->isMoving());
}

TEST_F(ViewItemsListTest, SelectionFollowsTheRows) {
    auto model = numberedList(50);
    ViewItemsList* list = makeList(model);
    list->selection()->setFollowChanges(true);
    drawn();
    list->selection()->select(model->index(3, 0));
    drawn();
    EXPECT_TRUE(list->elementOfRow(3)->styleStateFlag(StyleRecord::Selected));
    EXPECT_FALSE(list->elementOfRow(2)->styleStateFlag(StyleRecord::Selected));
    model->insertRows(0, 2);
    drawn();
    EXPECT_TRUE(list->elementOfRow(5)->styleStateFlag(StyleRecord::Selected))
        << "the selected row moved down";
    EXPECT_FALSE(list->elementOfRow(3)->styleStateFlag(StyleRecord::Selected));
    list->selection()->unselect(model->index(5, 0));
    drawn();
    EXPECT_FALSE(list->elementOfRow(5)->styleStateFlag(StyleRecord::Selected));
}

TEST_F(ViewItemsListTest, AModelDroppedByEveryoneElseStaysUsableByTheList) {
    auto model = numberedList(30);
    std::weak_ptr<ModelItemsList> watch = model;
    ViewItemsList* list = makeList(model);
    model.reset();
    drawn();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(list->lastVisibleRow(), 15);
    list->setModel(nullptr);
    EXPECT_TRUE(watch.expired()) << "the list let it go";
    drawn();
    EXPECT_TRUE(list->shownRows().empty());
}

TEST_F(ViewItemsListTest, PointerHoversAndClicksRowsAndTheWheelScrolls) {
    auto model = numberedList(100);
    model->setData(model->index(4, 0), ModelValue(false), "enabled");
    ViewItemsList* list = makeList(model);
    list->setPosition(50.0f, 40.0f);
    drawn();
    std::vector<int> clicked;
    auto keep = list->itemClicked.connect([&](const ModelIndex& index) { clicked.push_back(index.row()); });
    std::vector<int> entered;
    auto keepHover =
        list->itemHoverEntered.connect([&](const ModelIndex& index) { entered.push_back(index.row()); });
    list->onPointerEnter(10.0f, 65.0f);
    EXPECT_EQ(list->hoveredRow(), 3);
    list->onPress(10.0f, 65.0f);
    list->onRelease(10.0f, 66.0f);
    list->onPointerEnter(10.0f, 85.0f);
    list->onPress(10.0f, 85.0f);
    list->onRelease(10.0f, 85.0f);
    EXPECT_EQ(clicked, std::vector<int>{3}) << "row 4 is disabled";
    EXPECT_EQ(entered, std::vector<int>{3}) << "no hover signal for the disabled row";
    list->onWheel({10.0f, 10.0f}, -1.0f);
    EXPECT_EQ(list->scroller()->velocity.y, 5.0f) << "a 20-high row step cut to the largest step 5";
    drawn();
    EXPECT_EQ(list->visibleRect().y0, 5.0f);
}

TEST_F(ViewItemsListTest, ThePointerDragsFlingsClicksAndWheelsTheListThroughTheInput) {
    auto model = numberedList(1000);
    ViewItemsList* list = makeList(model);
    list->setPosition(100.0f, 50.0f);
    step();
    std::vector<int> clicked;
    auto keep = list->itemClicked.connect([&](const ModelIndex& index) { clicked.push_back(index.row()); });
    test::pointerHover(150.0f, 100.0f);
    test::pointerPress(150.0f, 100.0f);
    test::pointerRelease(150.0f, 100.0f);
    step();
    EXPECT_EQ(clicked, std::vector<int>{2}) << "window y 100 is content y 50: row 2";

    const std::uint64_t made = factory->createdCount();
    test::pointerPress(150.0f, 300.0f);
    for (float y = 290.0f; y >= 150.0f; y -= 20.0f) {
        test::pointerDrag(150.0f, y);
        step();
    }
    EXPECT_GT(list->visibleRect().y0, 100.0f) << "dragging up moves the content up";
    test::pointerRelease(150.0f, 150.0f);
    EXPECT_TRUE(list->scroller()->isMoving()) << "the release flings";
    const float released = list->visibleRect().y0;
    ASSERT_TRUE(settle(list));
    EXPECT_GT(list->visibleRect().y0, released + 20.0f);
    EXPECT_EQ(clicked, std::vector<int>{2}) << "a drag is no click";
    EXPECT_LE(factory->createdCount(), made + 2) << "rows came from the pool";

    const float before = list->visibleRect().y0;
    test::pointerHover(150.0f, 200.0f);
    wheel(-1.0f);
    ASSERT_TRUE(settle(list));
    EXPECT_GT(list->visibleRect().y0, before) << "the wheel scrolls down";
    EXPECT_EQ(shownAgree(list, *model), "");
}

TEST_F(ViewItemsListTest, AHorizontalListPlacesItsRowsSideBySide) {
    auto model = numberedList(30);
    ViewItemsList* list = makeList(model, 300.0f, 40.0f);
    list->setOrientation(ViewItemsList::Horizontal);
    drawn();
    EXPECT_EQ(list->scroller()->mode(), ViewScroller::Horizontal);
    EXPECT_EQ(list->itemRect(model->index(1, 0)).x0, 300.0f) << "each row is as wide as the list";
    EXPECT_EQ(list->contentSize().x, 30 * 300.0f);
    list->setScrollPosition({450.0f, 0.0f}, true);
    drawn();
    EXPECT_EQ(list->firstVisibleRow(), 1);
    EXPECT_EQ(list->lastVisibleRow(), 2);
}

TEST_F(ViewItemsListTest, TheInspectionDumpListsTheShownRowElements) {
    auto model = numberedList(100);
    ViewItemsList* list = makeList(model);
    drawn();
    json::JsonStringBuilder builder;
    builder.beginObject();
    list->writeJson(builder);
    builder.endObject();
    const std::string text = builder.text();
    const json::JsonValue parsed = json::parse(text.data(), text.size());
    ASSERT_TRUE(parsed.isObject()) << text;
    const std::string first =
        std::to_string(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(list->elementOfRow(0))));
    EXPECT_NE(text.find("\"visibleElements\":[" + first + ","), std::string::npos) << text;
    EXPECT_EQ(list->visibleElements().size(), 16u);
}

// Rows of varied heights measured one by one keep their places through random changes.
TEST_F(ViewItemsListTest, AccurateRowsFollowRandomChanges) {
    auto model = numberedList(2000);
    for (int row = 0; row < 2000; ++row)
        model->setData(model->index(row, 0), ModelValue(10.0f + static_cast<float>((row * 7) % 40)),
                       "height");
    ModelTester tester(model);
    ViewItemsList* list = makeList(model);
    list->setMeasuring(ViewItemsList::Accurate);
    drawn();
    std::mt19937 random(7);
    for (int step = 0; step < 120; ++step) {
        const int count = model->rowCount();
        const int at = static_cast<int>(random() % static_cast<unsigned>(count));
        switch (random() % 5) {
        case 0:
            model->insertRows(at, 2);
            // A row without a "display" value keeps the text of the element it reuses, so both get one.
            model->setData(model->index(at, 0), ModelValue(std::string("i") + std::to_string(step)),
                           "display");
            model->setData(model->index(at + 1, 0), ModelValue(std::string("j") + std::to_string(step)),
                           "display");
            model->setData(model->index(at + 1, 0), ModelValue(45.0f), "height");
            break;
        case 1:
            model->removeRows(at, std::min(3, count - at));
            break;
        case 2:
            model->setData(model->index(std::max(0, list->firstVisibleRow()) + 1, 0), ModelValue(33.0f),
                           "height");
            break;
        case 3:
            if (at + 2 < count && at > 10)
                model->moveRows(ModelIndex(), at, 2, ModelIndex(), at - 10);
            break;
        default:
            list->setScrollPosition({0.0f, static_cast<float>(random() % 20000)}, true);
            break;
        }
        drawn();
        drawn();
        ASSERT_EQ(shownAgree(list, *model), "") << "step " << step;
        float top = list->itemRect(model->index(list->firstVisibleRow(), 0)).y1;
        for (int row : list->shownRows()) {
            const ItemRect box = list->itemRect(model->index(row, 0));
            ASSERT_EQ(box.extent(1), model->index(row, 0).data("height").toFloat(20.0f)) << "step " << step;
            if (row != list->firstVisibleRow())
                ASSERT_EQ(box.y0, top) << "step " << step << " row " << row;
            top = box.y1;
        }
    }
    EXPECT_TRUE(tester.errors().empty());
}

TEST_F(ViewItemsListTest, AResizeAcrossTheAxisRebuildsTheRows) {
    auto model = numberedList(100);
    ViewItemsList* list = makeList(model);
    drawn();
    EXPECT_EQ(list->elementOfRow(0)->width(), 200.0f);
    list->setSize(150.0f, 300.0f);
    drawn();
    EXPECT_EQ(list->elementOfRow(0)->width(), 150.0f);
    EXPECT_EQ(list->contentSize().x, 150.0f);
}

// Records the geometry changes the view notices.
class GeometryList : public ViewItemsList {
public:
    void onGeometryChanged(int flags) override {
        seen.push_back(flags);
        ViewItemsList::onGeometryChanged(flags);
    }
    std::vector<int> seen;
};

TEST_F(ViewItemsListTest, SizeChangesAreNoticedWhenTrackedAndScaleChangesAlways) {
    auto* list = new GeometryList();
    list->setSize(200.0f, 300.0f);
    root->appendChild(list);
    list->setModel(numberedList(10));
    drawn();
    list->seen.clear();
    list->setTrackGeometry(false);
    list->setSize(180.0f, 300.0f);
    drawn();
    EXPECT_TRUE(list->seen.empty()) << "an untracked resize";
    MVScreen::instance()->m_uiScale = 2.0f;
    list->setSize(170.0f, 290.0f);
    drawn();
    MVScreen::instance()->m_uiScale = 1.0f;
    ASSERT_FALSE(list->seen.empty());
    EXPECT_EQ(list->seen.front(), 1 | 2 | 4 | 8) << "scale, width and height";
}

// Pages of 20 rows, up to 100.
class PagedList : public ModelItemsList {
public:
    bool canFetchMore(const ModelIndex& parent) const override {
        return !parent.isValid() && rowCount() < 100;
    }
    void fetchMore(const ModelIndex&) override {
        const int from = rowCount();
        insertRows(from, 20);
        for (int row = from; row < from + 20; ++row)
            setData(index(row, 0), ModelValue("p" + std::to_string(row)), "display");
        ++fetched;
    }
    int fetched = 0;
};

TEST_F(ViewItemsListTest, RowsAreFetchedWhenTheViewNearsTheEnd) {
    auto model = std::make_shared<PagedList>();
    ViewItemsList* list = makeList(model);
    list->setFetchThreshold(3);
    drawn();
    EXPECT_EQ(model->fetched, 1) << "an empty model is asked for its first rows";
    drawn();
    EXPECT_EQ(model->fetched, 1) << "rows 16..19 after the view: more than 3 left";
    list->setScrollPosition({0.0f, 100.0f}, true);
    drawn();
    EXPECT_EQ(model->fetched, 2);
    list->setScrollPosition({0.0f, 100000.0f}, true);
    for (int i = 0; i < 10; ++i) {
        list->setScrollPosition({0.0f, 100000.0f}, true);
        drawn();
    }
    EXPECT_EQ(model->rowCount(), 100);
    EXPECT_EQ(list->lastVisibleRow(), 99);
}

TEST_F(ViewItemsListTest, EdgeFadesShowHowFarTheContentGoesOn) {
    test::LogCapture log;
    ui::styles::installCssValueParser();
    auto model = numberedList(100);
    ViewItemsList* list = makeList(model);
    EXPECT_FALSE(list->setFade(0, "not a fade"));
    EXPECT_TRUE(log.hasError("Bad css data: not a fade"));
    ASSERT_TRUE(list->setFade(0, "20 20"));
    ASSERT_TRUE(list->setFade(1, "20 linear-gradient(to top, #000000FF, #00000000)"));
    drawn();
    EXPECT_EQ(list->fadeElement(0)->opacity(), 0.0f) << "nothing above the top";
    EXPECT_EQ(list->fadeElement(1)->opacity(), 1.0f);
    list->setScrollPosition({0.0f, 10.0f}, true);
    drawn();
    EXPECT_EQ(list->fadeElement(0)->opacity(), 0.5f);
    EXPECT_EQ(list->fadeElement(1)->y(), 280.0f);
    EXPECT_NE(list->fadeElement(1)->customBrush(), nullptr) << "the gradient";
    core::css::setValueParser(nullptr);
}

TEST_F(ViewItemsListTest, MarkupBuildsAListWithItsAttributes) {
    test::LogCapture log;
    UIBuilder::instance()->parser().buildFromText(
        root,
        "ViewItemsList(list) w=200; h=100; orientation=horizontal; measuring=accurate; animationAll=true;"
        " scrollDecrease=-1; fetchThreshold=-5; animationTimeAll=-1; {}");
    auto* list = dynamic_cast<ViewItemsList*>(root->findChild("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getAttribute("orientation"), "horizontal");
    EXPECT_EQ(list->getAttribute("measuring"), "accurate");
    EXPECT_EQ(list->getAttribute("animationAll"), "true");
    EXPECT_EQ(list->getAttribute("scrollDecrease"), "0");
    EXPECT_EQ(list->getAttribute("fetchThreshold"), "0");
    EXPECT_EQ(list->getAttribute("animationTimeChange"), "0");
    EXPECT_EQ(list->scroller()->mode(), ViewScroller::Horizontal);
    list->setAttribute("animationRemove", "false");
    EXPECT_EQ(list->getAttribute("animationAll"), "false");
    list->setAttribute("orientation", "diagonal");
    EXPECT_EQ(list->orientation(), ViewItemsList::Horizontal);
    EXPECT_TRUE(log.hasError("(ViewItemsList) Unknown orientation type: diagonal"));
    std::unique_ptr<UIElement> copy(list->clone());
    auto* cloned = dynamic_cast<ViewItemsList*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->measuring(), ViewItemsList::Accurate);
    EXPECT_EQ(cloned->orientation(), ViewItemsList::Horizontal);
    EXPECT_EQ(cloned->getAttribute("animationInsert"), "true") << "the view settings are copied";
}

} // namespace
} // namespace F2

#include "app/shell/ApplicationVoz.h"
#include "app/shell/ModelsDemoScreen.h"
#include "app/shell/RoleSortFilterProxy.h"
#include "app/shell/StartupSwitches.h"
#include "app/shell/testing/ScreenProgramFixture.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/treeview/ModelHeader.h"
#include "engine/ui/treeview/ViewItemsTree.h"
#include "engine/ui/views/UIViewManager.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

using Column = ModelsDemoScreen::TreeColumn;

// The models demo in the running program: built from its layout with the dark theme, opened on the view
// manager, drawn by the frame renderer into the window and driven by SDL events.
class ModelsDemoProgramTest : public test::ScreenProgramFixture<ModelsDemoScreen> {
protected:
    ModelsDemoScreen& openDemo() { return openScreen(std::make_unique<ModelsDemoScreen>(), 2, "black"); }

    // The window position of a point given in an element's own coordinates.
    static std::array<int, 2> at(UIElement* element, float x, float y) {
        const auto global = element->mapToGlobal({x, y});
        return {static_cast<int>(global.x), static_cast<int>(global.y)};
    }
    // A quick upward drag of `distance` pixels from the element's point, released while moving: a fling.
    void fling(UIElement* element, float x, float y, int distance) {
        const auto [px, py] = at(element, x, y);
        motion(px, py);
        button(px, py, true);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i)
            motion(px, py - distance * i / steps, SDL_BUTTON_LMASK);
        button(px, py - distance, false);
    }
    // Frames until `moving` answers false; false when it never does.
    template <class Moving> bool settle(Moving moving, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (!moving())
                return true;
            frames();
        }
        return false;
    }
    bool settleList(ViewItemsList* list) {
        return settle([list] { return list->scroller()->isMoving(); });
    }
    bool settleTree(ViewItemsTree* tree) {
        return settle([tree] {
            if (tree->scroller()->isMoving())
                return true;
            const auto& animations = tree->itemAnimations();
            return std::any_of(animations.begin(), animations.end(), [](const auto& a) { return !a.idle(); });
        });
    }
    // The middle of a tree cell in tree coordinates.
    static std::array<float, 2> cellMiddle(ViewItemsTree* tree, const ModelIndex& index) {
        const auto cell = tree->visualRect(index);
        return {cell.x0 - tree->viewport().left + tree->contentOrigin().x + cell.size().x / 2,
                cell.y0 - tree->viewport().top + tree->contentOrigin().y + cell.size().y / 2};
    }
    void clickAt(UIElement* element, float x, float y) {
        const auto [px, py] = at(element, x, y);
        click(px, py);
        frames(2);
    }
    // Clicks the header cell of a column and lets the tree rebuild.
    void clickHeader(ViewItemsTree* tree, int column) {
        const float x = tree->viewHeader().columnX(tree->viewHeader().visualColumn(column)) -
                        tree->viewHeader().scrollX() + tree->contentOrigin().x + 20.0f;
        frames(30); // not a double click of an earlier one
        clickAt(tree, x, tree->viewHeader().headerHeight() / 2.0f);
    }
    // The values under the sorted role of one column for the children of a proxy parent, in row order.
    static std::vector<double> columnValues(const ModelBase& model, int column, const ModelIndex& parent) {
        std::vector<double> out;
        for (int r = 0; r < model.rowCount(parent); ++r)
            out.push_back(model.index(r, column, parent).data("value").toDouble());
        return out;
    }

    // The row after `index` in a walk of the model that enters the parents the tree has expanded; invalid
    // after the last.
    static ModelIndex nextInWalk(ViewItemsTree* tree, const ModelIndex& index) {
        const ModelBase& m = *tree->model();
        if (tree->isExpanded(index) && m.rowCount(index) > 0)
            return m.index(0, 0, index);
        for (ModelIndex at = index; at.isValid(); at = at.parent()) {
            if (at.row() + 1 < m.rowCount(at.parent()))
                return m.index(at.row() + 1, 0, at.parent());
        }
        return ModelIndex();
    }
    // Empty when the shown rows are that walk from the model's first row; else the first that is not.
    static std::string rowsFollowTheModel(ViewItemsTree* tree) {
        ModelIndex expected = tree->model()->index(0, 0);
        for (const auto& row : tree->rows()) {
            if (!(row.index == expected))
                return "'" + row.index.data("display").toString() + "' shown for '" +
                       expected.data("display").toString() + "'";
            expected = nextInWalk(tree, expected);
        }
        return expected.isValid() ? "'" + expected.data("display").toString() + "' not shown" : "";
    }
};

TEST_F(ModelsDemoProgramTest, TheScreenSwitchOpensTheModelsDemoInPlaceOfTheFirstScreen) {
    auto application = runProgram("models");
    EXPECT_EQ(application->firstScreen(), nullptr);
    ASSERT_NE(application->modelsScreen(), nullptr);
    EXPECT_EQ(UIViewManager::instance().currentView(), application->modelsScreen());
    frames(2);
    ModelsDemoScreen& demo = *application->modelsScreen();
    EXPECT_EQ(demo.instruments()->rowCount(), ModelsDemoScreen::kInstrumentCount);
    EXPECT_EQ(demo.filtered()->rowCount(), ModelsDemoScreen::kInstrumentCount);
    EXPECT_FALSE(demo.list()->shownRows().empty());
    EXPECT_GT(demo.tree()->endVisibleRow(), 0);
    application.reset();
}

TEST_F(ModelsDemoProgramTest, TheModelsHoldUniqueInstrumentsSortedByPriceAndThreeLevelsOfMarkets) {
    ModelsDemoScreen& demo = openDemo();
    std::vector<std::string> names = demo.instruments()->textsForRole("name");
    ASSERT_EQ(names.size(), std::size_t(ModelsDemoScreen::kInstrumentCount));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "names are unique";

    const ModelBase& filtered = *demo.filtered();
    double last = 1e9;
    for (int r = 0; r < filtered.rowCount(); r += 997) {
        const double price = filtered.index(r, 0).data("price").toDouble();
        ASSERT_LE(price, last) << "row " << r;
        last = price;
    }

    const ModelBase& markets = *demo.sortedMarkets();
    ASSERT_EQ(markets.rowCount(), 3);
    EXPECT_EQ(markets.columnCount(), int(ModelsDemoScreen::TreeColumnCount));
    const ModelIndex exchange = markets.index(0, 0, markets.index(0, 0));
    EXPECT_EQ(markets.rowCount(markets.index(0, 0)), 4);
    EXPECT_EQ(markets.rowCount(exchange), 25);
    EXPECT_EQ(markets.rowCount(markets.index(0, 0, exchange)), 0);
}

// The columns are wider than the tree: a sideways drag moves them, while the name column stays at the left
// edge and the change column at the right.
TEST_F(ModelsDemoProgramTest, ASidewaysDragScrollsTheColumnsAndThePinnedOnesStay) {
    ModelsDemoScreen& demo = openDemo();
    ViewItemsTree* tree = demo.tree();
    ViewHeader& header = tree->viewHeader();
    const int name = header.visualColumn(Column::Name);
    const int change = header.visualColumn(Column::Change);
    const int last = header.visualColumn(Column::Last);
    ASSERT_GT(tree->contentSize().x, tree->getWidth());
    EXPECT_TRUE(header.isColumnPinned(change)) << "cut by the right edge";

    const auto [x, y] = at(tree, 400.0f, 40.0f);
    motion(x, y);
    button(x, y, true);
    drag({{x - 20, y}, {x - 40, y}, {x - 60, y}, {x - 80, y}, {x - 100, y}});
    frames(20); // held still: no fling
    button(x - 100, y, false);
    ASSERT_TRUE(settleTree(tree));
    const float scrolled = tree->viewport().left;
    EXPECT_GT(scrolled, 0.0f);
    EXPECT_TRUE(header.isColumnPinned(name));
    EXPECT_FLOAT_EQ(header.columnX(name), header.scrollX()) << "at the left edge of the view";
    EXPECT_FALSE(header.isColumnPinned(last));
    EXPECT_FLOAT_EQ(header.columnX(last), float(header.columnWidth(name))) << "the next column scrolled";
}

// The wheel starts every view moving, and it goes on moving after the wheel's frame; a mouse drag moves
// every view and its fling goes on past where the drag let go. Once the pools hold a screen's worth, further
// scrolling makes no element.
TEST_F(ModelsDemoProgramTest, TheWheelAndFlingsScrollEachViewKineticallyAndMakeNoElementOnceWarm) {
    ModelsDemoScreen& demo = openDemo();
    ViewItemsTree* tree = demo.tree();
    const ModelBase& markets = *demo.sortedMarkets();
    for (int r = 0; r < markets.rowCount(); ++r) {
        const ModelIndex region = markets.index(r, 0);
        tree->expandIndex(region, false);
        for (int e = 0; e < markets.rowCount(region); ++e)
            tree->expandIndex(markets.index(e, 0, region), false);
    }
    frames(2);
    ASSERT_EQ(tree->rows().size(), 3u + 12u + 300u);

    struct Scrolled {
        const char* name;
        UIElement* element;
        std::function<float()> position;
        std::function<bool()> settle;
        std::function<void(float)> place;
    };
    const std::vector<Scrolled> views = {
        {"list", demo.list(), [&] { return demo.list()->visibleRect().y0; },
         [&] { return settleList(demo.list()); },
         [&](float y) {
             demo.list()->setScrollPosition({0.0f, y}, true);
         }},
        {"filtered list", demo.filteredList(), [&] { return demo.filteredList()->visibleRect().y0; },
         [&] { return settleList(demo.filteredList()); },
         [&](float y) {
             demo.filteredList()->setScrollPosition({0.0f, y}, true);
         }},
        {"tree", tree, [&] { return tree->viewport().top; }, [&] { return settleTree(tree); },
         [&](float y) {
             tree->setViewport({0.0f, y}, true);
         }},
    };
    const auto scrollAll = [&] {
        for (const Scrolled& view : views) {
            SCOPED_TRACE(view.name);
            const auto [x, y] = at(view.element, 100.0f, view.element->getHeight() / 2.0f);
            // Far enough from both ends for a wheel step and a fling.
            view.place(1000.0f);
            frames();
            motion(x, y);
            const float before = view.position();
            wheel(x, y, -1.0f);
            const float wheeled = view.position();
            EXPECT_GE(wheeled, before);
            ASSERT_TRUE(view.settle());
            EXPECT_GT(view.position(), before + 10.0f) << "the wheel scrolled down";
            EXPECT_LT(view.position(), before + 2000.0f) << "by one step";
            EXPECT_GT(view.position(), wheeled) << "and the content went on moving after its frame";
            view.place(1000.0f);
            frames();
            const float dragged = view.position();
            fling(view.element, 100.0f, view.element->getHeight() - 20.0f, 120);
            const float released = view.position();
            EXPECT_GT(released, dragged) << "the drag moved the content";
            ASSERT_TRUE(view.settle()) << "the fling comes to rest";
            EXPECT_GT(view.position(), released + 20.0f) << "the content went on after the release";
        }
    };
    scrollAll();
    scrollAll();

    const std::uint64_t listMade = demo.list()->defaultFactory()->createdCount();
    const std::uint64_t filteredMade = demo.filteredList()->defaultFactory()->createdCount();
    const std::uint64_t cellsMade = tree->defaultFactory()->createdCount();
    const std::size_t rowElements = tree->rowElementCount();
    const std::size_t live = UIElement::liveCount();
    ASSERT_GT(listMade, 0u) << "the counters count";
    ASSERT_GT(cellsMade, 0u);
    for (int pass = 0; pass < 3; ++pass)
        scrollAll();
    EXPECT_EQ(demo.list()->defaultFactory()->createdCount(), listMade);
    EXPECT_EQ(demo.filteredList()->defaultFactory()->createdCount(), filteredMade);
    EXPECT_EQ(tree->defaultFactory()->createdCount(), cellsMade);
    EXPECT_EQ(tree->rowElementCount(), rowElements);
    EXPECT_EQ(UIElement::liveCount(), live) << "no element made or destroyed anywhere";
}

// A click on a header cell sorts every level of the tree by that column, highest first; a second click
// turns the order round. The header's marks follow.
TEST_F(ModelsDemoProgramTest, ClicksOnTheHeaderSortTheTreeByTheColumnBothWays) {
    ModelsDemoScreen& demo = openDemo();
    ViewItemsTree* tree = demo.tree();
    const ModelBase& markets = *demo.sortedMarkets();
    tree->expandIndex(markets.index(0, 0), false);
    tree->expandIndex(markets.index(0, 0, markets.index(0, 0)), false);
    frames(2);

    for (const int column : {int(Column::Volume), int(Column::Last)}) {
        SCOPED_TRACE(column);
        for (const ModelBase::SortOrder order : {ModelBase::Descending, ModelBase::Ascending}) {
            clickHeader(tree, column);
            EXPECT_EQ(tree->headerModel()->sortColumn(), column);
            EXPECT_EQ(tree->headerModel()->sortOrder(), order);
            const auto sorted = [&](std::vector<double> values) {
                return order == ModelBase::Ascending ? std::is_sorted(values.begin(), values.end())
                                                     : std::is_sorted(values.rbegin(), values.rend());
            };
            const ModelIndex region = markets.index(0, 0);
            const ModelIndex exchange = markets.index(0, 0, region);
            if (column == Column::Volume) {
                EXPECT_TRUE(sorted(columnValues(markets, column, ModelIndex()))) << "regions";
                EXPECT_TRUE(sorted(columnValues(markets, column, region))) << "exchanges";
            }
            EXPECT_TRUE(sorted(columnValues(markets, column, exchange))) << "instruments";
            EXPECT_EQ(rowsFollowTheModel(tree), "");
            EXPECT_EQ(tree->headerModel()
                          ->index(0, column)
                          .data(order == ModelBase::Ascending ? "sorting_asc_visible" : "sorting_dsc_visible")
                          .toString(),
                      "true");
        }
    }
}

// A click on a parent expands it with the staggered appearance of its children, which runs to its end;
// a second click collapses it.
TEST_F(ModelsDemoProgramTest, AClickExpandsARowWithItsAnimationAndASecondCollapsesIt) {
    ModelsDemoScreen& demo = openDemo();
    ViewItemsTree* tree = demo.tree();
    const ModelBase& markets = *demo.sortedMarkets();
    const ModelIndex region = markets.index(1, 0);
    ASSERT_EQ(tree->rows().size(), 3u);

    const auto [x, y] = cellMiddle(tree, region);
    clickAt(tree, x, y);
    ASSERT_TRUE(tree->isExpanded(region));
    ASSERT_EQ(tree->rows().size(), 3u + 4u);
    EXPECT_EQ(tree->rows()[2].index.data("display").toString(),
              markets.index(0, 0, region).data("display").toString());
    const auto& animations = tree->itemAnimations();
    EXPECT_TRUE(std::any_of(animations.begin(), animations.end(), [](const auto& a) { return !a.idle(); }))
        << "the children appear animated";
    ASSERT_TRUE(settleTree(tree)) << "the animation ends";
    for (const auto& animation : tree->itemAnimations())
        EXPECT_FLOAT_EQ(animation.opacity, 1.0f);

    // An exchange below it: the third level.
    const ModelIndex exchange = markets.index(2, 0, region);
    const auto [ex, ey] = cellMiddle(tree, exchange);
    frames(30);
    clickAt(tree, ex, ey);
    ASSERT_TRUE(tree->isExpanded(exchange));
    EXPECT_EQ(tree->rows().size(), 3u + 4u + 25u);
    ASSERT_TRUE(settleTree(tree));

    frames(30);
    clickAt(tree, x, y);
    EXPECT_FALSE(tree->isExpanded(region));
    EXPECT_EQ(tree->rows().size(), 3u);
}

// Typing into the box filters the sorted list by name, whatever the case; deleting a letter widens it.
TEST_F(ModelsDemoProgramTest, TypingInTheFilterBoxKeepsTheInstrumentsWhoseNameHoldsTheText) {
    ModelsDemoScreen& demo = openDemo();
    const auto expected = [](const std::string& part) {
        int count = 0;
        for (int row = 0; row < ModelsDemoScreen::kInstrumentCount; ++row)
            count += ModelsDemoScreen::instrument(row).name.find(part) != std::string::npos ? 1 : 0;
        return count;
    };
    UITextBox* box = demo.filterBox();
    clickAt(box, 20.0f, box->getHeight() / 2.0f);
    ASSERT_TRUE(box->hasFocus());
    text("q");
    text("Z");
    frames(2);
    EXPECT_EQ(demo.filtered()->filterText(), "qz");
    const ModelBase& filtered = *demo.filtered();
    ASSERT_EQ(filtered.rowCount(), expected("QZ"));
    ASSERT_GT(filtered.rowCount(), 0);
    double last = 1e9;
    for (int r = 0; r < filtered.rowCount(); ++r) {
        const ModelIndex index = filtered.index(r, 0);
        EXPECT_NE(index.data("name").toString().find("QZ"), std::string::npos) << "row " << r;
        EXPECT_LE(index.data("price").toDouble(), last) << "still sorted, row " << r;
        last = index.data("price").toDouble();
    }
    const std::vector<int> shown = demo.filteredList()->shownRows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(demo.filteredList()->elementOfRow(shown.front())->text().substr(0, 4),
              filtered.index(shown.front(), 0).data("name").toString());

    tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    frames(2);
    EXPECT_EQ(filtered.rowCount(), expected("Q"));
    EXPECT_EQ(demo.instruments()->rowCount(), ModelsDemoScreen::kInstrumentCount) << "the source keeps all";
}

// The three views as the program draws them: both lists, the filter box and the tree with one region and
// one exchange expanded, sorted by volume.
TEST_F(ModelsDemoProgramTest, TheScreenMatchesItsReference) {
    ModelsDemoScreen& demo = openDemo();
    ViewItemsTree* tree = demo.tree();
    const ModelBase& markets = *demo.sortedMarkets();
    clickHeader(tree, Column::Volume);
    tree->expandIndex(markets.index(0, 0), false);
    tree->expandIndex(markets.index(0, 0, markets.index(0, 0)), false);
    frames(4);
    ASSERT_TRUE(settleTree(tree));
    EXPECT_TRUE(matchesReference("models_demo.png", 0.0005));
}

} // namespace
} // namespace F2

#include "engine/ui/treeview/ViewItemsTree.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/models/ModelSortFilterProxy.h"
#include "engine/ui/models/testing/ModelTester.h"
#include "engine/ui/models/testing/RandomModelRun.h"
#include "engine/ui/treeview/ModelHeader.h"
#include "engine/ui/treeview/testing/TreeFixture.h"
#include "engine/ui/widgets/UIScrollBar.h"

#include <gtest/gtest.h>
#include <random>

namespace F2 {
namespace {

using renderer::canvastest::GlCanvasFixture;

class ViewItemsTreeTest : public test::TreeFixture {
protected:
    void runRandomChanges(bool throughProxy);
    std::shared_ptr<test::HeaderTreeModel> threeLevels(int top = 3, int middle = 2, int leaves = 2,
                                                       int columns = 3) {
        auto made = std::make_shared<test::HeaderTreeModel>();
        made->fillThreeLevels(top, middle, leaves, columns);
        for (int c = 0; c < columns; ++c)
            made->setHeader(c, "display", ModelValue(std::string("C") + std::to_string(c)));
        return made;
    }
};

TEST_F(ViewItemsTreeTest, ExpandAndCollapseShowThreeLevelsAndTheAppearanceRunsToItsEnd) {
    auto model = threeLevels();
    bind(model);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"r0.0", "r1.0", "r2.0"}));
    std::vector<std::string> events;
    auto e = tree->expanded.connect(
        [&](const ModelIndex& i) { events.push_back("+" + i.data("display").toString()); });
    auto c = tree->collapsed.connect(
        [&](const ModelIndex& i) { events.push_back("-" + i.data("display").toString()); });

    // Expanding through column 2 stores and reports the column-0 sibling.
    tree->expand(model->index(0, 2));
    EXPECT_TRUE(tree->isExpanded(model->index(0, 1)));
    frame();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"r0.0", "r0/0.0", "r0/1.0", "r1.0", "r2.0"}));
    EXPECT_EQ(tree->rows()[1].depth, 1);
    const auto& states = tree->itemAnimations();
    ASSERT_EQ(states.size(), 5u);
    EXPECT_FALSE(states[1].idle());
    EXPECT_EQ(states[2].start - states[1].start, 20'000'000);
    EXPECT_TRUE(states[3].idle());
    EXPECT_LT(tree->rows()[2].element->opacity() + 1.0f, 2.0f + 1e-3f);

    tree->expand(model->index(0, 0, model->index(0, 0)));
    frame();
    EXPECT_EQ(shownRows(), expectedRows());
    EXPECT_EQ(shownRows().size(), 7u);
    EXPECT_EQ(tree->rows()[2].depth, 2);
    frames(40);
    for (const auto& state : tree->itemAnimations())
        EXPECT_TRUE(state.idle());
    for (int r = tree->firstVisibleRow(); r < tree->endVisibleRow(); ++r) {
        EXPECT_EQ(tree->rows()[r].element->angle(), 0.0f);
        EXPECT_EQ(tree->rows()[r].element->opacity(), 1.0f);
    }

    tree->collapse(model->index(0, 0));
    frame();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"r0.0", "r1.0", "r2.0"}));
    // The grandchild's expansion is kept while its parent is collapsed.
    tree->expand(model->index(0, 0));
    frame();
    EXPECT_EQ(shownRows().size(), 7u);
    // A leaf has nothing to expand.
    tree->expand(model->index(0, 0, model->index(0, 0, model->index(0, 0))));
    EXPECT_EQ(events, (std::vector<std::string>{"+r0.0", "+r0/0.0", "-r0.0", "+r0.0"}));

    // Removing an expanded row reports it collapsed before it goes.
    model->removeRows(0, 1);
    EXPECT_EQ(events.back(), "-r0.0");
    frame();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"r1.0", "r2.0"}));
}

TEST_F(ViewItemsTreeTest, TheViewHoldsItsModelAndRebindingTheSameModelChangesNothing) {
    auto model = threeLevels();
    std::weak_ptr<ModelBase> watch = model;
    bind(model);
    tree->expand(model->index(1, 0));
    frame();
    tree->setModel(model);
    frame();
    EXPECT_EQ(shownRows().size(), 5u);
    model.reset();
    EXPECT_FALSE(watch.expired()) << "the view keeps its model alive";
    frame();
    tree->setModel(nullptr);
    frames(2);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(tree->rows().empty());
    EXPECT_TRUE(tree->headerRow().cells.empty());
    EXPECT_EQ(tree->firstVisibleRow(), -1);
}

TEST_F(ViewItemsTreeTest, ExpansionWithAnimationsOffStartsNothing) {
    auto model = threeLevels();
    bind(model);
    ViewItemsTree::setUIAnimationsEnabled(false);
    tree->expand(model->index(1, 0));
    frame();
    ViewItemsTree::setUIAnimationsEnabled(true);
    for (const auto& state : tree->itemAnimations())
        EXPECT_TRUE(state.idle());
    tree->expand(model->index(2, 0));
    frame();
    // onDeactivated stops every running animation.
    UIElement::notifyDeactivated(root);
    for (const auto& state : tree->itemAnimations())
        EXPECT_TRUE(state.idle());
}

// Random inserts, removals, moves, data changes, resets and expansions: after every frame the shown rows
// are the model's rows in depth-first order under the expanded parents, and the model and the header model
// stay well-formed.
TEST_F(ViewItemsTreeTest, ShownRowsFollowRandomChangesOfTheModel) {
    for (const bool throughProxy : {false, true}) {
        SCOPED_TRACE(throughProxy ? "bound to a sorting proxy" : "bound to the model");
        runRandomChanges(throughProxy);
    }
}

void ViewItemsTreeTest::runRandomChanges(bool throughProxy) {
    auto model = threeLevels(4, 2, 2, 2);
    std::shared_ptr<ModelBase> shown = model;
    if (throughProxy) {
        auto proxy = std::make_shared<ModelSortFilterProxy>(model);
        proxy->setDynamicSortFilter(true);
        proxy->sort(0, ModelBase::Descending);
        shown = proxy;
    }
    bind(shown);
    ModelTester modelTester(shown);
    ModelTester headerTester(tree->headerModel());
    std::mt19937 random(7);
    auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto anyParent = [&]() {
        ModelIndex parent;
        for (int depth = pick(3); depth > 0; --depth) {
            const int n = model->rowCount(parent);
            if (n == 0)
                break;
            parent = model->index(pick(n), 0, parent);
        }
        return parent;
    };
    int label = 100;
    for (int step = 0; step < 300; ++step) {
        const ModelIndex parent = anyParent();
        const int n = model->rowCount(parent);
        const int op = pick(7);
        switch (op) {
        case 0:
            model->addRows(parent, 1 + pick(3), 2, "n" + std::to_string(label++) + "-");
            break;
        case 1:
            if (n > 0)
                model->removeRows(pick(n), 1, parent);
            break;
        case 2:
            if (n > 1)
                model->moveRows(parent, pick(n), 1, parent, pick(n + 1));
            break;
        case 3: {
            const ModelIndex other = anyParent();
            if (n > 0 && model->columnCount(other) == 2)
                model->moveRows(parent, pick(n), 1, other, pick(model->rowCount(other) + 1));
            break;
        }
        case 4:
            if (n > 0)
                model->setData(model->index(pick(n), 0, parent),
                               ModelValue(std::string("d") + std::to_string(step)), "display");
            break;
        case 5: {
            // The view's own indexes: the proxy's when it shows one.
            const int shownRows = shown->rowCount();
            if (shownRows > 0)
                tree->expand(shown->index(pick(shownRows), 0));
            const int last = static_cast<int>(tree->rows().size()) - 1;
            if (last >= 0)
                tree->expand(tree->rows()[pick(last + 1)].index);
            if (last >= 0 && pick(3) == 0)
                tree->collapse(tree->rows()[pick(last + 1)].index);
            break;
        }
        default:
            if (pick(10) == 0) {
                model->clear();
                model->fillThreeLevels(3, 2, 1, 2);
            }
            break;
        }
        frame();
        ASSERT_EQ(shownRows(), expectedRows()) << "step " << step << " change " << op;
        for (std::size_t r = 0; r < tree->rows().size(); ++r) {
            const auto& row = tree->rows()[r];
            ASSERT_EQ(row.parentRow < 0 ? ModelIndex() : tree->rows()[row.parentRow].index,
                      row.index.parent());
        }
    }
    modelTester.checkStructure();
    EXPECT_EQ(modelTester.errors(), std::vector<std::string>{});
    EXPECT_EQ(headerTester.errors(), std::vector<std::string>{});
}

// The model tester's random run drives a tree model while the view is bound to it: signals stay paired for
// the view's handlers too, and the view shows the model's rows at the end.
TEST_F(ViewItemsTreeTest, ViewBoundDuringARandomModelRunShowsTheModel) {
    for (const std::uint32_t seed : {3u, 11u}) {
        auto model = std::make_shared<ModelItemsTree>();
        tree->setModel(model);
        RandomModelRun run(model, {seed, 300, 2, 2});
        EXPECT_EQ(run.run(), "") << "seed " << seed;
        for (int r = 0; r < model->rowCount(); ++r)
            tree->expand(model->index(r, 0));
        frame();
        EXPECT_EQ(shownRows(), expectedRows()) << "seed " << seed;
    }
}

TEST_F(ViewItemsTreeTest, HeaderClicksSortThroughASortFilterProxy) {
    auto source = threeLevels(3, 1, 0, 3);
    auto proxy = std::make_shared<ModelSortFilterProxy>(source);
    tree->setAttribute("sortingEnabled", "true");
    bind(proxy);
    ASSERT_NE(tree->headerRow().element, nullptr);
    ASSERT_EQ(tree->headerRow().cells.size(), 3u);
    EXPECT_EQ(tree->headerRow().cells[1].element->findChild("label")->text(), "C1");
    std::vector<std::pair<int, int>> sorts;
    std::vector<int> clicks;
    auto s = tree->sortChanged.connect([&](int column, ModelBase::SortOrder o) {
        sorts.push_back({column, o});
    });
    auto h = tree->headerClicked.connect([&](int column) { clicks.push_back(column); });

    const float x = tree->viewHeader().columnX(1) + 10.0f;
    test::pointerPress(x, 10.0f);
    test::pointerRelease(x, 10.0f);
    frame();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"r2.0", "r1.0", "r0.0"}));
    EXPECT_EQ(tree->headerModel()->index(0, 1).data("sorting_dsc_visible").toString(), "true");
    test::pointerPress(x, 10.0f);
    test::pointerRelease(x, 10.0f);
    frame();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"r0.0", "r1.0", "r2.0"}));
    EXPECT_EQ(sorts, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));

    // With sorting off a click only reports the column.
    tree->setAttribute("sortingEnabled", "!true");
    test::pointerPress(x, 10.0f);
    test::pointerRelease(x, 10.0f);
    EXPECT_EQ(clicks, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(sorts.size(), 2u);
}

TEST_F(ViewItemsTreeTest, UnknownHeaderTemplateIsLoggedAndTheDefaultCellShown) {
    test::LogCapture log;
    auto model = threeLevels(2, 0, 0, 2);
    model->setHeader(1, "template", ModelValue(static_cast<const char*>("no_such_template")));
    bind(model);
    EXPECT_TRUE(log.hasError("Failed to get header factory with template 'no_such_template'."));
    ASSERT_EQ(tree->headerRow().cells.size(), 2u);
    EXPECT_NE(tree->headerRow().cells[1].element, nullptr);
    // Without "display" or "template" header data there is no header row.
    auto plain = std::make_shared<test::HeaderTreeModel>();
    plain->addRows(ModelIndex(), 2, 2, "p");
    tree->setModel(plain);
    frame();
    EXPECT_TRUE(tree->headerRow().cells.empty());
}

// Columns 0 (fixed left) to 5, 120 wide each, in a 400-wide view: scrolled sideways, the pinned column
// stays at the left edge and the scrolled column under it is clipped away, in the header and the rows.
TEST_F(ViewItemsTreeTest, PinnedColumnsStayAtTheLeftWhileScrollingSideways) {
    auto model = threeLevels(20, 0, 0, 6);
    for (int c = 0; c < 6; ++c)
        model->setHeader(c, "header_column_width", ModelValue(120));
    model->setHeader(0, "header_column_fixed_", ModelValue(static_cast<const char*>("left")));
    tree->setDefaultFactory(std::make_shared<test::ColumnSwatchFactory>());
    bind(model);
    EXPECT_EQ(tree->contentSize().x, 720.0f);
    const float rowY = 20.0f + 30.0f;
    auto before = frame();
    EXPECT_TRUE(near(GlCanvasFixture::pixel(before, 20, static_cast<int>(rowY)),
                     test::ColumnSwatchFactory::kColours[0]));
    EXPECT_TRUE(near(GlCanvasFixture::pixel(before, 130, static_cast<int>(rowY)),
                     test::ColumnSwatchFactory::kColours[1]));

    tree->setViewport({200.0f, 0.0f}, true);
    frame();
    const auto after = frame();
    EXPECT_EQ(tree->viewport().left, 200.0f);
    EXPECT_TRUE(tree->viewHeader().isColumnPinned(0));
    // The pinned column contains the viewport's left edge: the shown columns start with it.
    EXPECT_EQ(tree->firstVisibleColumn(), 0);
    // Column 1 spans -80..40 on screen: under the pinned column it is not drawn.
    EXPECT_TRUE(near(GlCanvasFixture::pixel(after, 20, static_cast<int>(rowY)),
                     test::ColumnSwatchFactory::kColours[0]));
    EXPECT_TRUE(near(GlCanvasFixture::pixel(after, 130, static_cast<int>(rowY)),
                     test::ColumnSwatchFactory::kColours[2]));
    // The header cell of the pinned column stays at x 0.
    EXPECT_EQ(tree->headerRow().cells[0].element->getGlobalRect(false).left, 0.0f);
    // Hit tests follow: x 20 is column 0, x 130 column 2.
    EXPECT_EQ(tree->headerColumnAt(20.0f), 0);
    EXPECT_EQ(tree->headerColumnAt(130.0f), 2);

    // Dragged back to the left by the pointer, the content scrolls kinetically and column 0 stays put.
    env.advance(1000);
    test::pointerPress(150.0f, rowY + 24.0f);
    frame();
    for (float x = 170.0f; x <= 290.0f; x += 20.0f) {
        test::pointerDrag(x, rowY + 24.0f);
        frame();
    }
    test::pointerRelease(290.0f, rowY + 24.0f);
    frames(10);
    EXPECT_LT(tree->viewport().left, 100.0f);
    const int row = tree->firstVisibleRow();
    EXPECT_EQ(tree->rows()[row].cells[0].element->getGlobalRect(false).left, 0.0f);
}

// Content taller and wider than the rows area shows both scroll bars, built from their templates and styled
// by the theme, over the rows at the right and bottom edges.
TEST_F(ViewItemsTreeTest, ContentLargerThanTheRowsAreaDrawsBothScrollBars) {
    auto model = threeLevels(20, 0, 0, 6);
    for (int c = 0; c < 6; ++c)
        model->setHeader(c, "header_column_width", ModelValue(120));
    tree->setDefaultFactory(std::make_shared<test::ColumnSwatchFactory>());
    bind(model);
    frames(40); // the bars fade in
    EXPECT_EQ(tree->scroller()->mode(), ViewScroller::Both);
    const auto pixels = frame();
    const auto cell = [&](int x, int y, int column) {
        return near(GlCanvasFixture::pixel(pixels, x, y), test::ColumnSwatchFactory::kColours[column]);
    };
    // Each thumb covers the start of its bar, as long as the shown part is of the content; the track beyond
    // it stays hidden over the rows.
    EXPECT_FALSE(cell(396, 60, 3)) << "vertical thumb";
    EXPECT_TRUE(cell(396, 250, 3)) << "vertical track";
    EXPECT_TRUE(cell(380, 60, 3)) << "left of the vertical bar";
    EXPECT_FALSE(cell(60, 296, 0)) << "horizontal thumb";
    EXPECT_TRUE(cell(300, 296, 2)) << "horizontal track";
    EXPECT_TRUE(cell(60, 280, 0)) << "above the horizontal bar";
}

TEST_F(ViewItemsTreeTest, StretchedColumnsShareTheWidthAndColumnLinesDrawOnlyWithTheirOwnPen) {
    auto model = threeLevels(5, 0, 0, 3);
    for (int c = 0; c < 3; ++c) {
        model->setHeader(c, "header_column_overwrites_size_hint", ModelValue(true));
        model->setHeader(c, "header_column_weight", ModelValue(0.0f));
    }
    tree->setAttribute("rowSeparator", "pen(#FFFFFF, 1)");
    bind(model);
    EXPECT_EQ(tree->viewHeader().columnWidth(0), 133);
    EXPECT_EQ(tree->viewHeader().columnWidth(1), 133);
    EXPECT_EQ(tree->viewHeader().columnWidth(2), 134);
    auto lineAt = [&](const renderer::api::PixelData& p, int x) {
        return GlCanvasFixture::pixel(p, x, 20 + 30)[0] > 128 &&
               GlCanvasFixture::pixel(p, x, 20 + 30)[1] < 64;
    };
    const auto without = frame();
    EXPECT_FALSE(lineAt(without, 133));
    tree->setAttribute("columnSeparator", "pen(#FF0000, 1)");
    const auto with = frame();
    EXPECT_TRUE(lineAt(with, 133));
    EXPECT_TRUE(lineAt(with, 266));
    EXPECT_FALSE(lineAt(with, 60));
}

// Scrolling through 300 rows binds only the rows in view; after one pass every element comes from the
// pools, and the shown range follows the viewport.
TEST_F(ViewItemsTreeTest, ScrollingReusesRowAndCellElementsAndCreatesNoneInSteadyState) {
    auto model = threeLevels(300, 0, 0, 2);
    bind(model);
    frame();
    int rangeChanges = 0;
    auto keep = tree->visibleRowsChanged.connect([&](int, int) { ++rangeChanges; });
    auto pass = [&] {
        for (float top = 0.0f; top <= tree->contentSize().y; top += 37.0f) {
            tree->setViewport({0.0f, top}, true);
            frame();
            const float shownTop = tree->viewport().top;
            ASSERT_EQ(tree->firstVisibleRow(), static_cast<int>(shownTop) / 24);
            ASSERT_GE(tree->endVisibleRow() * 24, static_cast<int>(shownTop) + 280);
            ASSERT_LE(tree->endVisibleRow() - tree->firstVisibleRow(), 13);
            for (int r = 0; r < static_cast<int>(tree->rows().size()); ++r) {
                const bool shown = r >= tree->firstVisibleRow() && r < tree->endVisibleRow();
                ASSERT_EQ(tree->rows()[r].element != nullptr, shown) << "row " << r;
            }
        }
        for (float top = tree->contentSize().y; top >= 0.0f; top -= 53.0f) {
            tree->setViewport({0.0f, top}, true);
            frame();
        }
    };
    pass();
    const std::uint64_t created = tree->defaultFactory()->createdCount();
    const std::size_t rowElements = tree->rowElementCount();
    rangeChanges = 0;
    pass();
    EXPECT_EQ(tree->defaultFactory()->createdCount(), created);
    EXPECT_EQ(tree->rowElementCount(), rowElements);
    EXPECT_GT(rangeChanges, 100);
    // A move inside the same rows changes no range.
    tree->setViewport({0.0f, 1.0f}, true);
    frame();
    rangeChanges = 0;
    tree->setViewport({0.0f, 2.0f}, true);
    frame();
    tree->setViewport({0.0f, 3.0f}, true);
    frame();
    EXPECT_EQ(rangeChanges, 0);
}

TEST_F(ViewItemsTreeTest, WheelScrollsKineticallyAndScrollToBringsRowsIntoView) {
    auto model = threeLevels(100, 0, 0, 2);
    bind(model);
    test::pointerHover(100.0f, 100.0f);
    frame();
    InputState::instance().pushWheel(-3.0f);
    InputState::instance().processEvents();
    float last = 0.0f;
    int moving = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        if (tree->viewport().top > last)
            ++moving;
        last = tree->viewport().top;
    }
    EXPECT_GT(last, 24.0f);
    EXPECT_GT(moving, 2);
    EXPECT_EQ(tree->firstVisibleRow(), static_cast<int>(last) / 24);

    tree->scrollTo(model->index(80, 1), ViewItemsTree::End, true);
    frame();
    EXPECT_EQ(tree->viewport().bottom, 81.0f * 24.0f);
    // The row starting at the bottom edge counts as shown.
    EXPECT_EQ(tree->endVisibleRow(), 82);
    test::LogCapture log;
    tree->scrollTo(model->index(10, 0), 3, true);
    EXPECT_TRUE(log.hasError("Unhandled ScrollOffset 3"));
}

TEST_F(ViewItemsTreeTest, AttributesReadBack) {
    struct Case {
        const char* name;
        const char* value;
        const char* readBack;
    };
    const Case cases[] = {
        {"defaultRowHeight", "30", "30"},
        {"measuring", "accurate", "accurate"},
        {"measuring", "fast", "simplified"},
        {"selectionMode", "row", "row"},
        {"hoverMode", "Row", "cell"},
        {"hoverMode", "row", "row"},
        {"headerHeight", "abc", "0"},
        {"sortingEnabled", "ON", "true"},
        {"animated", "!1", "false"},
        {"separatorMargin", "1,2,3,4", "1,2,3,4"},
        {"rowSeparator", "pen(#FF0000, 2)", ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(tree->setAttribute(c.name, c.value)) << c.name;
        EXPECT_EQ(tree->getAttribute(c.name), c.readBack) << c.name << "=" << c.value;
    }
    EXPECT_EQ(tree->rowSeparator().style, renderer::canvas::Pen::Solid);
    EXPECT_EQ(tree->columnSeparator().style, renderer::canvas::Pen::NoStroke);
    // Names the tree does not know go to the element's table.
    EXPECT_TRUE(tree->setAttribute("name", "renamed"));
    EXPECT_EQ(tree->getAttribute("name"), "renamed");

    // A row's own values, as style sheets set them through "view_tree_row", override the tree's.
    UIBuilder::instance()->parser().buildFromText(
        root, "view_tree_row(row) rowSeparator=pen(#00FF00, 1); hoverBackgroundColor=#FF0000; "
              "separatorMargin=5,0,5,0; {}");
    auto* row = dynamic_cast<ViewItemsTree::UIRow*>(root->findChild("row"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->m_overrides[ViewItemsTree::UIRow::Separator]);
    EXPECT_TRUE(row->m_overrides[ViewItemsTree::UIRow::HoverColor]);
    EXPECT_TRUE(row->m_overrides[ViewItemsTree::UIRow::SeparatorMargin]);
    EXPECT_FALSE(row->m_overrides[ViewItemsTree::UIRow::SelectionColor]);
    EXPECT_EQ(row->getAttribute("separatorMargin"), "5,0,5,0");
    EXPECT_EQ(row->m_brushes[ViewItemsTree::HoverBackground].kind, renderer::canvas::Brush::Solid);
}

// Each case builds a tree from markup with its attributes and reads one back: the tree's own attributes,
// and those of the item views it shares (animations, fetching, the scroller's settings).
TEST_F(ViewItemsTreeTest, MarkupAttributesReadBackThroughTheBuilder) {
    struct Case {
        const char* attributes;
        const char* name;
        const char* readBack;
    };
    const Case cases[] = {
        {"", "selectionMode", "cell"},
        {"", "hoverMode", "cell"},
        {"", "animated", "true"},
        {"", "sortingEnabled", "false"},
        {"", "measuring", "simplified"},
        {"", "defaultRowHeight", "0"},
        {"", "separatorMargin", "0,0,0,0"},
        {"measuring=ACCURATE", "measuring", "simplified"},
        {"defaultRowHeight=31px", "defaultRowHeight", "31"},
        {"separatorMargin=4", "separatorMargin", "4,4,4,4"},
        {"hoverMargin=1,2", "hoverMargin", "1,2,1,2"},
        {"selectionMargin=1,2,3", "selectionMargin", "0,0,0,0"},
        {"expandedMargin=1,2,3,4", "expandedMargin", "1,2,3,4"},
        {"expandedBackgroundColor=#FF0000", "expandedBackgroundColor", ""},
        {"headerHeight=18", "headerHeight", "18"},
        {"sortingEnabled=1", "sortingEnabled", "true"},
        {"animated=false", "animated", "false"},
        {"fetchThreshold=5", "fetchThreshold", "5"},
        {"animationAll=true", "animationAll", "true"},
        {"animationAll=true; animationRemove=false", "animationAll", "false"},
        {"animationTimeChange=0.5", "animationTimeChange", "0.5"},
        {"scrollMaxStep=12", "scrollMaxStep", "12"},
        {"scrollDecrease=-1", "scrollDecrease", "0"},
    };
    int built = 0;
    for (const Case& c : cases) {
        const std::string name = "t" + std::to_string(built++);
        UIBuilder::instance()->parser().buildFromText(root, "ViewItemsTree(" + name + ") " + c.attributes +
                                                                (*c.attributes ? "; " : "") + "{}");
        auto* made = dynamic_cast<ViewItemsTree*>(root->findChild(name));
        ASSERT_NE(made, nullptr) << c.attributes;
        EXPECT_EQ(made->getAttribute(c.name), c.readBack) << c.attributes;
    }

    // A pen text that does not parse keeps the previous separator, for the tree and for a row.
    UIBuilder::instance()->parser().buildFromText(
        root, "ViewItemsTree(pens) rowSeparator=pen(#FF0000, 2); rowSeparator=nonsense; {}");
    auto* pens = dynamic_cast<ViewItemsTree*>(root->findChild("pens"));
    ASSERT_NE(pens, nullptr);
    EXPECT_EQ(pens->rowSeparator().width, 2.0f);
    EXPECT_EQ(pens->rowSeparator().style, renderer::canvas::Pen::Solid);
    UIBuilder::instance()->parser().buildFromText(root, "view_tree_row(plain) rowSeparator=nonsense; {}");
    auto* row = dynamic_cast<ViewItemsTree::UIRow*>(root->findChild("plain"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->m_overrides[ViewItemsTree::UIRow::Separator]);
    EXPECT_EQ(row->getAttribute("hoverBackgroundColor"), "");
}

} // namespace
} // namespace F2

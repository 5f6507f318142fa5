#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/treeview/ViewItemsTree.h"
#include "engine/ui/treeview/testing/TreeFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace F2 {
namespace {

using renderer::canvastest::GlCanvasFixture;

// Cells as high as 24 units per line of their "lines" data.
class LinesFactory : public ViewFactoryBase {
protected:
    UIElement* newElement() override { return new UIElement(); }
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override {
        element->setSize(request.cellSize.x,
                         24.0f * static_cast<float>(request.index.data("lines").toInt(1)));
    }
};

// A tree whose rows report more children to fetch: fetching adds two children once.
class FetchingModel : public test::HeaderTreeModel {
public:
    bool canFetchMore(const ModelIndex& parent) const override {
        return parent.isValid() && parent.column() == 0 && rowCount(parent) == 0 &&
               fetched.count(parent.row()) == 0;
    }
    void fetchMore(const ModelIndex& parent) override {
        fetched.insert(parent.row());
        addRows(parent, 2, 1, "f");
    }
    std::set<int> fetched;
};

class ViewItemsTreeRowsTest : public test::TreeFixture {
protected:
    std::shared_ptr<test::HeaderTreeModel> rows(int count, int columns = 2) {
        auto made = std::make_shared<test::HeaderTreeModel>();
        made->addRows(ModelIndex(), count, columns, "r");
        return made;
    }
    std::vector<int> tops(int count) const {
        std::vector<int> out;
        for (int r = 0; r < count; ++r)
            out.push_back(tree->rows()[r].top);
        return out;
    }
};

TEST_F(ViewItemsTreeRowsTest, SimplifiedMeasuringTakesTheFirstRowsHeightSizeHintsAndSeparatorWidth) {
    auto model = rows(6);
    model->setData(model->index(2, 0), ModelValue(vec2f{50.0f, 40.0f}), "size_hint");
    model->setData(model->index(3, 0), ModelValue(static_cast<const char*>("50x40")), "size_hint");
    tree->setAttribute("defaultRowHeight", "0");
    tree->setAttribute("rowSeparator", "pen(#FFFFFF, 2)");
    bind(model);
    EXPECT_EQ(tops(5), (std::vector<int>{0, 26, 52, 94, 120}));
    EXPECT_EQ(tree->rows()[2].height, 40);
    EXPECT_EQ(tree->rows()[3].height, 24) << "a size hint that is not a vec2 is ignored";
}

TEST_F(ViewItemsTreeRowsTest, AccurateMeasuringTakesTheTallestCellAndFollowsDataChanges) {
    auto model = rows(4);
    model->setData(model->index(1, 1), ModelValue(3), "lines");
    tree->setDefaultFactory(std::make_shared<LinesFactory>());
    tree->setAttribute("measuring", "accurate");
    bind(model);
    EXPECT_EQ(tops(4), (std::vector<int>{0, 24, 96, 120}));
    model->setData(model->index(1, 1), ModelValue(2), "lines");
    frame();
    frame();
    EXPECT_EQ(tops(4), (std::vector<int>{0, 24, 72, 96}));
}

TEST_F(ViewItemsTreeRowsTest, DataChangesOfShownRowsRebindInPlaceWithoutARebuild) {
    auto model = rows(20);
    bind(model);
    const std::uint64_t created = tree->defaultFactory()->createdCount();
    UIElement* before = tree->rows()[3].cells[1].element;
    model->setData(model->index(3, 1), ModelValue(std::string("changed")), "display");
    EXPECT_FALSE(tree->rowsRebuildPending());
    frame();
    EXPECT_EQ(tree->rows()[3].cells[1].element, before);
    EXPECT_EQ(before->text(), "changed");
    EXPECT_EQ(tree->defaultFactory()->createdCount(), created);
    // Rows not shown under a collapsed parent change nothing at all.
    model->addRows(model->index(5, 0), 2, 2, "c");
    frame();
    model->setData(model->index(0, 0, model->index(5, 0)), ModelValue(std::string("hidden")), "display");
    EXPECT_FALSE(tree->rowsRebuildPending());
}

TEST_F(ViewItemsTreeRowsTest, VisualRectMeasuresFarRowsOnDemand) {
    auto model = rows(400);
    bind(model);
    EXPECT_LT(tree->measuredRowCount(), 400);
    const renderer::canvas::RectF rect = tree->cellRect(model->index(350, 1));
    EXPECT_GE(tree->measuredRowCount(), 351);
    EXPECT_EQ(rect.top, 350.0f * 24.0f);
    EXPECT_EQ(rect.left, tree->viewHeader().columnX(1));
    EXPECT_TRUE(tree->cellRect(ModelIndex()).isEmpty());
}

TEST_F(ViewItemsTreeRowsTest, RowElementsAreNamedInOrderAndTheLastReleasedIsTakenFirst) {
    auto model = rows(3);
    model->addRows(model->index(0, 0), 4, 2, "c");
    bind(model);
    ASSERT_EQ(tree->rows()[0].element->name().str(), "UIRow_1");
    tree->expand(model->index(0, 0));
    frame();
    EXPECT_EQ(tree->rowElementCount(), 7u);
    tree->collapse(model->index(0, 0));
    frame();
    tree->expand(model->index(0, 0));
    frame();
    EXPECT_EQ(tree->rowElementCount(), 7u) << "released rows are reused";
    // The last shown child of a parent counts as its last child for the style sheets.
    const StyleRecord& last = tree->rows()[4].element->styleRecord();
    EXPECT_EQ(last.explicitPositionFromEnd, 0);
    EXPECT_EQ(last.explicitPosition, 3);
    EXPECT_EQ(last.styleParent, tree->rows()[0].element);
}

TEST_F(ViewItemsTreeRowsTest, ExpandingARowWithMoreToFetchFetchesItsChildren) {
    auto model = std::make_shared<FetchingModel>();
    model->addRows(ModelIndex(), 3, 1, "r");
    bind(model);
    EXPECT_TRUE(tree->rows()[1].hasChildren);
    tree->expand(model->index(1, 0));
    frame();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"r0.0", "r1.0", "f0.0", "f1.0", "r2.0"}));
}

TEST_F(ViewItemsTreeRowsTest, SelectionAndHoverBackgroundsDrawUnderTheRows) {
    auto model = rows(8, 3);
    tree->setAttribute("selectionBackgroundColor", "#00FF00");
    tree->setAttribute("selectionMode", "row");
    tree->setAttribute("hoverBackgroundColor", "#0000FF");
    bind(model);
    tree->selection()->select(model->index(1, 0));
    test::pointerHover(250.0f, 20.0f + 3.0f * 24.0f + 12.0f);
    const auto drawn = frame();
    const int y1 = 20 + 24 + 12;
    const int y3 = 20 + 3 * 24 + 12;
    EXPECT_TRUE(near(GlCanvasFixture::pixel(drawn, 5, y1), 0xFF00FF00u));
    EXPECT_TRUE(near(GlCanvasFixture::pixel(drawn, 395, y1), 0xFF00FF00u));
    // Cell hover: only the hovered cell's rectangle.
    EXPECT_TRUE(near(GlCanvasFixture::pixel(drawn, 250, y3), 0xFFFF0000u));
    EXPECT_FALSE(near(GlCanvasFixture::pixel(drawn, 50, y3), 0xFFFF0000u));
    EXPECT_FALSE(near(GlCanvasFixture::pixel(drawn, 50, 20 + 5 * 24 + 12), 0xFF00FF00u));
    // The selection marks the shown row and its cells for the style sheets.
    EXPECT_TRUE(tree->rows()[1].element->styleStateFlag(StyleRecord::Selected));
    EXPECT_TRUE(tree->rows()[1].cells[2].element->styleStateFlag(StyleRecord::Selected));
    EXPECT_FALSE(tree->rows()[2].element->styleStateFlag(StyleRecord::Selected));
}

TEST_F(ViewItemsTreeRowsTest, TopFadeFollowsTheScrollOffset) {
    auto model = rows(100);
    tree->setAttribute("topFade", "20");
    bind(model);
    UIElement* fade = tree->childList()[0];
    EXPECT_EQ(fade->opacity(), 0.0f);
    tree->setViewport({0.0f, 10.0f}, true);
    frame();
    EXPECT_TRUE(fade->isVisible());
    EXPECT_FLOAT_EQ(fade->opacity(), 0.5f);
    // Content no taller than the view: no fade.
    tree->setModel(rows(2));
    frame();
    EXPECT_FALSE(fade->isVisible());
}

} // namespace
} // namespace F2

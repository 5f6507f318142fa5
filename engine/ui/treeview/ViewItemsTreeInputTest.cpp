#include "engine/json/JsonStringBuilder.h"
#include "engine/ui/models/ModelSortFilterProxy.h"
#include "engine/ui/treeview/ViewItemsTree.h"
#include "engine/ui/treeview/testing/TreeFixture.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

// Ten rows of three stretched columns (133, 133, 134 wide) under a 20-high header; rows are 24 high.
class ViewItemsTreeInputTest : public test::TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        if (IsSkipped())
            return;
        model = std::make_shared<test::HeaderTreeModel>();
        model->addRows(ModelIndex(), 30, 3, "r");
        for (int c = 0; c < 3; ++c)
            model->setHeader(c, "display", ModelValue(std::string("C") + std::to_string(c)));
        bind(model);
    }
    static float rowY(int row) { return 20.0f + 24.0f * static_cast<float>(row) + 12.0f; }
    const ViewItemsTree::CellEntry& cell(int row, int shown) const { return tree->rows()[row].cells[shown]; }
    bool hovered(const UIElement* element) const {
        return element && element->styleStateFlag(StyleRecord::Hovered);
    }

    std::shared_ptr<test::HeaderTreeModel> model;
};

TEST_F(ViewItemsTreeInputTest, HoverMarksFollowThePointerInCellAndRowModes) {
    std::vector<ModelIndex> changes;
    auto keep = tree->hoveredChanged.connect([&](const ModelIndex& i) { changes.push_back(i); });
    test::pointerHover(150.0f, rowY(2));
    frame();
    EXPECT_EQ(tree->hoveredIndex(), model->index(2, 1));
    EXPECT_TRUE(hovered(cell(2, 1).element));
    EXPECT_FALSE(hovered(cell(2, 0).element));
    EXPECT_FALSE(hovered(tree->rows()[2].element)) << "cell mode leaves the row unmarked";

    tree->setAttribute("hoverMode", "row");
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(hovered(cell(2, c).element)) << c;
    EXPECT_TRUE(hovered(tree->rows()[2].element));
    // Another cell of the same row keeps the whole row marked.
    test::pointerHover(10.0f, rowY(2));
    frame();
    EXPECT_EQ(tree->hoveredIndex(), model->index(2, 0));
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(hovered(cell(2, c).element)) << c;
    EXPECT_TRUE(hovered(tree->rows()[2].element));

    // Over the header the rows lose the hover and the header cell under the pointer takes it.
    test::pointerHover(300.0f, 10.0f);
    frame();
    EXPECT_FALSE(tree->hoveredIndex().isValid());
    EXPECT_FALSE(hovered(tree->rows()[2].element));
    EXPECT_TRUE(hovered(tree->headerRow().cells[2].element));
    EXPECT_FALSE(hovered(tree->headerRow().cells[0].element));
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(ViewItemsTreeInputTest, ClickReportsThePressedIndexAndADragScrollsWithoutAClick) {
    std::vector<ModelIndex> clicks;
    auto keep = tree->clicked.connect([&](const ModelIndex& i) { clicks.push_back(i); });
    test::pointerHover(150.0f, rowY(3));
    frame();
    test::pointerPress(150.0f, rowY(3));
    EXPECT_EQ(tree->pressedIndex(), model->index(3, 1));
    test::pointerRelease(150.0f, rowY(3));
    frame();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], model->index(3, 1));
    EXPECT_FALSE(tree->pressedIndex().isValid());

    env.advance(1000);
    test::pointerPress(150.0f, 250.0f);
    frame();
    for (float y = 240.0f; y >= 120.0f; y -= 20.0f) {
        test::pointerDrag(150.0f, y);
        frame();
    }
    test::pointerRelease(150.0f, 120.0f);
    frames(5);
    EXPECT_GT(tree->viewport().top, 100.0f);
    EXPECT_EQ(clicks.size(), 1u) << "a drag is not a click";
    EXPECT_FALSE(tree->pressedIndex().isValid());
}

TEST_F(ViewItemsTreeInputTest, EditorOpensOverTheCellTakesThePointerFirstAndCommitsIntoTheModel) {
    ASSERT_TRUE(tree->openEditor(model->index(1, 1)));
    frame();
    UIElement* editor = tree->editorElement();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "r1.1");
    const renderer::canvas::RectF at = editor->getGlobalRect(false);
    EXPECT_EQ(at.left, 133.0f);
    EXPECT_EQ(at.top, 20.0f + 24.0f);
    // The editor keeps its row bound while it scrolls out of view.
    tree->setViewport({0.0f, 200.0f}, true);
    frame();
    EXPECT_EQ(tree->firstVisibleRow(), 1);
    EXPECT_NE(tree->rows()[1].element, nullptr);
    tree->setViewport({0.0f, 0.0f}, true);
    frame();

    // A press on the editor is the editor's: it goes to no cell.
    EXPECT_TRUE(tree->dispatchPointer({at.left + 5.0f, at.top + 5.0f}, PointerPress));
    EXPECT_FALSE(tree->dispatchPointer({5.0f, rowY(4)}, PointerPress));
    EXPECT_EQ(tree->hoveredIndex(), model->index(4, 0));
    tree->dispatchPointer({5.0f, rowY(4)}, PointerRelease);
    editor->setText(UString::fromUtf8("edited"));
    tree->closeEditor(true);
    frame();
    EXPECT_EQ(tree->editorElement(), nullptr);
    EXPECT_EQ(model->index(1, 1).data("display").toString(), "edited");
    EXPECT_EQ(cell(1, 1).element->text(), "edited");

    // A rebuild of the rows closes the editor without writing.
    ASSERT_TRUE(tree->openEditor(model->index(2, 0)));
    tree->editorElement()->setText(UString::fromUtf8("dropped"));
    model->addRows(ModelIndex(), 1, 3, "n");
    frame();
    EXPECT_EQ(tree->editorElement(), nullptr);
    EXPECT_EQ(model->index(2, 0).data("display").toString(), "r2.0");
}

// A sorting proxy re-makes its indexes when it sorts again; the pointer arriving before the next frame's
// rebuild must not reach the rows' old indexes.
TEST_F(ViewItemsTreeInputTest, PointerBeforeTheRebuildAfterAProxySortTouchesNoOldIndex) {
    auto source = std::make_shared<test::HeaderTreeModel>();
    source->fillThreeLevels(6, 2, 0, 3);
    auto proxy = std::make_shared<ModelSortFilterProxy>(source);
    proxy->setDynamicSortFilter(true);
    proxy->sort(1, ModelBase::Ascending);
    bind(proxy);
    tree->expand(proxy->index(2, 0));
    frame();
    source->setData(source->index(0, 1), ModelValue(std::string("zzz")), "display");
    test::pointerHover(150.0f, rowY(3));
    EXPECT_FALSE(tree->hoveredIndex().isValid());
    frame();
    test::pointerHover(150.0f, rowY(3));
    EXPECT_EQ(tree->hoveredIndex(), tree->rows()[3].index.sibling(tree->rows()[3].index.row(), 1));
}

TEST_F(ViewItemsTreeInputTest, ShownRowsAreListedAsChildrenAndInTheJson) {
    const auto& children = tree->children();
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.front(), tree->headerRow().element);
    EXPECT_EQ(children[1]->name().str(), tree->rows()[0].element->name().str());
    EXPECT_EQ(tree->visibleItems().size(), static_cast<std::size_t>(3 * tree->endVisibleRow()));
    json::JsonStringBuilder builder;
    builder.beginObject();
    tree->writeJson(builder);
    builder.endObject();
    EXPECT_NE(builder.text().find("\"rows\":["), std::string::npos);
    EXPECT_NE(builder.text().find("UIRow_"), std::string::npos);
}

} // namespace
} // namespace F2

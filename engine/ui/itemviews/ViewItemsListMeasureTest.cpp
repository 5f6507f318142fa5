#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/itemviews/testing/ItemViewFixture.h"
#include "engine/ui/models/ModelItemsList.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

// Rows whose "height" values are the given ones.
std::shared_ptr<ModelItemsList> rowsOfHeights(const std::vector<float>& heights) {
    auto model = std::make_shared<ModelItemsList>();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < heights.size(); ++i)
        texts.push_back("r" + std::to_string(i));
    model->setTexts(texts, "display");
    for (std::size_t i = 0; i < heights.size(); ++i)
        model->setData(model->index(static_cast<int>(i), 0), ModelValue(heights[i]), "height");
    return model;
}

using ListMeasureTest = test::ItemViewFixture;

TEST_F(ListMeasureTest, AccurateRowsTakeTheHeightOfTheirElements) {
    std::vector<float> heights;
    for (int i = 0; i < 400; ++i)
        heights.push_back(10.0f + static_cast<float>(i % 5) * 10.0f);
    auto model = rowsOfHeights(heights);
    ViewItemsList* list = makeList(model);
    list->setMeasuring(ViewItemsList::Accurate);
    drawn();
    float top = 0.0f;
    for (int row = 0; row < 6; ++row) {
        const ItemRect box = list->itemRect(model->index(row, 0));
        EXPECT_EQ(box.y0, top) << "row " << row;
        EXPECT_EQ(box.extent(1), heights[static_cast<std::size_t>(row)]) << "row " << row;
        top += heights[static_cast<std::size_t>(row)];
    }
    // A row far below the measured ones is measured with every row before it.
    const ItemRect far = list->itemRect(model->index(350, 0));
    EXPECT_EQ(far.y0, 70 * 150.0f) << "each five rows are 150 high";
    EXPECT_EQ(far.extent(1), 10.0f);
    // The content grows as rows are measured ahead, about a hundred a frame.
    list->setMeasuring(ViewItemsList::Simplified);
    list->setMeasuring(ViewItemsList::Accurate);
    drawn();
    const float firstFrame = list->contentSize().y;
    drawn();
    drawn();
    drawn();
    drawn();
    EXPECT_GT(list->contentSize().y, firstFrame);
    EXPECT_EQ(list->contentSize().y, 80 * 150.0f) << "all 400 rows measured";
    list->setScrollPosition({0.0f, 100000.0f}, true);
    drawn();
    EXPECT_EQ(list->lastVisibleRow(), 399);
    EXPECT_EQ(shownAgree(list, *model), "");
}

TEST_F(ListMeasureTest, ARowThatGrowsPushesTheRowsBelowItDown) {
    auto model = rowsOfHeights({20.0f, 20.0f, 20.0f, 20.0f});
    ViewItemsList* list = makeList(model);
    list->setMeasuring(ViewItemsList::Accurate);
    drawn();
    UIElement* second = list->elementOfRow(1);
    ASSERT_NE(second, nullptr);
    second->setHeight(20.005f);
    drawn();
    EXPECT_EQ(list->itemRect(model->index(2, 0)).y0, 40.0f) << "a change below 0.01 is ignored";
    second->setHeight(50.0f);
    drawn();
    EXPECT_EQ(list->itemRect(model->index(1, 0)).extent(1), 50.0f);
    EXPECT_EQ(list->itemRect(model->index(2, 0)).y0, 70.0f);
    EXPECT_EQ(list->contentSize().y, 110.0f);
}

TEST_F(ListMeasureTest, SimplifiedRowsUseOneTemplateAndTheirSizeHints) {
    auto model = rowsOfHeights(std::vector<float>(50, 20.0f));
    model->setData(model->index(3, 0), ModelValue(vec2f{200.0f, 45.0f}), "size_hint");
    model->setData(model->index(5, 0), ModelValue(std::string("big")), "size_hint");
    ViewItemsList* list = makeList(model);
    drawn();
    EXPECT_EQ(list->itemRect(model->index(3, 0)).extent(1), 45.0f);
    EXPECT_EQ(list->itemRect(model->index(4, 0)).y0, 3 * 20.0f + 45.0f);
    EXPECT_EQ(list->itemRect(model->index(5, 0)).extent(1), 20.0f) << "a hint of another type counts as none";
    EXPECT_EQ(list->rowAt(3 * 20.0f + 44.0f), 3);
    EXPECT_EQ(list->rowAt(3 * 20.0f + 46.0f), 4);
    EXPECT_EQ(list->contentSize().y, 49 * 20.0f + 45.0f);
    drawn();
    EXPECT_EQ(shownAgree(list, *model), "") << "rows are hinted as they come into view: a frame later";
}

TEST_F(ListMeasureTest, EveryRowHintedNeedsNoTemplate) {
    auto model = rowsOfHeights({0.0f, 0.0f, 0.0f});
    for (int row = 0; row < 3; ++row)
        model->setData(model->index(row, 0),
                       ModelValue(vec2f{200.0f, 30.0f + 10.0f * static_cast<float>(row)}), "size_hint");
    ViewItemsList* list = makeList(model);
    drawn();
    EXPECT_EQ(list->itemRect(model->index(2, 0)).y0, 30.0f + 40.0f);
    EXPECT_EQ(list->itemRect(model->index(2, 0)).extent(1), 50.0f);
    EXPECT_EQ(list->lastVisibleRow(), 2);
}

TEST_F(ListMeasureTest, TheLastRowCarriesNoSeparator) {
    auto model = rowsOfHeights({20.0f, 20.0f, 20.0f});
    ViewItemsList* list = makeList(model);
    auto* line = new test::RowCell();
    line->setSize(200.0f, 2.0f);
    list->setSeparator(1, line);
    drawn();
    EXPECT_EQ(list->itemRect(model->index(0, 0)).extent(1), 22.0f);
    EXPECT_EQ(list->itemRect(model->index(2, 0)).extent(1), 20.0f);
    EXPECT_EQ(list->contentSize().y, 64.0f);
    list->setSeparator(1, nullptr);
    delete line;
}

} // namespace
} // namespace F2

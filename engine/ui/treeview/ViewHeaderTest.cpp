#include "engine/ui/treeview/ViewHeader.h"

#include "engine/ui/models/testing/ModelTester.h"
#include "engine/ui/treeview/ModelHeader.h"
#include "engine/ui/treeview/testing/TreeModels.h"

#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

class HeaderOwner : public ViewHeader::Owner {
public:
    std::shared_ptr<ModelBase> headerModelSource() const override { return model; }
    std::optional<float> measureItemWidth(const ModelIndex& index, float width, float) override {
        ++measured;
        if (measuredWidth <= 0.0f)
            return std::nullopt;
        return measuredWidth;
    }
    std::shared_ptr<test::HeaderTreeModel> model = std::make_shared<test::HeaderTreeModel>();
    float measuredWidth = 0.0f;
    int measured = 0;
};

class ViewHeaderTest : public ::testing::Test {
protected:
    void columns(int count) {
        owner.model->addRows(ModelIndex(), 1, count, "r");
        header.setRoot(ModelIndex());
        for (int c = 0; c < count; ++c)
            owner.model->setHeader(c, "header_column_overwrites_size_hint", ModelValue(true));
    }
    std::vector<int> widths() {
        std::vector<int> out;
        for (int v = 0; v < header.columnCount(); ++v)
            out.push_back(header.columnWidth(v));
        return out;
    }

    HeaderOwner owner;
    ViewHeader header{owner, ModelIndex()};
};

TEST_F(ViewHeaderTest, StretchedColumnsShareTheViewportWidthByWeight) {
    struct Case {
        std::vector<float> weights;
        std::vector<int> minWidths;
        int viewport;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1, 1, 2}, {0, 0, 0}, 401, {100, 100, 201}},
        // roundf(150.5) twice gives 302: the last stretched column gives the extra pixel back.
        {{1, 1}, {0, 0}, 301, {151, 150}},
        // A share below the minimum takes the minimum and leaves the weight sum.
        {{1, 1, 1}, {0, 200, 0}, 300, {50, 200, 50}},
        // Weights summing to 0 share the width equally.
        {{0, 0, 0}, {0, 0, 0}, 300, {100, 100, 100}},
        {{0, 0}, {0, 0}, 301, {151, 150}},
    };
    for (const Case& c : cases) {
        HeaderOwner o;
        ViewHeader h(o, ModelIndex());
        const int n = static_cast<int>(c.weights.size());
        o.model->addRows(ModelIndex(), 1, n, "r");
        h.setRoot(ModelIndex());
        for (int i = 0; i < n; ++i) {
            o.model->setHeader(i, "header_column_overwrites_size_hint", ModelValue(true));
            o.model->setHeader(i, "header_column_weight", ModelValue(c.weights[i]));
            o.model->setHeader(i, "header_min_column_width", ModelValue(c.minWidths[i]));
        }
        h.setViewportWidth(c.viewport);
        std::vector<int> got;
        for (int v = 0; v < h.columnCount(); ++v)
            got.push_back(h.columnWidth(v));
        EXPECT_EQ(got, c.expected) << "viewport " << c.viewport;
        EXPECT_EQ(h.totalWidth(), c.viewport);
        EXPECT_EQ(o.measured, 0);
    }
}

TEST_F(ViewHeaderTest, FixedAndMeasuredWidthsComeFirstAndHiddenColumnsTakeNone) {
    owner.model->addRows(ModelIndex(), 1, 4, "r");
    header.setRoot(ModelIndex());
    owner.model->setHeader(0, "header_column_width", ModelValue(80));
    owner.model->setHeader(2, "header_column_visibility", ModelValue(false));
    owner.model->setHeader(3, "header_column_overwrites_size_hint", ModelValue(true));
    owner.measuredWidth = 70.0f;
    header.setViewportWidth(400);
    EXPECT_EQ(header.columnCount(), 3);
    EXPECT_EQ(widths(), (std::vector<int>{80, 70, 250}));
    EXPECT_EQ(owner.measured, 1);
    EXPECT_EQ(header.logicalColumn(2), 3);
    EXPECT_EQ(header.visualColumn(3), 2);
    EXPECT_EQ(header.visualColumn(2), -1);
    EXPECT_EQ(header.columnX(2), 150.0f);
}

TEST_F(ViewHeaderTest, PinnedColumnsStayAtTheirEdgeWhileScrolling) {
    columns(5);
    for (int c = 0; c < 5; ++c)
        owner.model->setHeader(c, "header_column_width", ModelValue(100));
    owner.model->setHeader(0, "header_column_fixed_", ModelValue(static_cast<const char*>("left")));
    owner.model->setHeader(4, "header_column_fixed_", ModelValue(ViewHeader::right));
    header.setViewportWidth(250);
    EXPECT_EQ(header.totalWidth(), 500);
    // At offset 0 the right-fixed last column is cut off by the view: it sticks to the right edge.
    EXPECT_FALSE(header.isColumnPinned(0));
    EXPECT_TRUE(header.isColumnPinned(4));
    EXPECT_EQ(header.rightPinnedWidth(), 100);
    EXPECT_EQ(header.columnX(4), 150.0f);
    header.setScrollX(120.0f);
    EXPECT_TRUE(header.isColumnPinned(0));
    EXPECT_EQ(header.leftPinnedWidth(), 100);
    EXPECT_EQ(header.columnX(0), 120.0f);
    EXPECT_EQ(header.columnX(1), 100.0f);
    EXPECT_EQ(header.columnX(4), 270.0f);
    header.setScrollX(250.0f);
    EXPECT_FALSE(header.isColumnPinned(4));
    EXPECT_EQ(header.rightPinnedWidth(), 0);
    EXPECT_EQ(header.columnX(4), 400.0f);
}

TEST_F(ViewHeaderTest, FixedPositionTextsAndUnknownTexts) {
    columns(2);
    owner.model->setHeader(0, "header_column_fixed_", ModelValue(static_cast<const char*>("both")));
    owner.model->setHeader(0, "header_column_fixed_", ModelValue(static_cast<const char*>("middle")));
    header.setViewportWidth(100);
    ASSERT_NE(header.column(0), nullptr);
    EXPECT_EQ(header.column(0)->fixedPosition, ViewHeader::both);
}

TEST_F(ViewHeaderTest, NoColumnsKeepsTheLastWidthsAndEmitsNothing) {
    columns(2);
    header.setViewportWidth(200);
    EXPECT_EQ(header.totalWidth(), 200);
    int layouts = 0;
    auto keep = header.layoutChanged.connect([&] { ++layouts; });
    owner.model->clear();
    header.setViewportWidth(300);
    EXPECT_EQ(header.columnCount(), 0);
    EXPECT_EQ(header.totalWidth(), 200);
    EXPECT_EQ(layouts, 0);
}

TEST(ModelHeaderTest, SortingMarksFollowClicksAndUnsortableColumnsRefuse) {
    auto source = std::make_shared<test::HeaderTreeModel>();
    source->addRows(ModelIndex(), 3, 3, "r");
    source->setHeader(1, "display", ModelValue(static_cast<const char*>("Price")));
    source->setHeader(2, "header_column_sortable", ModelValue(false));
    auto header = std::make_shared<ModelHeader>(source);
    std::vector<std::pair<int, int>> sorts;
    auto keep = header->sortRequested.connect([&](int c, ModelBase::SortOrder o) {
        sorts.push_back({c, o});
    });
    auto mark = [&](int column, const char* role) { return header->index(0, column).data(role).toString(); };

    EXPECT_EQ(header->index(0, 1).data("display").toString(), "Price");
    header->sortByColumn(1);
    EXPECT_EQ(mark(1, "sorting_dsc_visible"), "true");
    EXPECT_EQ(mark(1, "sorting_asc_visible"), "false");
    header->sortByColumn(1);
    EXPECT_EQ(mark(1, "sorting_dsc_visible"), "false");
    EXPECT_EQ(mark(1, "sorting_asc_visible"), "true");
    EXPECT_EQ(mark(0, "sorting_asc_visible"), "false");
    header->setSort(2, ModelBase::Ascending);
    EXPECT_EQ(header->sortColumn(), 1);
    EXPECT_EQ(sorts, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
    EXPECT_FALSE(header->index(0, 3).isValid());
    EXPECT_FALSE(header->index(1, 0).isValid());
}

// The header model holds its source weakly: once the source is gone it answers as a model without columns.
TEST(ModelHeaderTest, AnswersEmptyOnceItsSourceIsGone) {
    auto source = std::make_shared<test::HeaderTreeModel>();
    source->addRows(ModelIndex(), 1, 2, "r");
    source->setHeader(0, "display", ModelValue(static_cast<const char*>("A")));
    auto header = std::make_shared<ModelHeader>(source);
    const ModelIndex first = header->index(0, 0);
    source.reset();
    EXPECT_EQ(header->columnCount(), 0);
    EXPECT_TRUE(header->data(first, "display").isEmpty());
    EXPECT_FALSE(header->index(0, 0).isValid());
    header->sortByColumn(0);
    EXPECT_EQ(header->sortColumn(), -1);
}

// The header model stays a well-formed model while its source's columns come and go.
TEST(ModelHeaderTest, ModelTesterFindsNoFaultWhileSourceColumnsChange) {
    auto source = std::make_shared<test::HeaderTreeModel>();
    source->addRows(ModelIndex(), 2, 2, "r");
    auto header = std::make_shared<ModelHeader>(source);
    ModelTester tester(header);
    ModelIndexPersistent second(header->index(0, 1));
    source->insertColumns(0, 2);
    EXPECT_EQ(second.column(), 3);
    source->setHeader(3, "display", ModelValue(static_cast<const char*>("x")));
    source->moveColumns(ModelIndex(), 3, 1, ModelIndex(), 0);
    EXPECT_EQ(second.column(), 0);
    source->removeColumns(0, 1);
    EXPECT_FALSE(second.isValid());
    header->sortByColumn(0);
    source->clear();
    tester.checkStructure();
    EXPECT_TRUE(tester.idle());
    EXPECT_EQ(tester.errors(), std::vector<std::string>{});
    EXPECT_GT(tester.signalCount(), 5);
}

} // namespace
} // namespace F2

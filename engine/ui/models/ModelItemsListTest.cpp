#include "engine/ui/models/ModelItemsList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

std::vector<std::string> texts(const ModelItemsList& model) {
    return model.textsForRole("display");
}

TEST(ModelItemsList, InsertRemoveAndMoveRefuseBadRangesAndKeepRowsInOrder) {
    ModelItemsList model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_FALSE(model.hasChildren());
    model.setTexts({"A", "B"}, "display");
    int notices = 0;
    auto keep = model.rowsAboutToBeInserted.connect([&](const ModelIndex&, int, int) { ++notices; });
    EXPECT_FALSE(model.insertRows(3, 1));
    EXPECT_EQ(notices, 0);
    ASSERT_TRUE(model.insertRows(2, 1));
    model.setData(model.index(2, 0), std::string("C"), "display");
    EXPECT_EQ(texts(model), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(model.removeRows(1, 5));
    EXPECT_EQ(model.rowCount(), 3);

    ASSERT_TRUE(model.moveRows(ModelIndex(), 0, 1, ModelIndex(), 3));
    EXPECT_EQ(texts(model), (std::vector<std::string>{"B", "C", "A"}));
    ASSERT_TRUE(model.moveRows(ModelIndex(), 2, 1, ModelIndex(), 0));
    EXPECT_EQ(texts(model), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(model.moveRows(ModelIndex(), 0, 1, ModelIndex(), 0));
    EXPECT_FALSE(model.moveRows(ModelIndex(), 0, 1, model.index(1, 0), 0));
}

TEST(ModelItemsList, IndexesPastTheLastRowNeitherReadNorWrite) {
    ModelItemsList model;
    model.setTexts({"A", "B", "C"}, "display");
    const ModelIndex last = model.index(2, 0);
    model.removeRows(1, 2);
    int changes = 0;
    auto keep = model.dataChanged.connect([&](const ModelIndex&, const ModelIndex&) { ++changes; });
    EXPECT_TRUE(model.data(last, "display").isEmpty());
    EXPECT_FALSE(model.setData(last, std::string("X"), "display"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(ModelItemsList, SortIsStableByTheSortRoleAndRemembersWhereRowsWent) {
    ModelItemsList model;
    model.setValues({ModelValue(3), ModelValue(), ModelValue(1), ModelValue(3)}, "display");
    model.setData(model.index(0, 0), std::string("first"), "name");
    model.setData(model.index(3, 0), std::string("second"), "name");
    model.setData(model.index(1, 0), ModelValue(), "display");
    const ModelIndexPersistent one(model.index(2, 0));
    int layouts = 0;
    auto keep = model.layoutChanged.connect([&](const ModelBase::Parents& parents) {
        EXPECT_TRUE(parents.empty());
        ++layouts;
    });
    model.sort(1, ModelBase::Ascending);
    EXPECT_EQ(layouts, 0);
    model.sort(0, ModelBase::Ascending);
    EXPECT_EQ(layouts, 1);
    EXPECT_TRUE(model.data(model.index(0, 0), "display").isEmpty());
    EXPECT_EQ(model.data(model.index(1, 0), "display").toInt(), 1);
    EXPECT_EQ(model.data(model.index(2, 0), "name").toString(), "first");
    EXPECT_EQ(model.data(model.index(3, 0), "name").toString(), "second");
    EXPECT_EQ(model.sortedRow(0, ModelIndex()), 2);
    EXPECT_EQ(one.row(), 1);
    EXPECT_EQ(one.data("display").toInt(), 1);
    EXPECT_EQ(model.sortedRow(4, ModelIndex()), -1);

    model.sort(0, ModelBase::Descending);
    EXPECT_EQ(model.data(model.index(0, 0), "name").toString(), "first");
    EXPECT_EQ(model.data(model.index(1, 0), "name").toString(), "second");
    EXPECT_EQ(model.data(model.index(2, 0), "display").toInt(), 1);
    EXPECT_TRUE(model.data(model.index(3, 0), "display").isEmpty());

    // Numbers sort before texts in both directions' mirror.
    model.setValues(
        {ModelValue(std::string("b")), ModelValue(10), ModelValue(std::string("a")), ModelValue(9)},
        "display");
    model.sort(0, ModelBase::Ascending);
    EXPECT_EQ(texts(model), (std::vector<std::string>{"9", "10", "a", "b"}));
}

TEST(ModelItemsList, SetDataAlwaysNotifiesAndTextsSkipRowsWithoutTheRole) {
    ModelItemsList model;
    model.insertRows(0, 3);
    int changes = 0;
    auto keep = model.dataChanged.connect([&](const ModelIndex&, const ModelIndex&) { ++changes; });
    model.setData(model.index(0, 0), 7, "display");
    model.setData(model.index(0, 0), 7, "display");
    model.setData(model.index(2, 0), std::string("x"), "display");
    EXPECT_EQ(changes, 2 + 1);
    EXPECT_EQ(texts(model), (std::vector<std::string>{"7", "x"}));
    EXPECT_EQ(model.valuesForRole("display").size(), 2u);
}

} // namespace
} // namespace F2

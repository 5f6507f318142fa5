#include "engine/ui/itemviews/ViewFactoryBase.h"
#include "engine/ui/itemviews/ViewFactoryDefault.h"
#include "engine/ui/itemviews/ViewProcessingBase.h"
#include "engine/ui/itemviews/testing/ItemViewFixture.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelItemsTree.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2 {
namespace {

// A factory whose template cannot be instantiated: it makes no element.
class BrokenFactory : public ViewFactoryBase {
public:
    int filled = 0;

protected:
    UIElement* newElement() override { return nullptr; }
    void fillElement(const ViewFactoryRequest&, UIElement*) override { ++filled; }
};

class Recorder : public ViewProcessingBase {
public:
    using ViewProcessingBase::ViewProcessingBase;
    std::vector<Cell> seen;

protected:
    void process(Cell cell, UIElement*) override { seen.push_back(cell); }
};

std::shared_ptr<ModelItemsList> texts(const std::vector<std::string>& rows) {
    auto model = std::make_shared<ModelItemsList>();
    model->setTexts(rows, "display");
    return model;
}

// A one-column tree of `rows` top-level rows, the one at `parentRow` with `children` rows of its own.
std::shared_ptr<ModelItemsTree> treeOf(int rows, int parentRow, int children) {
    auto tree = std::make_shared<ModelItemsTree>();
    tree->insertRows(0, rows);
    tree->insertColumns(0, 1);
    tree->insertRows(0, children, tree->index(parentRow, 0));
    tree->insertColumns(0, 1, tree->index(parentRow, 0));
    return tree;
}

using ViewFactoryTest = test::ItemViewFixture;

TEST_F(ViewFactoryTest, ReleasedElementsComeBackLastInFirstOutFilledForTheirNewIndex) {
    auto model = texts({"a", "b", "c"});
    auto factory = std::make_shared<test::RowFactory>();
    ViewFactoryRequest request;
    request.index = model->index(0, 0);
    UIElement* first = factory->createElement(request);
    request.index = model->index(1, 0);
    UIElement* second = factory->createElement(request);
    EXPECT_EQ(factory->inUseCount(), 2u);
    factory->releaseElement(first);
    factory->releaseElement(second);
    EXPECT_EQ(factory->pooledCount(), 2u);
    request.index = model->index(2, 0);
    EXPECT_EQ(factory->createElement(request), second);
    EXPECT_EQ(second->text(), "c");
    EXPECT_EQ(factory->createdCount(), 2u);
    factory->releaseElement(second);
}

TEST_F(ViewFactoryTest, AFactoryThatMakesNoElementAnswersNullAndChangesNothing) {
    auto model = texts({"a"});
    BrokenFactory factory;
    int announced = 0;
    auto keep = factory.elementCreated.connect([&](UIElement*, const ModelIndex&) { ++announced; });
    ViewFactoryRequest request;
    request.index = model->index(0, 0);
    EXPECT_EQ(factory.createElement(request), nullptr);
    EXPECT_EQ(factory.inUseCount(), 0u);
    EXPECT_EQ(factory.filled, 0);
    EXPECT_EQ(announced, 0);
}

TEST_F(ViewFactoryTest, AHandleGivesItsElementBackWhileTheFactoryLivesElseDeletesIt) {
    auto model = texts({"a"});
    auto factory = std::make_shared<test::RowFactory>();
    ViewFactoryRequest request;
    request.index = model->index(0, 0);
    UIElement* pooled = factory->createElement(request);
    ViewFactoryElementHandle handle(pooled, factory);
    handle.release();
    EXPECT_EQ(factory->pooledCount(), 1u);
    EXPECT_TRUE(UIElement::isLive(pooled));

    UIElement* orphan = factory->createElement(request);
    ASSERT_EQ(orphan, pooled);
    ViewFactoryElementHandle late(orphan, factory);
    factory.reset();
    late.release();
    EXPECT_FALSE(UIElement::isLive(orphan));
}

TEST_F(ViewFactoryTest, AutomationNamesCountNewElementsAndMarkTheDepth) {
    auto tree = treeOf(3, 1, 1);
    auto factory = std::make_shared<test::RowFactory>();
    ViewFactoryBase::setAutomationNaming(true);
    ViewFactoryRequest request;
    std::vector<UIElement*> made;
    for (int row = 0; row < 3; ++row) {
        request.index = tree->index(row, 0);
        made.push_back(factory->createElement(request));
    }
    request.index = tree->index(0, 0, tree->index(1, 0));
    made.push_back(factory->createElement(request));
    ViewFactoryBase::setAutomationNaming(false);
    EXPECT_EQ(made[0]->name().str(), "FactoryItem_0");
    EXPECT_EQ(made[2]->name().str(), "FactoryItem_2");
    EXPECT_EQ(made[3]->name().str(), "FactoryItem_3*");
    factory->releaseElement(made[0]);
    request.index = tree->index(2, 0);
    EXPECT_EQ(factory->createElement(request)->name().str(), "FactoryItem_0")
        << "a reused element keeps its name";
    for (UIElement* element : made)
        factory->releaseElement(element);
}

TEST_F(ViewFactoryTest, TheDefaultFactoryShowsTheTextAndTheDefaultClasses) {
    auto model = texts({"EUR/USD", "GBP/USD"});
    model->setData(model->index(1, 0), ModelValue(false), "enabled");
    ViewItemsList* list = makeList(model);
    list->setDefaultFactory(std::make_shared<ViewFactoryDefault>());
    ViewBase::ItemElement first = list->createItemElement(model->index(0, 0), {200.0f, 20.0f});
    ViewBase::ItemElement second = list->createItemElement(model->index(1, 0), {200.0f, 20.0f});
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first.element->text(), "EUR/USD");
    EXPECT_TRUE(first.element->hasStyleClass("defaultTextClass"));
    EXPECT_TRUE(second.element->hasStyleClass("defaultTextClassDisabled"));
    EXPECT_FALSE(second.element->isEnabled());
    EXPECT_EQ(first.element->owner(), list);
    list->releaseItemElement(first);
    list->releaseItemElement(second);
}

TEST_F(ViewFactoryTest, ATemplateNameTheBuilderDoesNotKnowFallsBackToTheDefaultFactory) {
    auto model = texts({"a", "b"});
    model->setData(model->index(0, 0), ModelValue(std::string("no_such_row_template")), "template");
    model->setData(model->index(1, 0), ModelValue(std::string()), "template");
    ViewItemsList* list = makeList(model);
    EXPECT_EQ(list->factoryFor(model->index(0, 0)), list->defaultFactory());
    EXPECT_EQ(list->factoryFor(model->index(1, 0)), list->defaultFactory());
    auto rowFactory = std::make_shared<test::RowFactory>();
    list->setRowFactory(1, rowFactory);
    EXPECT_EQ(list->factoryFor(model->index(1, 0)), rowFactory);
    list->setModel(nullptr);
    EXPECT_EQ(list->factoryFor(model->index(1, 0)), nullptr) << "no factory without a model";
}

TEST_F(ViewFactoryTest, AProcessingStepSeesOnlyItsRegion) {
    auto tree = treeOf(6, 0, 4);
    ASSERT_TRUE(tree->index(3, 0, tree->index(0, 0)).isValid());
    ViewItemsList* list = makeList(tree);
    auto step = std::make_shared<Recorder>(ViewProcessingBase::Cell{0, 2}, ViewProcessingBase::Cell{0, 4},
                                           ModelIndex());
    list->addProcessing(step);
    for (const ModelIndex& index :
         {tree->index(3, 0), tree->index(5, 0), tree->index(3, 0, tree->index(0, 0))}) {
        ViewBase::ItemElement made = list->createItemElement(index, {200.0f, 20.0f});
        list->releaseItemElement(made);
    }
    EXPECT_EQ(step->seen, (std::vector<ViewProcessingBase::Cell>{{0, 3}}));
}

} // namespace
} // namespace F2

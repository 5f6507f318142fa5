#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/itemviews/ItemViewTags.h"
#include "engine/ui/itemviews/ViewEditorTemplate.h"
#include "engine/ui/itemviews/ViewFactoryDefault.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/styles/testing/StylePackContext.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

// Layout templates of a pack of their own, found by name as the program finds its templates.
class ViewTemplateTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        registerItemViews();
        model->setTexts({"a", "b", "c"}, "display");
        list = new ViewItemsList();
        list->setSize(200.0f, 100.0f);
        root->appendChild(list);
        list->setModel(model);
    }

    ui::styles::testing::StylePackContext pack{{
        {"layouts/templates/itemviews_test_row.vui", "panel(row) h=24; { panel(label) {} }"},
        {"layouts/templates/itemviews_test_editor.vui", "panel(pEditorFrame) w=50; h=20; {}"},
    }};
    std::shared_ptr<ModelItemsList> model = std::make_shared<ModelItemsList>();
    ViewItemsList* list = nullptr;
};

TEST_F(ViewTemplateTest, AModelNamedTemplateGetsOneTemplateFactoryMadeOnceAndReused) {
    model->setData(model->index(0, 0), ModelValue(std::string("itemviews_test_row")), "template");
    model->setData(model->index(1, 0), ModelValue(std::string("itemviews_test_row")), "template");
    const auto first = list->factoryFor(model->index(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, list->defaultFactory());
    EXPECT_EQ(first->name(), "itemviews_test_row");
    EXPECT_EQ(list->factoryFor(model->index(1, 0)), first);
    EXPECT_EQ(list->factoryFor(model->index(2, 0)), list->defaultFactory());

    ViewBase::ItemElement made = list->createItemElement(model->index(0, 0), {200.0f, 24.0f});
    ASSERT_TRUE(made);
    EXPECT_EQ(made.element->name().str(), "row");
    EXPECT_NE(made.element->findChild("label"), nullptr);
    list->releaseItemElement(made);

    auto named = std::make_shared<ViewFactoryTemplate>("itemviews_test_row");
    named->setItemName("tradeRow");
    list->registerFactory(named);
    EXPECT_EQ(list->factoryFor(model->index(0, 0)), named) << "a registered factory of that name wins";
    ViewBase::ItemElement renamed = list->createItemElement(model->index(0, 0), {200.0f, 24.0f});
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed.element->name().str(), "tradeRow");
    list->releaseItemElement(renamed);
}

// Writes the row's text into the editor's frame and back.
class FrameEditor : public ViewEditorTemplate {
public:
    FrameEditor()
        : ViewEditorTemplate("itemviews_test_editor") {}
    bool accept = true;

protected:
    bool fillEditor(const ModelIndex& index, UIElement* editor, UIElement*) override {
        editor->findChild("pEditorFrame")->setText(UString::fromUtf8(index.data("display").toString()));
        return true;
    }
    bool commit(const ModelIndex& index, UIElement* editor) override {
        if (!accept)
            return false;
        auto* edited = const_cast<ModelBase*>(index.model());
        return edited->setData(index, ModelValue(editor->findChild("pEditorFrame")->text() + "!"), "display");
    }
};

TEST_F(ViewTemplateTest, ATemplateEditorIsBuiltFilledAndCommitted) {
    auto editor = std::make_shared<FrameEditor>();
    bool finished = false;
    auto keep = editor->finished.connect([&](bool) { finished = true; });
    ASSERT_TRUE(list->openEditor(model->index(1, 0), nullptr, editor));
    UIElement* element = list->editorElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->owner(), list);
    EXPECT_EQ(element->parent(), list) << "shown above the list's rows";
    EXPECT_EQ(element->findChild("pEditorFrame")->text(), "b");
    editor->accept = false;
    EXPECT_FALSE(list->closeEditor());
    EXPECT_FALSE(finished);
    editor->accept = true;
    EXPECT_TRUE(list->closeEditor());
    EXPECT_TRUE(finished);
    EXPECT_TRUE(element->dead()) << "deleted at the next deferred deletion";
    EXPECT_EQ(list->editorElement(), nullptr);
    EXPECT_EQ(model->index(1, 0).data("display").toString(), "b!");
    frame();
    EXPECT_TRUE(list->openEditor(model->index(2, 0), nullptr, std::make_shared<FrameEditor>()))
        << "a new editor opens after the last one closed";
}

} // namespace
} // namespace F2

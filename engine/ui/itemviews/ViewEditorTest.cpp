#include "engine/renderer/MVTouchState.h"
#include "engine/text/UString.h"
#include "engine/ui/itemviews/ViewEditorTemplate.h"
#include "engine/ui/itemviews/testing/ItemViewFixture.h"
#include "engine/ui/models/ModelItemsList.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

// Edits a row's text in a plain element; commits it back to the model unless told to refuse.
class TextEditor : public ViewEditorBase {
public:
    UIElement* createEditor(const ModelIndex& index, UIElement* view, UIElement* anchor) override {
        if (!index.isValid())
            return nullptr;
        auto* element = new EditorBaseElement(view, anchor);
        element->setSize(80.0f, 20.0f);
        element->setText(UString::fromUtf8(index.data("display").toString()));
        view->appendChild(element);
        return element;
    }
    bool close(const ModelIndex& index, UIElement* editorElement, bool flag) override {
        if (refuse)
            return false;
        auto* model = const_cast<ModelBase*>(index.model());
        model->setData(index, ModelValue(editorElement->text()), "display");
        editorElement->deleteLater();
        finished(flag);
        return true;
    }
    bool refuse = false;
};

class ViewEditorTest : public test::ItemViewFixture {
protected:
    // A press at a window point, as the touch state reports it to its listeners.
    void pressAt(float x, float y) {
        for (const auto& [id, listener] : std::unordered_map(MVTouchState::instance()->m_downListeners))
            listener(x, y);
    }
    std::shared_ptr<ModelItemsList> model = std::make_shared<ModelItemsList>();
};

TEST_F(ViewEditorTest, AnEditorOpensOverItsRowFollowsItAndCommitsWhenPressedOutside) {
    model->setTexts(
        {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r"},
        "display");
    ViewItemsList* list = makeList(model);
    drawn();
    auto editor = std::make_shared<TextEditor>();
    ASSERT_TRUE(list->openEditor(model->index(2, 0), list->elementOfRow(2), editor));
    UIElement* element = list->editorElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(), "c");
    drawn();
    EXPECT_EQ(element->y(), 40.0f) << "over row 2";
    list->setScrollPosition({0.0f, 15.0f}, true);
    drawn();
    drawn();
    EXPECT_EQ(element->y(), 25.0f) << "the editor follows its row while the list scrolls";

    pressAt(element->getGlobalX() + 5.0f, element->getGlobalY() + 5.0f);
    EXPECT_EQ(list->editorElement(), element) << "a press inside keeps it open";
    element->setText(UString::fromUtf8("edited"));
    editor->refuse = true;
    pressAt(150.0f, 250.0f);
    EXPECT_EQ(list->editorElement(), element) << "a refused commit keeps it open";
    EXPECT_FALSE(list->openEditor(model->index(3, 0), list->elementOfRow(3), std::make_shared<TextEditor>()))
        << "nor can another open while it stays";
    editor->refuse = false;
    pressAt(150.0f, 250.0f);
    EXPECT_EQ(list->editorElement(), nullptr);
    EXPECT_EQ(model->index(2, 0).data("display").toString(), "edited");
    drawn();
    EXPECT_EQ(list->elementOfRow(2)->text(), "edited");
    EXPECT_TRUE(list->openEditor(model->index(3, 0), list->elementOfRow(3), std::make_shared<TextEditor>()));
    EXPECT_FALSE(list->openEditor(ModelIndex(), nullptr, std::make_shared<TextEditor>()));
    auto other = std::make_shared<ModelItemsList>();
    other->setTexts({"x"}, "display");
    EXPECT_FALSE(list->openEditor(other->index(0, 0), nullptr, std::make_shared<TextEditor>()))
        << "an index of another model";
}

TEST_F(ViewEditorTest, ATemplateEditorWhoseTemplateCannotBeBuiltLeavesNothingBehind) {
    model->setTexts({"a"}, "display");
    ViewItemsList* list = makeList(model);
    const std::size_t live = UIElement::liveCount();
    auto editor = std::make_shared<ViewEditorTemplate>("no_such_editor_template");
    EXPECT_EQ(editor->createEditor(model->index(0, 0), list, nullptr), nullptr);
    EXPECT_EQ(editor->createEditor(ModelIndex(), list, nullptr), nullptr);
    EXPECT_FALSE(list->openEditor(model->index(0, 0), nullptr, editor));
    EXPECT_EQ(UIElement::liveCount(), live);
}

} // namespace
} // namespace F2

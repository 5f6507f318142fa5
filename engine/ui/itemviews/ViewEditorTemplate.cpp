#include "engine/ui/itemviews/ViewEditorTemplate.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/models/ModelIndex.h"
#include "engine/ui/themes/ThemeManager.h"

namespace F2 {

EditorBaseElement::EditorBaseElement(UIElement* view, UIElement* anchor)
    : m_view(view ? view->ref() : ElementRef())
    , m_anchor(anchor ? anchor->ref() : ElementRef()) {}

void EditorBaseElement::onUpdate() {
    UIElement* anchor = m_anchor.get();
    UIElement* view = m_view.get();
    if (!anchor || !view)
        return;
    const auto anchorRect = anchor->getGlobalRect(false);
    const auto viewRect = view->getGlobalRect(false);
    const Margins margins = getMargins();
    setPosition(anchorRect.left - viewRect.left + margins.left, anchorRect.top - viewRect.top + margins.top);
}

ViewEditorTemplate::ViewEditorTemplate(std::string templateName)
    : m_templateName(std::move(templateName)) {}

UIElement* ViewEditorTemplate::createEditor(const ModelIndex& index, UIElement* view, UIElement* anchor) {
    if (!index.isValid())
        return nullptr;
    auto* element = new EditorBaseElement(view, anchor);
    element->setOwner(view);
    // A template with no root attributes builds all the same; the root's attributes apply when it has some.
    VUIParser& parser = UIBuilder::instance()->parser();
    if (!parser.buildFromTemplate(element, m_templateName, false)) {
        delete element;
        return nullptr;
    }
    parser.applyTemplateRootStyle(element, m_templateName);
    if (!fillEditor(index, element, anchor)) {
        delete element;
        return nullptr;
    }
    ThemeManager::instance()->applyStyle(element);
    return element;
}

bool ViewEditorTemplate::close(const ModelIndex& index, UIElement* editorElement, bool flag) {
    if (!commit(index, editorElement))
        return false;
    if (editorElement)
        editorElement->deleteLater();
    finished(flag);
    return true;
}

} // namespace F2

#pragma once

#include "engine/ui/element/UIElement.h"
#include "engine/ui/itemviews/ViewEditorBase.h"

#include <string>

namespace F2 {

// The element of a template editor: it stays over the item element it edits while the view scrolls.
class EditorBaseElement : public UIElement {
public:
    EditorBaseElement(UIElement* view, UIElement* anchor);

    UIElement* view() const { return m_view.get(); }
    UIElement* anchor() const { return m_anchor.get(); }
    void onUpdate() override;

private:
    ElementRef m_view;
    ElementRef m_anchor;
};

// An editor whose element is built from a named layout template; derived editors fill it from the item and
// commit it back.
class ViewEditorTemplate : public ViewEditorBase {
public:
    explicit ViewEditorTemplate(std::string templateName);

    const std::string& templateName() const { return m_templateName; }

    // Null for an invalid index, a template that cannot be built or a refused fill; nothing is left behind.
    UIElement* createEditor(const ModelIndex& index, UIElement* view, UIElement* anchor) override;
    // Commits; when the commit is taken the element goes (later) and `finished` fires.
    bool close(const ModelIndex& index, UIElement* editorElement, bool flag) override;

protected:
    virtual bool fillEditor(const ModelIndex& index, UIElement* editorElement, UIElement* anchor) {
        return true;
    }
    virtual bool commit(const ModelIndex& index, UIElement* editorElement) { return true; }

private:
    std::string m_templateName;
};

} // namespace F2

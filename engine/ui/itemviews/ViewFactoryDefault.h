#pragma once

#include "engine/ui/itemviews/ItemRoleBinding.h"
#include "engine/ui/itemviews/ViewFactoryBase.h"

namespace F2 {

// Whether the requesting view's selection holds the requested index.
bool isSelectedInView(const ViewFactoryRequest& request);
// Style options carrying the requested item's selected and alternate row and column state.
ItemStyleOptions itemStateOptions(const ViewFactoryRequest& request);

// The factory every view uses unless told otherwise: a plain button that fills its cell and shows the
// item's text, styled "defaultTextClass" (or "defaultTextClassDisabled") unless the model styles it.
class ViewFactoryDefault : public ViewFactoryBase {
protected:
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override;
    UIElement* newElement() override;
};

// Builds each item from a named layout template; its name is the template's.
class ViewFactoryTemplate : public ViewFactoryBase {
public:
    explicit ViewFactoryTemplate(std::string templateName);

    const std::string& name() const override { return m_templateName; }
    // Every element made afterwards gets this name (when not empty).
    void setItemName(const std::string& name) { m_itemName = name; }

protected:
    void fillElement(const ViewFactoryRequest& request, UIElement* element) override;
    UIElement* newElement() override;

private:
    std::string m_templateName;
    std::string m_itemName;
};

} // namespace F2

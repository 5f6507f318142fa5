#pragma once

#include "engine/ui/element/UIElement.h"

#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;

// An element whose parts come from a layout template (markup "template"); the base of most widgets.
class UIControl : public UIElement {
public:
    UIControl();
    ~UIControl() override;

    const std::string& templateName() const { return m_templateName; }
    void setTemplateName(std::string name) { m_templateName = std::move(name); }

    // The element's properties and the template name.
    using UIElement::copyPropertiesFrom;
    void copyPropertiesFrom(UIControl& other);
    // A new plain control with this one's properties.
    UIElement* clone() override;

    // Builds the parts from the template; a plain control has none. The layout reader calls it once on
    // every control made by a registered factory, before the control's markup children.
    virtual void buildParts() {}
    // Drops every child (parts and markup children alike), then builds the parts again.
    virtual void rebuildParts();
    // Re-creates item children from the control's data; only controls with items override it.
    virtual void refreshContent() {}

    // Builds the control's template into it (its root style first), handing the element named `partName`
    // to `part`; false, with nothing built, when no builder is installed or it does not know the template.
    // The builder layer installs itself, so that controls of this floor can build their parts.
    using TemplatePartBuilder = bool (*)(UIControl& control, const char* partName, UIElement*& part);
    static void setTemplatePartBuilder(TemplatePartBuilder builder);
    bool buildTemplateWithPart(const char* partName, UIElement*& part);

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

    // The control's attributes ("template"), falling back to the element's; made on first use.
    static AttributeRegistry& attributeTable();
    // The control's class record (its base is the element's) and attribute table; once per process.
    static void registerAttributes();
    // Fallbacks for the tables of classes derived from the control.
    static bool setAttributeFallback(std::string_view name, UIElement* element, std::string_view value);
    static std::string getAttributeFallback(std::string_view name, UIElement* element);

private:
    std::string m_templateName;
};

} // namespace F2

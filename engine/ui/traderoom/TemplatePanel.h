#pragma once

#include "engine/ui/widgets/UIControl.h"

namespace F2 {

class AttributeRegistry;

// A markup element that shows a layout template by name (markup "template_panel", attribute "template"):
// writing the name rebuilds the content at once, even when the name did not change. The content is styled
// with the tree the panel belongs to. Main thread only.
class TemplatePanel : public UIControl {
public:
    static constexpr const char* kTag = "template_panel";

    TemplatePanel();
    ~TemplatePanel() override;
    static void registerClass();
    static AttributeRegistry& attributeTable();

    // Drops the children and builds the template under the panel (its root style on the panel itself).
    void buildParts() override;

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
};

} // namespace F2

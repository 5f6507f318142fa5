#include "engine/ui/controls/ControlParts.h"

#include "engine/ui/builder/UILayout.h"

namespace F2 {

bool buildControlParts(UIControl& control, UILayout& layout) {
    UIBuilder* builder = UIBuilder::instance();
    const std::string name = control.templateName();
    if (name.empty() || !builder->hasTemplate(name))
        return false;
    builder->applyTemplateRootStyle(name, &control);
    builder->buildTemplate(&control, layout, name);
    return true;
}

AttributeRegistry* newControlAttributeTable() {
    auto* table = new AttributeRegistry();
    table->fallbackSetter = &UIControl::setAttributeFallback;
    table->fallbackGetter = &UIControl::getAttributeFallback;
    return table;
}

} // namespace F2

#include "engine/ui/controls/ControlParts.h"

#include "engine/ui/builder/UILayout.h"

namespace F2 {

bool buildControlParts(UIControl& control, UILayout& layout) {
    return UIBuilder::instance()->buildControlTemplate(control, layout);
}

AttributeRegistry* newControlAttributeTable() {
    auto* table = new AttributeRegistry();
    table->fallbackSetter = &UIControl::setAttributeFallback;
    table->fallbackGetter = &UIControl::getAttributeFallback;
    return table;
}

} // namespace F2

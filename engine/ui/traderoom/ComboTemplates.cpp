#include "engine/ui/traderoom/ComboTemplates.h"

#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"

namespace F2 {

bool buildComboTemplate(UIElement& element, UILayout& layout, const std::string& name) {
    UIBuilder* builder = UIBuilder::instance();
    if (!builder->hasTemplate(name))
        return false;
    builder->applyTemplateRootStyle(name, &element);
    builder->buildTemplate(&element, layout, name);
    return true;
}

UIElement* appendComboTemplate(UIElement& parent, UILayout& layout, const std::string& name) {
    auto* element = new UIElement();
    parent.appendChild(element);
    buildComboTemplate(*element, layout, name);
    return element;
}

} // namespace F2

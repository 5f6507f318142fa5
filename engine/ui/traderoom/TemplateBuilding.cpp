#include "engine/ui/traderoom/TemplateBuilding.h"

#include "engine/base/Logger.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/ThemeManager.h"

namespace F2 {

void createFromTemplate(UIElement* root, UILayout& layout, const std::string& templateName) {
    if (templateName.empty()) {
        getLogger().error("empty templateName passed to createFromTemplate()");
        return;
    }
    UIBuilder* builder = UIBuilder::instance();
    builder->applyTemplateRootStyle(templateName, root);
    if (!root)
        return;
    builder->buildTemplate(root, layout, templateName);
    layout.bindElements(root);
    ThemeManager::instance()->applyStyle(root);
}

void createFromTemplate(UIElement* root, const std::string& templateName) {
    UILayout layout;
    createFromTemplate(root, layout, templateName);
}

UIElement* addElementFromTemplate(UIElement* parent, UILayout& layout, const std::string& templateName) {
    UIElement* element = UIElement::create("");
    createFromTemplate(element, layout, templateName);
    if (parent)
        parent->addChild(element);
    return element;
}

UIElement* addElementFromTemplate(UIElement* parent, const std::string& templateName) {
    UILayout layout;
    return addElementFromTemplate(parent, layout, templateName);
}

UIElement* createElementFromTemplate(const std::string& templateName) {
    UIElement* element = UIElement::create("");
    createFromTemplate(element, templateName);
    return element;
}

} // namespace F2

#include "engine/ui/traderoom/TemplatePanel.h"

#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"

namespace F2 {

TemplatePanel::TemplatePanel() {
    registerTrackedDrawing<TemplatePanel>();
}

TemplatePanel::~TemplatePanel() = default;

AttributeRegistry& TemplatePanel::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "template",
            [](UIElement* element, std::string_view value) {
                if (auto* panel = dynamic_cast<TemplatePanel*>(element)) {
                    panel->setTemplateName(std::string(value));
                    panel->rebuildParts();
                }
                return true;
            },
            [](UIElement* element) {
                auto* panel = dynamic_cast<TemplatePanel*>(element);
                return panel ? panel->templateName() : std::string();
            });
        return created;
    }();
    return *table;
}

// The content comes from the "template" attribute alone: the layout reader's part step, which runs after
// the attributes, would only build it a second time.
void TemplatePanel::registerClass() {
    static const bool done = (registerControlClass<TemplatePanel>(kTag, attributeTable(), false), true);
    (void)done;
}

void TemplatePanel::buildParts() {
    // The panel stands in the tree as a plain element.
    m_kind = 0;
    removeAllChildren();
    UIBuilder* builder = UIBuilder::instance();
    UILayout layout;
    builder->applyTemplateRootStyle(templateName(), this);
    builder->buildTemplate(this, layout, templateName());
}

bool TemplatePanel::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string TemplatePanel::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<TemplatePanel*>(this));
}

} // namespace F2

#include "engine/ui/widgets/UIControl.h"

#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"

namespace F2 {

namespace {

const bool g_registered = (UIControl::registerAttributes(), true);

UIControl::TemplatePartBuilder g_templatePartBuilder = nullptr;

} // namespace

void UIControl::registerAttributes() {
    static const bool done = [] {
        elementClassInfo<UIControl>().base = &elementClassInfo<UIElement>();
        attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

UIControl::UIControl() {
    m_kind = 5;
    registerTrackedDrawing<UIControl>();
}

UIControl::~UIControl() = default;

void UIControl::copyPropertiesFrom(UIControl& other) {
    UIElement::copyPropertiesFrom(other);
    if (&other != this)
        m_templateName = other.m_templateName;
}

void UIControl::setTemplatePartBuilder(TemplatePartBuilder builder) {
    g_templatePartBuilder = builder;
}

bool UIControl::buildTemplateWithPart(const char* partName, UIElement*& part) {
    part = nullptr;
    return g_templatePartBuilder && g_templatePartBuilder(*this, partName, part);
}

void UIControl::rebuildParts() {
    removeAllChildren();
    buildParts();
}

UIElement* UIControl::clone() {
    auto* copy = new UIControl();
    copy->copyPropertiesFrom(*this);
    return copy;
}

AttributeRegistry& UIControl::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        created->registerAttribute(
            "template",
            [](UIElement* element, std::string_view value) {
                if (auto* control = dynamic_cast<UIControl*>(element))
                    control->setTemplateName(std::string(value));
                return true;
            },
            [](UIElement* element) {
                auto* control = dynamic_cast<UIControl*>(element);
                return control ? control->templateName() : std::string();
            });
        created->fallbackSetter = &AttributeRegistry::setOnElement;
        created->fallbackGetter = &AttributeRegistry::getFromElement;
        elementClassInfo<UIControl>().attributes = created;
        return created;
    }();
    return *table;
}

bool UIControl::setAttributeFallback(std::string_view name, UIElement* element, std::string_view value) {
    return attributeTable().set(name, element, value);
}

std::string UIControl::getAttributeFallback(std::string_view name, UIElement* element) {
    return attributeTable().get(name, element);
}

bool UIControl::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIControl::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIControl*>(this));
}

} // namespace F2

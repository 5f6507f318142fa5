#include "engine/ui/traderoom/UIToggleableButton.h"

#include "engine/text/StringUtils.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"

namespace F2 {

namespace {

UIToggleableButton* toggleOf(UIElement* element) {
    return static_cast<UIToggleableButton*>(element);
}

} // namespace

UIToggleableButton::UIToggleableButton() {
    registerTrackedDrawing<UIToggleableButton>();
}

UIToggleableButton::~UIToggleableButton() = default;

AttributeRegistry& UIToggleableButton::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        created->registerAttribute(
            "toggled",
            [](UIElement* e, std::string_view v) { return toggleOf(e)->setToggled(stringToBool(v)), true; },
            [](UIElement* e) { return std::string(toggleOf(e)->isToggled() ? "true" : "false"); });
        created->fallbackSetter = [](std::string_view name, UIElement* e, std::string_view value) {
            return UIButton::attributeTable().set(name, e, value);
        };
        created->fallbackGetter = [](std::string_view name, UIElement* e) {
            return UIButton::attributeTable().get(name, e);
        };
        return created;
    }();
    return *table;
}

void UIToggleableButton::registerClass() {
    static const bool done = [] {
        UIButton::registerAttributes();
        ElementClassInfo& record = registerElementClass<UIToggleableButton>(kTag);
        record.base = &elementClassInfo<UIButton>();
        record.attributes = &attributeTable();
        UIBuilder::registerElement(kTag, [] { return static_cast<UIElement*>(new UIToggleableButton()); });
        return true;
    }();
    (void)done;
}

bool UIToggleableButton::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIToggleableButton::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIToggleableButton*>(this));
}

BasicHandlerList<UIElement*>& UIToggleableButton::toggledHandlers() {
    if (!m_toggledHandlers)
        m_toggledHandlers = std::make_unique<BasicHandlerList<UIElement*>>();
    return *m_toggledHandlers;
}

void UIToggleableButton::setToggled(bool toggled) {
    if (toggled == m_toggled)
        return;
    m_toggled = toggled;
    setStyleStateFlag(StyleRecord::Selected, toggled);
    if (m_toggledHandlers && !m_toggledHandlers->empty())
        m_toggledHandlers->invoke(this);
    toggledChanged.emit(&m_toggled);
}

void UIToggleableButton::onClick(float x, float y) {
    UIButton::onClick(x, y);
    setToggled(!m_toggled);
}

} // namespace F2

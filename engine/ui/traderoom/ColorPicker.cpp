#include "engine/ui/traderoom/ColorPicker.h"

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"

namespace F2 {

ColorPicker::ColorPicker() {
    registerTrackedDrawing<ColorPicker>();
    setTemplateName(kTemplate);
}

ColorPicker::~ColorPicker() = default;

AttributeRegistry& ColorPicker::attributeTable() {
    static AttributeRegistry* table = [] {
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "value",
            [](UIElement* element, std::string_view value) {
                auto* picker = dynamic_cast<ColorPicker*>(element);
                if (picker && !value.empty())
                    picker->setColor(parseColorString(value));
                return true;
            },
            [](UIElement* element) -> std::string {
                auto* picker = dynamic_cast<ColorPicker*>(element);
                if (!picker)
                    return {};
                const Color c = picker->color();
                return "#" + colorToHexRGBA(c.r, c.g, c.b, c.a);
            });
        return created;
    }();
    return *table;
}

void ColorPicker::registerClass() {
    static const bool done = (registerControlClass<ColorPicker>(kTag, attributeTable(), true), true);
    (void)done;
}

bool ColorPicker::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string ColorPicker::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<ColorPicker*>(this));
}

void ColorPicker::setColor(Color color) {
    m_color = color;
    if (m_colorValue)
        static_cast<UIElement*>(m_colorValue)->setColor(color.r, color.g, color.b, color.a);
    colorChanged(color);
}

void ColorPicker::buildParts() {
    UILayout layout;
    layout.bind("bColor", m_colorButton);
    layout.bind("bColorValue", m_colorValue);
    if (!buildControlParts(*this, layout))
        return;
    setColor(m_color);
    if (m_colorButton)
        m_colorButton->events().press.assign(kPressKey,
                                             [this](UIElement*, float, float) { return showPopup(); });
}

bool ColorPicker::showPopup() {
    const float x = m_colorButton->getGlobalX();
    const float y = m_colorButton->getGlobalY();
    const float height = getHeight();
    MVMessageQueueImpl* bus = AppContext::messageQueue();
    if (!bus)
        return true;
    // The popup answers later, perhaps after this control went.
    std::function<void(Color)> callback = [self = ref()](Color picked) {
        auto* picker = static_cast<ColorPicker*>(self.get());
        if (!picker)
            return;
        picker->setColor(picked);
        if (picker->onColorPicked)
            picker->onColorPicked();
    };
    if (m_useFullPopup)
        bus->post<CommandShowColorPickerPopup>(m_color, x, y, height, std::move(callback), m_popupFlag);
    else
        bus->post<CommandShowSimpleColorPickerPopup>(m_color, x, y, height, std::move(callback), m_popupFlag,
                                                     m_popupContext);
    return true;
}

} // namespace F2

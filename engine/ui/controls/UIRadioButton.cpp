#include "engine/ui/controls/UIRadioButton.h"

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIRadioBox.h"

namespace F2 {

namespace {

const bool g_registered = (UIRadioButton::registerClass(), true);

} // namespace

UIRadioButton::UIRadioButton() {
    registerTrackedDrawing<UIRadioButton>();
    setTemplateName(kTag);
    m_kind = kKind;
}

UIRadioButton::~UIRadioButton() = default;

void UIRadioButton::registerClass() {
    static const bool done = [] {
        UICheckBox::registerClass();
        ElementClassInfo& record = registerControlClass<UIRadioButton>(kTag, attributeTable(), true);
        record.base = &elementClassInfo<UICheckBox>();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

UIElement* UIRadioButton::clone() {
    auto* copy = new UIRadioButton();
    copy->copyFrom(*this);
    return copy;
}

void UIRadioButton::buildParts() {
    UICheckBox::buildParts();
    events().press.assign(-1, [this](UIElement* sender, float, float) {
        for (UIElement* up = sender ? sender->parent() : nullptr; up; up = up->parent()) {
            if (auto* box = dynamic_cast<UIRadioBox*>(up)) {
                box->setValue(this);
                break;
            }
        }
        return true;
    });
}

} // namespace F2

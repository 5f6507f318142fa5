#include "engine/ui/controls/UIRadioBox.h"

#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIRadioButton.h"

namespace F2 {

namespace {

const bool g_registered = (UIRadioBox::registerClass(), true);

void collectButtons(const UIElement& element, std::vector<UIRadioButton*>& into) {
    for (UIElement* child : const_cast<UIElement&>(element).childList()) {
        if (auto* button = dynamic_cast<UIRadioButton*>(child))
            into.push_back(button);
        else if (!dynamic_cast<UIRadioBox*>(child))
            collectButtons(*child, into);
    }
}

} // namespace

UIRadioBox::UIRadioBox() {
    registerTrackedDrawing<UIRadioBox>();
    setTemplateName({});
}

UIRadioBox::~UIRadioBox() = default;

void UIRadioBox::registerClass() {
    static const bool done = [] {
        registerControlClass<UIRadioBox>(kTag, UIControl::attributeTable(), true);
        return true;
    }();
    (void)done;
    (void)g_registered;
}

void UIRadioBox::clear() {
    removeAllChildren();
    m_value = nullptr;
    m_shownValue = nullptr;
}

std::vector<UIRadioButton*> UIRadioBox::buttons() const {
    std::vector<UIRadioButton*> list;
    collectButtons(*this, list);
    return list;
}

void UIRadioBox::refreshContent() {
    if (childList().empty())
        return;
    const std::vector<UIRadioButton*> list = buttons();
    if (!m_value && !list.empty())
        m_value = list.front();
    for (UIRadioButton* button : list)
        button->setCheckedAndNotify(button == m_value);
}

void UIRadioBox::onUpdate() {
    if (m_value != m_shownValue || m_refreshRequested) {
        m_refreshRequested = false;
        refreshContent();
    }
    m_shownValue = m_value;
}

UIElement* UIRadioBox::clone() {
    auto* copy = new UIRadioBox();
    copy->copyPropertiesFrom(static_cast<UIControl&>(*this));
    copy->m_value = m_value;
    copy->m_refreshRequested = m_refreshRequested;
    copy->m_shownValue = m_shownValue;
    return copy;
}

} // namespace F2

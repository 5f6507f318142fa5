#include "engine/ui/controls/UIBtnProgressBar.h"

#include "engine/ui/builder/UILayout.h"

namespace F2 {

namespace {

const bool g_registered = (UIBtnProgressBar::registerClass(), true);

} // namespace

UIBtnProgressBar::UIBtnProgressBar() {
    registerTrackedDrawing<UIBtnProgressBar>();
    setTemplateName(kTag);
    UILayout layout;
    layout.bind("bLabel", m_label);
    layout.bind("pProgressClip", m_progressClip);
    layout.bind("pProgressFill", m_progressFill);
    buildControlParts(*this, layout);
}

UIBtnProgressBar::~UIBtnProgressBar() = default;

void UIBtnProgressBar::registerClass() {
    // The parts come with the element, so the layout reader has nothing to build afterwards.
    static const bool done =
        (registerControlClass<UIBtnProgressBar>(kTag, UIControl::attributeTable(), false), true);
    (void)done;
    (void)g_registered;
}

UIElement* UIBtnProgressBar::clone() {
    auto* copy = new UIBtnProgressBar();
    // The copies of this bar's parts take the place of the ones the new bar built, which would otherwise
    // be drawn twice.
    copy->removeAllChildren();
    copy->copyPropertiesFrom(*this);
    copy->m_label = findPart<UIButton>(*copy, "bLabel");
    copy->m_progressClip = findPart<UIElement>(*copy, "pProgressClip");
    copy->m_progressFill = findPart<UIElement>(*copy, "pProgressFill");
    return copy;
}

void UIBtnProgressBar::setText(const UString& text) {
    if (m_label)
        m_label->setText(text);
}

void UIBtnProgressBar::setTextLocKey(const std::string& key) {
    if (m_label)
        m_label->setTextLocKey(key);
}

} // namespace F2

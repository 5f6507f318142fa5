#include "engine/ui/controls/UIProgressBar.h"

#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

constexpr float kMinimumStartFraction = 0.015f;

const bool g_registered = (UIProgressBar::registerClass(), true);

} // namespace

UIProgressBar::UIProgressBar() {
    registerTrackedDrawing<UIProgressBar>();
    setTemplateName(kTag);
}

UIProgressBar::~UIProgressBar() = default;

AttributeRegistry& UIProgressBar::attributeTable() {
    static AttributeRegistry* table = newControlAttributeTable();
    return *table;
}

void UIProgressBar::registerClass() {
    static const bool done = (registerControlClass<UIProgressBar>(kTag, attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

bool UIProgressBar::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIProgressBar::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIProgressBar*>(this));
}

void UIProgressBar::buildParts() {
    UILayout layout;
    layout.bind("pProgressBackground", m_background);
    layout.bind("pProgress", m_fill);
    buildControlParts(*this, layout);
}

UIElement* UIProgressBar::clone() {
    auto* copy = new UIProgressBar();
    copy->copyPropertiesFrom(*this);
    copy->m_progress = m_progress;
    copy->m_background = findPart<UIElement>(*copy, "pProgressBackground");
    copy->m_fill = findPart<UIElement>(*copy, "pProgress");
    return copy;
}

void UIProgressBar::setProgress(float fraction, double durationMs) {
    if (!m_fill)
        return;
    m_fill->setVisible(fraction > 0.0f);
    const float target = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    // A fill still moving towards an earlier fraction would otherwise overwrite this one.
    m_fill->stopAnimations();
    if (isVisible() && m_fill->isVisible()) {
        ResizeInParcentAnimation grow(static_cast<float>(durationMs));
        grow.widthFrom = std::max(m_progress, kMinimumStartFraction) * 100.0f;
        grow.widthTo = target * 100.0f;
        grow.easing = easeOutCirc;
        m_fill->addAnimation(grow.build());
    } else {
        m_fill->setPercentWidth(target * 100.0f);
    }
    m_progress = target;
}

void UIProgressBar::setFillStretch(float factor) {
    if (m_fill)
        m_fill->setStretchWidth(factor);
}

} // namespace F2

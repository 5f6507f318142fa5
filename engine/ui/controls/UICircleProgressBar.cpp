#include "engine/ui/controls/UICircleProgressBar.h"

#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/themes/ThemeManager.h"

#include <cmath>
#include <numbers>

namespace F2 {

namespace {

// A full turn as the canvas takes it (just above 2 pi in single precision).
constexpr float kFullTurn = 6.2831855f;

const bool g_registered = (UICircleProgressBar::registerClass(), true);

std::uint32_t withAlpha(Color color, std::uint8_t alpha) {
    color.a = alpha;
    return color.packed();
}

} // namespace

void strokeBorderArc(renderer::Canvas& canvas, float width, float height, std::uint32_t color,
                     float lineWidth, double fromAngle, double toAngle) {
    renderer::canvas::Brush noFill;
    noFill.kind = renderer::canvas::Brush::NoFill;
    canvas.beginPath();
    canvas.setBrush(noFill);
    canvas.setPen(renderer::canvas::Pen(color, lineWidth, renderer::canvas::Pen::Solid, 0, 0));
    canvas.drawArc({width * 0.5f, height * 0.5f}, width * 0.5f, height * 0.5f, static_cast<float>(fromAngle),
                   static_cast<float>(toAngle));
    canvas.endPath();
}

void strokeBorderRing(renderer::Canvas& canvas, float width, float height, std::uint32_t color,
                      float lineWidth) {
    strokeBorderArc(canvas, width, height, color, lineWidth, 0.0, kFullTurn);
}

UICircleProgressBar::UICircleProgressBar() {
    registerTrackedDrawing<UICircleProgressBar>();
    setTemplateName(kTag);
    if (const auto& theme = ThemeManager::instance()->currentTheme)
        m_fullColor = theme->greenText;
    setClass("btn_icon_hollow");
    setShader(kRingShader);
}

UICircleProgressBar::~UICircleProgressBar() = default;

void UICircleProgressBar::registerClass() {
    static const bool done =
        (registerControlClass<UICircleProgressBar>(kTag, UIControl::attributeTable(), true), true);
    (void)done;
    (void)g_registered;
}

void UICircleProgressBar::setProgress(double value, double durationMs) {
    m_value = value;
    stopAnimations();
    AlphaAnimation fade(static_cast<float>(durationMs), static_cast<float>(1.0 - value));
    fade.from = alpha();
    addAnimation(fade.build());
}

void UICircleProgressBar::styleApplied() {
    setAlpha(static_cast<float>(1.0 - m_value));
}

void UICircleProgressBar::onUpdate() {
    if (alpha() > 1.0f)
        setAlpha(1.0f);
    else if (alpha() < 0.0f)
        setAlpha(0.0f);
}

void UICircleProgressBar::drawContent(renderer::Canvas& canvas) {
    if (effectName() != kRingShader)
        return;
    const float w = getWidth();
    const float h = getHeight();
    const float lineWidth = w * m_lineWidthFactor;
    const Color own = getColor();
    strokeBorderRing(canvas, w, h, m_ringColor ? m_ringColor->packed() : withAlpha(own, kFaintRingAlpha),
                     lineWidth);
    const float a = alpha();
    const Color arc = m_fullColor && std::fabs(a) <= UIElement::kEpsilon ? *m_fullColor : own;
    const double pi = std::numbers::pi;
    strokeBorderArc(canvas, w, h, withAlpha(arc, 255), lineWidth, 2.0 * pi * a - 4.71238898038469, pi / 2.0);
}

UIElement* UICircleProgressBar::clone() {
    auto* copy = new UICircleProgressBar();
    copy->copyPropertiesFrom(*this);
    return copy;
}

} // namespace F2

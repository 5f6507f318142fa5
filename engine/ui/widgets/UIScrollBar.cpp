#include "engine/ui/widgets/UIScrollBar.h"

#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/widgets/ScrollThumb.h"

#include <algorithm>
#include <cmath>

namespace F2 {

UIScrollBar::UIScrollBar(std::int32_t orientation)
    : m_orientation(orientation) {
    registerTrackedDrawing<UIScrollBar>();
    if (orientation == Vertical)
        m_templateName = "scroll_bar_vertical";
    else if (orientation == Horizontal)
        m_templateName = "scroll_bar_horizontal";
    m_thumb = new UIElement();
    m_thumb->setName("bBar");
    if (orientation == Vertical)
        m_thumb->setSize(5.0f, m_minThumbLength);
    else
        m_thumb->setSize(m_minThumbLength, 5.0f);
    appendChild(m_thumb);
    stopAnimations();
    setOpacity(0.0f);
}

UIScrollBar::~UIScrollBar() {
    if (m_scrollTarget)
        m_scrollTarget->detachScrollBar(this);
}

bool UIScrollBar::layoutUnsettled() const {
    return parent() && heightMode() == SizeFill && parent()->heightMode() == SizeAuto &&
           std::fabs(height()) < kEpsilon;
}

void UIScrollBar::setFraction(double fraction) {
    if (layoutUnsettled() || !m_thumb)
        return;
    const auto f = static_cast<float>(fraction);
    if (m_orientation == Horizontal)
        m_thumb->setXImmediately(ScrollThumb::offset(getWidth(), m_thumb->width(), f));
    else
        m_thumb->setYImmediately(ScrollThumb::offset(getHeight(), m_thumb->height(), f));
}

void UIScrollBar::setPageSize(double viewport, double content) {
    if (layoutUnsettled() || !m_thumb)
        return;
    const float ratio = std::max(1.0f, static_cast<float>(content / viewport));
    const float length = m_orientation == Horizontal ? getWidth() : getHeight();
    const float thumb =
        ScrollThumb::length(length, std::isfinite(ratio) ? 1.0f / ratio : 0.0f, m_minThumbLength);
    if (m_orientation == Horizontal)
        m_thumb->setWidthImmediately(thumb);
    else
        m_thumb->setHeightImmediately(thumb);
}

void UIScrollBar::setAlwaysVisible(bool on) {
    m_alwaysVisible = on;
    if (on && m_fadeState != Shown) {
        stopAnimations();
        setOpacity(1.0f);
        m_fadeState = Shown;
    }
}

void UIScrollBar::startFade(float target, double delay) {
    auto animation = OpacityAnimation::create(static_cast<float>(m_fadeDuration), target);
    animation.syncVisibility = target > 0.0f;
    animation.delay = static_cast<float>(delay);
    const ElementRef self = ref();
    if (target > 0.0f) {
        animation.onUpdate = [self] {
            if (auto* bar = static_cast<UIScrollBar*>(self.get());
                bar && bar->m_fadeState != FadeOutRequested)
                bar->m_fadeState = FadingIn;
        };
        animation.onFinish = [self] {
            if (auto* bar = static_cast<UIScrollBar*>(self.get()))
                bar->m_fadeState = bar->m_fadeState == FadeOutRequested ? FadeOutPending : Shown;
        };
    } else {
        animation.onUpdate = [self] {
            if (auto* bar = static_cast<UIScrollBar*>(self.get()))
                bar->m_fadeState = FadingOut;
        };
        animation.onFinish = [self] {
            if (auto* bar = static_cast<UIScrollBar*>(self.get()))
                bar->m_fadeState = Hidden;
        };
    }
    addAnimation(animation.build());
}

void UIScrollBar::fadeIn() {
    if (!isEnabled() || m_fadeState == Shown || m_fadeState == FadingIn || m_fadeState == FadeOutRequested)
        return;
    stopAnimations();
    if (m_fadeState == FadeOutPending) {
        m_fadeState = Shown;
        return;
    }
    m_fadeState = FadingIn;
    startFade(1.0f, 0.0);
}

void UIScrollBar::fadeOut(bool delayed) {
    if (m_alwaysVisible)
        return;
    if (!isVisible()) {
        hideNow();
        return;
    }
    if (!isEnabled() || m_fadeState == Hidden || m_fadeState == FadingOut || m_fadeState == FadeOutPending ||
        m_fadeState == FadeOutRequested)
        return;
    m_fadeState = m_fadeState == FadingIn ? FadeOutRequested : FadeOutPending;
    startFade(0.0f, delayed ? m_hideDelay : 0.0);
}

void UIScrollBar::hideNow() {
    stopAnimations();
    setOpacity(0.0f);
    completeTransitionOf(PropertyOpacity);
    m_fadeState = Hidden;
}

} // namespace F2

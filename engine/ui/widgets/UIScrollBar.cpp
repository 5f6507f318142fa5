#include "engine/ui/widgets/UIScrollBar.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/widgets/ScrollThumb.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

const bool g_registered = (UIScrollBar::registerClass(), true);

} // namespace

void UIScrollBar::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UIScrollBar>(kRecordName);
        record.base = &elementClassInfo<UIControl>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

AttributeRegistry& UIScrollBar::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        created->registerAttribute(
            "alwaysVisible",
            [](UIElement* e, std::string_view v) {
                if (auto* bar = dynamic_cast<UIScrollBar*>(e))
                    bar->setAlwaysVisible(stringToBool(v));
                return true;
            },
            [](UIElement* e) {
                auto* bar = dynamic_cast<UIScrollBar*>(e);
                return std::string(bar && bar->alwaysVisible() ? "true" : "false");
            });
        created->fallbackSetter = &UIControl::setAttributeFallback;
        created->fallbackGetter = &UIControl::getAttributeFallback;
        return created;
    }();
    return *table;
}

UIScrollBar::UIScrollBar(std::int32_t orientation)
    : m_orientation(orientation) {
    registerTrackedDrawing<UIScrollBar>();
    if (orientation == Vertical)
        setTemplateName("scroll_bar_vertical");
    else if (orientation == Horizontal)
        setTemplateName("scroll_bar_horizontal");
    makeThumb();
    stopAnimations();
    setOpacity(0.0f);
    // Drags go on outside the bar, so the bar hears every pointer move and release of the window.
    MVTouchState* touch = MVTouchState::instance();
    m_moveListenerId = touch->addMoveListener([this](float x, float y) {
        if (m_pressed)
            dragTo(x, y);
    });
    m_releaseListenerId = touch->addUpListener([this](float, float) {
        if (m_pressed)
            pointerReleased();
    });
}

UIScrollBar::~UIScrollBar() {
    MVTouchState* touch = MVTouchState::instance();
    touch->removeMoveListener(m_moveListenerId);
    touch->removeUpListener(m_releaseListenerId);
    if (m_scrollTarget)
        m_scrollTarget->detachScrollBar(this);
}

bool UIScrollBar::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIScrollBar::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIScrollBar*>(this));
}

// The thumb of a bar whose template has none (or that no builder has built yet).
void UIScrollBar::makeThumb() {
    m_thumb = new UIElement();
    m_thumb->setName("bBar");
    m_minThumbLength = 10.0f;
    if (m_orientation == Vertical)
        m_thumb->setSize(5.0f, m_minThumbLength);
    else
        m_thumb->setSize(m_minThumbLength, 5.0f);
    appendChild(m_thumb);
}

void UIScrollBar::buildParts() {
    UIElement* part = nullptr;
    if (!buildTemplateWithPart("bBar", part))
        return;
    if (part && part != m_thumb) {
        if (m_thumb)
            m_thumb->deleteLater();
        m_thumb = part;
    }
    if (!m_thumb)
        makeThumb();
    m_minThumbLength = m_orientation == Horizontal ? m_thumb->getWidth() : m_thumb->getHeight();
    if (!m_alwaysVisible) {
        stopAnimations();
        setOpacity(0.0f);
        m_fadeState = Hidden;
    }
}

void UIScrollBar::rebuildParts() {
    removeAllChildren();
    m_thumb = nullptr;
    buildParts();
    if (!m_thumb)
        makeThumb();
}

float UIScrollBar::thumbLength() const {
    return m_orientation == Horizontal ? m_thumb->width() : m_thumb->height();
}

float UIScrollBar::barLength() const {
    auto* self = const_cast<UIScrollBar*>(this);
    return m_orientation == Horizontal ? self->getWidth() : self->getHeight();
}

bool UIScrollBar::layoutUnsettled() const {
    return parent() && heightMode() == SizeFill && parent()->heightMode() == SizeAuto &&
           std::fabs(height()) < kEpsilon;
}

void UIScrollBar::setFraction(double fraction) {
    if (layoutUnsettled() || !m_thumb)
        return;
    const float at = ScrollThumb::offset(barLength(), thumbLength(), static_cast<float>(fraction));
    if (m_orientation == Horizontal)
        m_thumb->setXImmediately(at);
    else
        m_thumb->setYImmediately(at);
}

void UIScrollBar::setPageSize(double viewport, double content) {
    if (layoutUnsettled() || !m_thumb)
        return;
    const float ratio = std::max(1.0f, static_cast<float>(content / viewport));
    const float thumb =
        ScrollThumb::length(barLength(), std::isfinite(ratio) ? 1.0f / ratio : 0.0f, m_minThumbLength);
    if (m_orientation == Horizontal)
        m_thumb->setWidthImmediately(thumb);
    else
        m_thumb->setHeightImmediately(thumb);
}

void UIScrollBar::onPress(float x, float y) {
    m_pressed = true;
    if (!m_thumb)
        return;
    // The press in the bar's own coordinates against the thumb across the whole bar.
    const float along = m_orientation == Horizontal ? x : y;
    const float start = m_orientation == Horizontal ? m_thumb->x() : m_thumb->y();
    m_grabbed = along >= start && along <= start + thumbLength();
    m_grabOffset = m_grabbed ? along - (start + 0.5f * thumbLength()) : 0.0f;
}

void UIScrollBar::onPointerEnter(float, float) {
    m_hovered = true;
    fadeIn();
}

void UIScrollBar::endHover() {
    m_hovered = false;
    if (!m_pressed)
        fadeOut(true);
}

void UIScrollBar::pointerReleased() {
    m_pressed = false;
    if (!m_hovered)
        fadeOut(true);
}

void UIScrollBar::dragTo(float x, float y) {
    if (!m_thumb)
        return;
    const bool horizontal = m_orientation == Horizontal;
    const float length = barLength();
    const float thumb = thumbLength();
    const auto place = [&](float at) {
        if (horizontal)
            m_thumb->setXImmediately(at);
        else
            m_thumb->setYImmediately(at);
    };
    if (m_scrollTarget) {
        // Attached: the thumb's centre follows the pointer.
        const renderer::canvas::RectF bar = getGlobalRect(false);
        float at = (horizontal ? x - bar.left : y - bar.top) - 0.5f * thumb;
        if (at < 0.0f)
            at = 0.0f;
        else if (at > length - thumb)
            at = length - thumb;
        place(at);
        const double fraction = static_cast<double>(at) / static_cast<double>(length - thumb);
        if (std::isfinite(fraction)) {
            if (horizontal)
                m_scrollTarget->scrollToFractionX(fraction);
            else
                m_scrollTarget->scrollToFractionY(fraction);
        }
        return;
    }
    // Free: a bar under a parent measures in the window; one its owner places without a parent measures
    // from the owner's origin, less its own position there.
    float along;
    if (parent()) {
        const renderer::canvas::RectF bar = getGlobalRect(false);
        along = horizontal ? x - bar.left : y - bar.top;
    } else {
        along = horizontal ? x - m_dragOrigin.x - this->x() : y - m_dragOrigin.y - this->y();
    }
    if (m_grabbed)
        along -= m_grabOffset;
    const float half = 0.5f * thumb;
    const float centre = thumb >= length ? half : std::clamp(along, half, length - half);
    place(centre - half);
    const float travel = std::max(0.0f, length - thumb);
    positionChanged.emit(travel > 0.0f ? (centre - half) / travel : 0.0f);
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

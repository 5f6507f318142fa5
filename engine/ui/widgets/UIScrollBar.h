#pragma once

#include "engine/ui/element/UIElement.h"

#include <cstdint>

namespace F2 {

// The element tree's scroll bar: a thumb ("bBar") that slides along the bar, fading in while the pointer is
// over what it scrolls and out a while after. Attached to the element whose own overflow it scrolls
// (attachScrollBar), which keeps it in step with its offsets and content. Scroll views have bars of their
// own (UIScrollBarNew, markup "vscrollbar" and "hscrollbar"), bound through the scroll bar interfaces;
// both place their thumbs through ScrollThumb. Main thread only.
class UIScrollBar : public UIElement {
public:
    enum Orientation : std::int32_t { Horizontal = 0, Vertical = 1 };
    // 0 hidden, 1 shown, 2 fading in, 3 fading out, 4 fade-out pending, 5 fade-out requested while fading in.
    enum FadeState : std::int32_t {
        Hidden = 0,
        Shown,
        FadingIn,
        FadingOut,
        FadeOutPending,
        FadeOutRequested
    };

    explicit UIScrollBar(std::int32_t orientation);
    ~UIScrollBar() override;

    std::int32_t orientation() const { return m_orientation; }
    UIElement* scrolledElement() const { return m_scrollTarget; }
    void setScrolledElement(UIElement* element) { m_scrollTarget = element; }
    UIElement* thumb() const { return m_thumb; }
    FadeState fadeState() const { return m_fadeState; }
    // The template the bar's parts come from; the thumb is made in code while no builder knows it.
    const std::string& templateName() const { return m_templateName; }
    void setTemplateName(std::string name) { m_templateName = std::move(name); }
    void setAlwaysVisible(bool on);
    bool alwaysVisible() const { return m_alwaysVisible; }
    void setHideDelay(double ms) { m_hideDelay = ms; }

    // The thumb at a fraction 0..1 of its travel.
    void setFraction(double fraction);
    void setPosition(double fraction) { setFraction(fraction); }
    // The thumb's length from the viewport's and the content's extents along the axis.
    void setPageSize(double viewport, double content);
    void setRange(double viewport, double content) { setPageSize(viewport, content); }
    void fadeIn();
    void show() { fadeIn(); }
    void fadeOut(bool delayed);
    void hideNow();
    void reset() { hideNow(); }

    UIElement* clone() override { return nullptr; }

private:
    bool layoutUnsettled() const;
    void startFade(float target, double delay);

    UIElement* m_scrollTarget = nullptr;
    UIElement* m_thumb = nullptr;
    std::int32_t m_orientation;
    FadeState m_fadeState = Hidden;
    float m_minThumbLength = 10.0f;
    double m_fadeDuration = 250.0;
    double m_hideDelay = 1500.0;
    bool m_alwaysVisible = false;
    std::string m_templateName;
};

} // namespace F2

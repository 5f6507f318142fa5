#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/widgets/UIControl.h"

#include <cstdint>

namespace F2 {

// The element tree's scroll bar: a thumb ("bBar" of its template, or one made in code while no template
// builds) that slides along the bar, fading in while the pointer is over it or over what it scrolls and out a
// while after. A press on the bar starts a drag; the thumb follows the pointer's moves.
// Attached (scrolledElement set, by attachScrollBar or its owner): a drag scrolls that element to a fraction
// of its overflow, and the element keeps the bar in step with its offsets and content. Free (no scrolled
// element): a drag emits positionChanged with the thumb's fraction of its travel, the owner placing the bar
// in its own coordinates and giving the window position of their origin with setDragOrigin.
// Scroll views have bars of their own (UIScrollBarNew, markup "vscrollbar" and "hscrollbar"); both place
// their thumbs through ScrollThumb. Markup "scroll_bar_horizontal" and "scroll_bar_vertical". Main thread
// only.
class UIScrollBar : public UIControl {
public:
    static constexpr const char* kRecordName = "scroll_bar";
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

    explicit UIScrollBar(std::int32_t orientation = Vertical);
    ~UIScrollBar() override;
    // The class record "scroll_bar" and the attribute table ("alwaysVisible", then the control's).
    static void registerClass();
    static AttributeRegistry& attributeTable();

    std::int32_t orientation() const { return m_orientation; }
    UIElement* scrolledElement() const { return m_scrollTarget; }
    void setScrolledElement(UIElement* element) { m_scrollTarget = element; }
    UIElement* thumb() const { return m_thumb; }
    FadeState fadeState() const { return m_fadeState; }
    float minThumbLength() const { return m_minThumbLength; }
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }
    void setAlwaysVisible(bool on);
    bool alwaysVisible() const { return m_alwaysVisible; }
    void setHideDelay(double ms) { m_hideDelay = ms; }
    // Free mode: the window position of the owner's origin, from which drags are measured.
    void setDragOrigin(renderer::canvas::PointF origin) { m_dragOrigin = origin; }

    // The thumb at a fraction of its travel (not clamped).
    void setFraction(double fraction);
    using UIControl::setPosition;
    void setPosition(double fraction) { setFraction(fraction); }
    // The thumb's length from the viewport's and the content's extents along the axis.
    void setPageSize(double viewport, double content);
    void setRange(double viewport, double content) { setPageSize(viewport, content); }
    void fadeIn();
    void show() { fadeIn(); }
    void fadeOut(bool delayed);
    void hideNow();
    void reset() { hideNow(); }
    // The pointer left what the bar scrolls: fades out unless a drag holds it.
    void endHover();

    // Free mode: the thumb's fraction after every drag step.
    signal<void(float)> positionChanged;

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void onPress(float x, float y) override;
    void onPointerEnter(float x, float y) override;
    void onPointerLeave() override { endHover(); }
    // A bar is never copied.
    UIElement* clone() override { return nullptr; }
    void buildParts() override;
    void rebuildParts() override;

private:
    bool layoutUnsettled() const;
    void startFade(float target, double delay);
    void makeThumb();
    float thumbLength() const;
    float barLength() const;
    void dragTo(float x, float y);
    void pointerReleased();

    UIElement* m_scrollTarget = nullptr;
    UIElement* m_thumb = nullptr;
    std::int32_t m_orientation;
    FadeState m_fadeState = Hidden;
    float m_minThumbLength = 10.0f;
    bool m_pressed = false;
    bool m_grabbed = false;
    bool m_hovered = false;
    std::int32_t m_moveListenerId = 0;
    std::int32_t m_releaseListenerId = 0;
    double m_fadeDuration = 250.0;
    double m_hideDelay = 1500.0;
    renderer::canvas::PointF m_dragOrigin;
    // The press's offset from the thumb's centre along the axis, when it began on the thumb.
    float m_grabOffset = 0.0f;
    bool m_alwaysVisible = false;
};

} // namespace F2

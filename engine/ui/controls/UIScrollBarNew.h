#pragma once

#include "engine/ui/controls/DragPhysics.h"
#include "engine/ui/controls/IScrollBar.h"
#include "engine/ui/controls/IScrollBarControl.h"
#include "engine/ui/element/UIElement.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace F2 {

class AttributeRegistry;
class IScrollViewControl;
class UIDraggable;

// A scroll view's bar along one axis (markup "hscrollbar" and "vscrollbar" inside a "scrollview"): a track
// with a draggable cursor whose length shows the visible share and whose place shows the scroll position,
// a spin button at each end, and an optional fade-out while nothing happens. The view binds it when the bar
// is inserted; from then on the view drives the bar through the bar's IScrollBarControl and the bar drives
// the view through the view's IScrollViewControl. The element tree's own overflow uses UIScrollBar instead;
// both place their cursors through ScrollThumb. Main thread only.
class UIScrollBarNew : public UIElement, public IScrollBar {
public:
    class ScrollBarControlImpl;

    static constexpr int kInteractionKey = 1021;
    static constexpr int kVisibilityKey = 1022;

    // Why the bar should show now; it shows while any is set.
    enum ShowReason : std::uint32_t {
        PointerOverCursor = 0x01, // or over the view's content
        CursorDragged = 0x02,
        PointerOverTrack = 0x04,
        PointerOverForward = 0x08,
        PointerOverBack = 0x10,
        ContentDragged = 0x20,
        TouchPlatform = 0x40,
        AlwaysShow = 0x80000000u,
    };
    enum FadeState : std::uint8_t { FadeNotStarted = 0, FadeShown = 1, FadeHidden = 2 };

    explicit UIScrollBarNew(bool vertical);
    // The drag parameters of a cursor that stops where the pointer leaves it (the slider's too).
    static DragPhysics::Params cursorParams();
    ~UIScrollBarNew() override;

    bool isVertical() const override { return m_vertical; }
    void bindScrollView(std::shared_ptr<IScrollViewControl> viewControl,
                        std::shared_ptr<IScrollBarControl>& barControl) override;

    // Fades out now (after the fade delay), whatever the show reasons.
    void fadeOut();
    void setFadeDelay(float ms) { m_fadeDelay = ms; }
    float fadeDelay() const { return m_fadeDelay; }
    float fadeDuration() const { return m_fadeDuration; }

    UIElement* track() const;
    UIDraggable* cursor() const;
    UIElement* spinForward() const;
    UIElement* spinBack() const;
    std::shared_ptr<IScrollBarControl> control() const;
    const std::shared_ptr<IScrollViewControl>& viewControl() const { return m_viewControl; }

    float scrollSize() const { return m_scrollSize; }
    void setScrollSize(float size);
    float barMinSize() const { return m_barMinSize; }
    void setBarMinSize(float size);
    float spinSize() const { return m_spinSize; }
    void setSpinSize(float size) { m_spinSize = size; }
    std::uint32_t showReasons() const { return m_showReasons; }
    void setScrollFading(bool on);
    FadeState fadeState() const { return m_fadeState; }
    bool notScrollable() const { return m_notScrollable != 0; }
    std::int32_t alignment() const { return m_alignment; }
    void setAlignment(std::int32_t alignment);

    // What the bar's control does for the view.
    float thickness() const;
    void setCursor(float fraction, float ratio);
    void setGeometry(vec2f position, vec2f size);
    void setScrollable(bool scrollable);
    bool isTrackUnderPointer() const;

    static void registerClass();
    static AttributeRegistry& attributeTable();

    // Markup children of a bar are dropped: the bar builds its own parts. A dropped child that has no
    // parent is kept out of the tree and destroyed with the bar.
    void insertChild(int index, UIElement* child) override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void beforeLayout() override { layoutParts(); }
    void onUpdate() override { updateFade(); }

private:
    // All four parts, or false when one of them is gone.
    struct Parts {
        UIElement* track;
        UIDraggable* cursor;
        UIElement* forward;
        UIElement* back;
        explicit operator bool() const { return track && cursor && forward && back; }
    };
    Parts parts() const;
    void layoutParts();
    void updateFade();
    void startFade(float target, float delay);
    void hookInteraction();
    void hookVisibility();
    bool onCursorMoved();
    void setReason(std::uint32_t reason, bool on);
    float along(float x, float y) const { return m_vertical ? y : x; }

    std::shared_ptr<ScrollBarControlImpl> m_barControl;
    std::vector<std::unique_ptr<UIElement>> m_dropped;
    std::shared_ptr<IScrollViewControl> m_viewControl;
    ElementRef m_track;
    ElementRef m_cursor;
    ElementRef m_spinForward;
    ElementRef m_spinBack;
    float m_lastPointerCoord = 0.0f;
    // The view's last cursor request, placed again when the track's length changes.
    float m_cursorFraction = 0.0f;
    float m_cursorRatio = 0.0f;
    float m_scrollSize = 0.0f;
    float m_barMinSize = 0.0f;
    float m_spinSize = 0.0f;
    float m_fadeDuration = 300.0f;
    float m_fadeDelay = 2000.0f;
    std::uint32_t m_showReasons = AlwaysShow;
    FadeState m_fadeState = FadeNotStarted;
    std::uint8_t m_notScrollable = 0;
    std::int32_t m_alignment;
    bool m_vertical;
};

// The bar's side of the binding; it outlives its bar when the view still holds it and then answers neutral
// values.
class UIScrollBarNew::ScrollBarControlImpl final : public IScrollBarControl {
public:
    explicit ScrollBarControlImpl(UIScrollBarNew* bar)
        : m_bar(bar) {}
    void forgetBar() { m_bar = nullptr; }

    float thickness() const override { return m_bar ? m_bar->thickness() : 0.0f; }
    std::int32_t alignment() const override { return m_bar ? m_bar->alignment() : 0; }
    void setCursor(float fraction, float ratio) override {
        if (m_bar)
            m_bar->setCursor(fraction, ratio);
    }
    void setGeometry(vec2f position, vec2f size) override {
        if (m_bar)
            m_bar->setGeometry(position, size);
    }
    void setScrollable(bool scrollable) override {
        if (m_bar)
            m_bar->setScrollable(scrollable);
    }
    bool isTrackUnderPointer() const override { return m_bar && m_bar->isTrackUnderPointer(); }

private:
    UIScrollBarNew* m_bar;
};

// The horizontal bar of markup "hscrollbar".
class UIScrollBarHorizontalNew final : public UIScrollBarNew {
public:
    UIScrollBarHorizontalNew()
        : UIScrollBarNew(false) {
        registerTrackedDrawing<UIScrollBarHorizontalNew>();
    }
};

// The vertical bar of markup "vscrollbar".
class UIScrollBarVerticalNew final : public UIScrollBarNew {
public:
    UIScrollBarVerticalNew()
        : UIScrollBarNew(true) {
        registerTrackedDrawing<UIScrollBarVerticalNew>();
    }
};

} // namespace F2

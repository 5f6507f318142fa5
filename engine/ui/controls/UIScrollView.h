#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/controls/DragPhysics.h"
#include "engine/ui/controls/IScrollViewControl.h"
#include "engine/ui/element/HandlerList.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/Vec2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace F2 {

class AttributeRegistry;
class IScrollBar;
class IScrollBarControl;
class UIDraggable;

// Shows content larger than itself through a clipped view area (markup "scrollview"). The content is a
// draggable named "scrollable" that the user drags, flings and wheels; markup children of the view become
// its children. The view sizes and places the content and the scroll bars put into it, fades the edges
// beyond which more content lies, scrolls by itself while a text selection is dragged near its edges, and
// reports the content's motion in scroll offsets: (0, 0) shows the content's top left corner and a larger y
// shows content further down (the content's position is the negated offset). Main thread only.
class UIScrollView : public UIElement {
public:
    // The object a bound scroll bar drives the view through, one per axis.
    class ScrollViewControlImpl;

    static constexpr int kContentKey = 1011;

    UIScrollView();
    ~UIScrollView() override;

    // What the view gives its content: over-scroll with resistance 0.5 ("over_scroll" true), else hard
    // bounds (1e6, stored as 1).
    static DragPhysics::Params contentParams(float overscrollResistance);

    // (view, new offset, old offset)
    BasicHandlerList<UIScrollView*, const vec2f&, const vec2f&> onScroll;
    // All must accept, or the drag is refused.
    BasicHandlerList<UIScrollView*> onScrollStart;
    BasicHandlerList<UIScrollView*> onScrollStop;
    // The over-scroll in offset terms.
    BasicHandlerList<UIScrollView*, const vec2f&> onOverscroll;
    BasicHandlerList<UIScrollView*, const vec2f&> onViewAreaResize;

    // Empties the content but keeps its page placeholder.
    virtual void clearContent();

    UIDraggable* scrollable() const;
    UIElement* viewArea() const;
    UIElement* pagePlaceholder() const;
    vec2f scrollableSize() const;
    vec2f viewAreaSize() const;
    // The content's offset, each axis clamped to [0, content size]; (0, 0) without content.
    vec2f scrollPosition() const;

    bool scrollTo(vec2f offset);
    bool scrollToAnimated(vec2f offset, std::int64_t durationMs);
    void scrollBy(vec2f delta, std::int64_t durationMs);
    void scrollToCell(int column, int row);
    void setHorizontalScroll(bool on);
    void setVerticalScroll(bool on);
    void setMouseDrag(bool on);
    bool isVerticalScroll() const { return (m_flags & 0x01) != 0; }
    bool isHorizontalScroll() const { return (m_flags & 0x02) != 0; }
    bool isScrolledToBottom() const;
    using UIElement::copyPropertiesFrom;
    void copyPropertiesFrom(UIScrollView& other);

    // The step of scrollSteps: a cell of the grid, else about a tenth of the view that cuts the content
    // into whole cells.
    vec2f cellSize() const;
    void layoutViewArea(UIElement* viewArea, bool keepPlaceholder);
    void updateScrollBars(UIDraggable* content, UIElement* viewArea);
    void autoSize();

    void attachScrollBar(IScrollBar* bar);
    bool isVerticalBarTrackUnderPointer() const;
    std::shared_ptr<ScrollViewControlImpl> horizontalControl() const { return m_horizontalControl; }
    std::shared_ptr<ScrollViewControlImpl> verticalControl() const { return m_verticalControl; }

    std::uint32_t flags() const { return m_flags; }
    float scrollSpeed() const { return m_scrollSpeed; }
    void setScrollSpeed(float speed) { m_scrollSpeed = speed; }
    bool smoothScrolling() const { return m_smoothScrolling; }
    void setSmoothScrolling(bool on) { m_smoothScrolling = on; }
    bool scrollbarOverlap() const { return m_scrollbarOverlap; }
    void setScrollbarOverlap(bool on);
    const std::optional<std::pair<std::uint32_t, std::uint32_t>>& gridSize() const { return m_gridSize; }
    void setGridSize(std::uint32_t columns, std::uint32_t rows);
    bool dirty() const { return m_dirty; }
    void markDirty() { m_dirty = true; }
    float autoScrollSpeed() const { return m_autoScrollSpeed; }
    void setAutoScrollSpeed(float speed) { m_autoScrollSpeed = speed; }
    float textSelectionScrollPadding() const { return m_textSelectionScrollPadding; }
    void setTextSelectionScrollPadding(float padding) { m_textSelectionScrollPadding = padding; }
    vec2f autoScrollVelocity() const { return m_autoScrollVelocity; }

    enum FadeSide { TopFade = 0, BottomFade = 1, LeftFade = 2, RightFade = 3 };
    // Applies a fade value ("34 30 linear-gradient(...) classes"); an invalid one changes nothing.
    void setFade(FadeSide side, std::string_view value);
    float fadeLength(FadeSide side) const { return m_fadeLengths[side]; }
    UIElement* fadeElement(FadeSide side) const;

    static void registerClass();
    static AttributeRegistry& attributeTable();

    void insertChild(int index, UIElement* child) override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void beforeLayout() override;
    void afterLayout() override;
    void onUpdate() override;
    void fitToChildren() override;
    UIElement* clone() override;

protected:
    // The content's scroll handlers (key 1011) are connected; derived classes build on the tree.
    ElementRef m_scrollable;
    ElementRef m_pagePlaceholder;
    ElementRef m_viewArea;

private:
    void updateFades();
    void onSelectionStarted(UIElement* element);
    void startSelectionAutoScroll();
    void stopSelectionAutoScroll();
    void applyFlagsToContent();

    vec2f m_lastContentSize;
    std::shared_ptr<ScrollViewControlImpl> m_horizontalControl;
    std::shared_ptr<ScrollViewControlImpl> m_verticalControl;
    std::shared_ptr<IScrollBarControl> m_horizontalBar;
    std::shared_ptr<IScrollBarControl> m_verticalBar;
    ElementRef m_fades[4];
    float m_fadeLengths[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::optional<std::pair<std::uint32_t, std::uint32_t>> m_gridSize;
    std::uint32_t m_flags = 0x5F;
    float m_scrollSpeed = 900.0f;
    bool m_smoothScrolling = true;
    bool m_scrollbarOverlap = true;
    bool m_dirty = true;
    connection m_selectionStartConnection;
    connection m_selectionEndConnection;
    float m_textSelectionScrollPadding = 10.0f;
    vec2f m_autoScrollVelocity;
    std::int32_t m_moveListener = 0;
    float m_autoScrollSpeed = 4.0f;
    bool m_autoScrollActive = false;
};

// Implements the scroll view's side of a scroll bar binding along one axis. It outlives its view when the
// bar still holds it and then does nothing, or answers its defaults.
class UIScrollView::ScrollViewControlImpl final : public IScrollViewControl {
public:
    ScrollViewControlImpl(UIScrollView* view, bool vertical);
    ~ScrollViewControlImpl() override;

    // Removes this control's handlers from the content and forgets the view.
    void detach();
    UIScrollView* view() const { return m_view; }
    bool vertical() const { return m_vertical; }
    std::int32_t key() const { return static_cast<std::int32_t>(m_key); }

    void beginDrag() override;
    bool setRelativePosition(float fraction) override;
    void endDrag() override;
    void scrollSteps(int steps) override;
    void scrollToStep(int index) override;
    void scrollPages(int pages) override;
    void scrollToPage(int page) override;
    float contentSize() const override;
    float scrollPosition() const override;
    float viewSize() const override;
    int stepCount() const override;
    int pageCount() const override;
    void onScrollStart(Callback callback) override;
    void onRelease(Callback callback) override;
    void onScrollStop(Callback callback) override;
    void onHover(Callback callback) override;
    void onLeave(Callback callback) override;
    void requestLayout() override;

private:
    UIDraggable* content() const;
    float axis(vec2f v) const { return m_vertical ? v.y : v.x; }
    vec2f along(float value) const { return m_vertical ? vec2f{0.0f, value} : vec2f{value, 0.0f}; }
    // Milliseconds of a smooth move over the distance.
    float duration(float distance) const;

    UIScrollView* m_view;
    bool m_vertical;
    std::uint32_t m_key;
};

} // namespace F2

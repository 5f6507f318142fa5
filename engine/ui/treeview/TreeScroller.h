#pragma once

#include "engine/renderer/canvas/RectF.h"
#include "engine/ui/controls/DragPhysics.h"
#include "engine/ui/widgets/Vec2.h"

#include <cstdint>

namespace F2 {

namespace renderer {
class Canvas;
}

// The tree view's kinetic scroller: dragging the content past a 5-unit threshold, flinging it on release
// and gliding after wheel steps, with the motion of DragPhysics in hard bounds. The view owns it, moves its
// viewport by velocity() once per frame and calls frameStep afterwards; the scroller follows the viewport
// whenever it is at rest, so that jumps made by the view are kept. Positions are the view's content
// coordinates of the viewport's top left corner. Main thread only.
class TreeScroller {
public:
    enum Mode : int { Horizontal = 0, Vertical = 1, Both = 2, None = 3 };
    static constexpr float kDragThreshold = 5.0f;

    TreeScroller();

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    // The displacement the view applies at its next scroll step.
    vec2f velocity() const { return m_velocity; }
    bool isMoving() const;
    // Ends any motion; the next frame step starts from the viewport as it is then.
    void stop();
    float maximumStep() const { return m_maximumStep; }
    void setMaximumStep(float step) { m_maximumStep = step; }
    // A wheel step of min(step, maximum step) × amount along the scrolling axis.
    void wheel(float step, float amount);
    // Pointer kinds 0 press, 1 release, 2 move with the button held; true while it drags or flings the
    // content (the event goes no further then).
    bool handlePointer(vec2f position, int kind);
    bool dragging() const { return m_dragging; }
    // Advances the motion for the viewport (left, top, right, bottom) over content of that size.
    void frameStep(const renderer::canvas::RectF& viewport, vec2f content);
    void pointerLeft() { m_barsHovered = false; }
    // Thin bars at the right and bottom of the rows area (origin and size in the view's coordinates).
    void drawBars(renderer::Canvas& canvas, const renderer::canvas::RectF& viewport, vec2f content,
                  const renderer::canvas::RectF& area) const;
    void setBarColor(std::uint32_t color) { m_barColor = color; }

private:
    static DragPhysics::TimePoint now();
    vec2f along(vec2f v) const;

    DragPhysics m_physics;
    int m_mode = None;
    vec2f m_velocity;
    float m_maximumStep = 120.0f;
    bool m_pressed = false;
    bool m_dragging = false;
    vec2f m_pressPosition;
    vec2f m_lastPosition;
    bool m_barsHovered = false;
    std::uint32_t m_barColor = 0x80FFFFFFu;
};

} // namespace F2

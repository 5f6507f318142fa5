#pragma once

#include "engine/renderer/canvas/RectF.h"
#include "engine/ui/controls/DragPhysics.h"
#include "engine/ui/element/HandlerList.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/Vec2.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace F2 {

class AttributeRegistry;

// An element whose own position the user moves: by dragging it, by the wheel, by kinetic motion after a
// release and by scroll requests. Its embedded DragPhysics computes the position within bounds that follow
// from the parent's size, and the position is written to the element once per frame. It is the content of
// every scroll view and the movable knob of scroll bars and sliders, and it draws only the children that
// lie in its visible area. Main thread only.
class UIDraggable : public UIElement {
public:
    enum Flags : std::uint32_t {
        Vertical = 0x01,
        Horizontal = 0x02,
        // Offsets count from the far bound and the bounds are [min(parent - size, 0), 0]: scrolled content.
        // Without it the offset is position - min within [0, max(parent - size, 0)]: a knob in a track.
        ContentMode = 0x04,
        // The first 4 units of a drag decide its axis; the other axis stays while tracking or wheeling.
        AxisLock = 0x08,
        // A press with the primary mouse button held starts tracking too, not only a touch.
        MouseDrag = 0x10,
        ForceDrawMode = 0x20,
        // The wheel moves the content vertically (only when the horizontal bit is clear).
        Wheel = 0x40,
        // While the pointer is outside the drag area, movement towards it is ignored.
        ConfinePointer = 0x80,
    };
    enum DragState : std::uint8_t { Pressed = 0, Dragging = 1, Released = 2, Idle = 3 };

    // The on-screen keyboard state that decides whether the position is written in virtual-keyboard mode;
    // the application core installs the answers. Unset answers are false.
    struct VirtualKeyboardQuery {
        std::function<bool()> mode;
        std::function<bool()> shown;
        std::function<bool()> undocked;
        std::function<bool()> sliding;
    };
    static VirtualKeyboardQuery& virtualKeyboardQuery();

    static constexpr int kWheelKey = 1001;

    UIDraggable();
    ~UIDraggable() override;

    // All accept, or the drag is refused.
    BasicHandlerList<UIDraggable*> onDragStart;
    BasicHandlerList<UIDraggable*> onRelease;
    BasicHandlerList<UIDraggable*> onStop;
    // (draggable, new position, old position)
    BasicHandlerList<UIDraggable*, const vec2f&, const vec2f&> onMove;
    BasicHandlerList<UIDraggable*, const vec2f&> onOverscroll;

    DragPhysics& physics() { return m_physics; }
    const DragPhysics& physics() const { return m_physics; }
    std::uint32_t flags() const { return m_flags; }
    void setFlags(std::uint32_t bits);
    DragState dragState() const { return m_dragState; }
    int axisLock() const { return m_axisLock; }

    vec2f offset() const;
    vec2f relativeOffset() const;
    const DragPhysics::Bounds& bounds() const { return m_bounds; }
    // The custom area (x0, y0, x1, y1) in the parent's coordinates, else the parent's extent.
    renderer::canvas::RectF dragArea();
    void setDragArea(std::optional<renderer::canvas::RectF> area) { m_dragArea = area; }
    vec2f parentExtent();
    vec2f offsetToPosition(vec2f offset, vec2f position) const;
    bool canMoveX() const;
    bool canMoveY() const;
    bool isMoving() const;
    bool isActive() const;

    void scrollBy(vec2f delta, float durationMs = 0.0f);
    void scrollTo(vec2f offset, float durationMs);
    // Jumps there through the physics; what a scroll bar does while it holds the content.
    void setOffset(vec2f offset);
    // Places the element only; the physics keeps its position.
    void moveElementToOffset(vec2f offset);
    void hold();
    void unhold();
    void stopMotion();

    void updateBounds();
    void applyPosition(bool snap);
    void beginDrag();
    void endDrag();
    void finishMotion();
    void removeTouchListeners();

    // The type record (name "draggable") and its attribute table, which holds no names of its own.
    static void registerClass();
    static AttributeRegistry& attributeTable();

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    UIElement* clone() override;
    void beforeLayout() override;
    void afterLayout() override;
    void onUpdate() override;
    void onPress(float x, float y) override;
    void draw(renderer::Canvas& canvas, bool noSnap) override;

    // Steady-clock nanoseconds of the UI's clock.
    static DragPhysics::TimePoint now();

private:
    void onDownListener(float x, float y);
    void onMoveListener(float x, float y);
    void onUpListener(float x, float y);
    bool onWheelEvent();
    void moveTo(vec2f position, float durationMs);
    void finishImmediateMove();
    vec2f offsetOf(vec2f position) const;
    renderer::canvas::RectF dragAreaInWindow();
    vec2f elementPosition() const { return {x(), y()}; }

    DragPhysics m_physics;
    DragPhysics::Bounds m_bounds = DragPhysics::emptyBounds();
    std::optional<renderer::canvas::RectF> m_dragArea;
    std::uint32_t m_flags = 0;
    DragState m_dragState = Idle;
    std::uint32_t m_moveDirection = 0;
    vec2f m_lastPointer;
    std::int32_t m_downListener = 0;
    std::int32_t m_moveListener = 0;
    std::int32_t m_upListener = 0;
    std::uint8_t m_axisLock = 0;
};

} // namespace F2

#pragma once

#include "engine/ui/widgets/Vec2.h"

namespace F2 {

class UIScrollBar;
class ViewBase;
namespace renderer {
class Canvas;
}

// The scrolling companion of an item view: owns the view's two scroll bars (outside the element tree: it
// places, updates, draws and feeds them itself), knows the axes the view scrolls along, and keeps the
// kinetic velocity (pixels per frame) that wheel and fling give and lets it die away by a fixed factor per
// frame. The view moves its content by the velocity once per frame. Main thread only.
class ViewScroller {
public:
    enum Mode : int { Horizontal = 0, Vertical = 1, Both = 2, None = 3 };
    enum PointerKind : int { Press = 0, Release = 1, Drag = 2, Hover = 4 };

    explicit ViewScroller(ViewBase* view);
    ~ViewScroller();
    ViewScroller(const ViewScroller&) = delete;
    ViewScroller& operator=(const ViewScroller&) = delete;

    void rebuildBars();
    void setMode(int mode);
    int mode() const { return m_mode; }
    void setBarThickness(float thickness);
    float barThickness() const;
    void setDecrease(float value) { m_decrease = value > 0.0f ? value : 0.0f; }
    float decrease() const { return m_decrease; }
    void setMaxStep(float value) { m_maxStep = value > 0.0f ? value : 0.0f; }
    float maxStep() const { return m_maxStep; }
    // A wheel step: min(step, maxStep) * factor along the scrolling axis.
    void addWheel(float step, float factor);
    void stop() { velocity = {0.0f, 0.0f}; }
    void stopAxis(int axis);
    bool isMoving() const;
    // Once per frame: places the bars and sets their ranges from the view, then decays the velocity.
    void update();
    void draw(renderer::Canvas& canvas);
    // A pointer event at a point in the view's coordinates; true when a bar took it.
    bool dispatchMouse(vec2f point, int kind);
    void fadeBars();
    void restyleBars();

    UIScrollBar* verticalBar() const { return m_verticalBar; }
    UIScrollBar* horizontalBar() const { return m_horizontalBar; }

    bool barsVisible = true;
    vec2f velocity;

private:
    // Places one bar along its side of the view and sets its range and position.
    void updateBar(UIScrollBar* bar, int axis);
    bool eligible(const UIScrollBar* bar) const;
    static bool contains(UIScrollBar* bar, vec2f point);
    // Moves the view to the place on the bar under the point.
    void scrollFromBar(UIScrollBar* bar, vec2f point);

    int m_mode = Vertical;
    float m_decrease = 0.5f;
    float m_maxStep = 5.0f;
    UIScrollBar* m_verticalBar = nullptr;
    UIScrollBar* m_horizontalBar = nullptr;
    UIScrollBar* m_heldBar = nullptr;
    ViewBase* m_view;
};

} // namespace F2

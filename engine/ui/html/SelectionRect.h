#pragma once

namespace F2::html {

class BlockRect;

// A document's selection: the moving point (x1, y1), where the pointer is now, and the anchor (x2, y2),
// where the press happened. A rectangle whose points lie less than 3 apart on both axes is tiny and
// selects nothing.
class SelectionRect {
public:
    static constexpr float kTinyDistance = 3.0f;

    // Both points at (x, y): a press.
    void reset(float x, float y);
    // The moving point only: a drag.
    void moveTo(float x, float y);

    float x1() const { return m_x1; }
    float y1() const { return m_y1; }
    float x2() const { return m_x2; }
    float y2() const { return m_y2; }
    float top() const;
    float bottom() const;
    float left() const;
    float right() const;
    bool isTiny() const;

    // Whether the rectangle falls under the selection: whole rows between the two points, the tail of the
    // first row and the head of the last.
    bool covers(const BlockRect& rect) const;

private:
    float m_x1 = 0.0f;
    float m_y1 = 0.0f;
    float m_x2 = 0.0f;
    float m_y2 = 0.0f;
};

} // namespace F2::html

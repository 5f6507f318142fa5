#pragma once

namespace F2::html {

// A rectangle of the block tree: x, y, width, height, with right = x + width and bottom = y + height.
class BlockRect {
public:
    BlockRect() = default;
    BlockRect(float x, float y, float width, float height)
        : m_x(x)
        , m_y(y)
        , m_width(width)
        , m_height(height) {}
    BlockRect(const BlockRect&) = default;
    BlockRect& operator=(const BlockRect&) = default;
    virtual ~BlockRect() = default;

    float x() const { return m_x; }
    float y() const { return m_y; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    float right() const { return m_x + m_width; }
    float bottom() const { return m_y + m_height; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    void setWidth(float width) { m_width = width; }
    void setHeight(float height) { m_height = height; }
    // Keep x (y) and change the width (height).
    void setRight(float right) { m_width = right - m_x; }
    void setBottom(float bottom) { m_height = bottom - m_y; }
    void moveBy(float dx, float dy) {
        m_x += dx;
        m_y += dy;
    }

    // The four fields only; what a derived rectangle adds stays.
    void copyFrom(const BlockRect& other);
    // True when the width or the height is 0.
    bool isEmpty() const { return m_width == 0.0f || m_height == 0.0f; }
    // Edges included.
    bool contains(float px, float py) const;
    // Both corners of `other` are contained, edges included.
    bool containsRect(const BlockRect& other) const;
    // Grows to the smallest rectangle holding both.
    void unite(const BlockRect& other);

protected:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
};

} // namespace F2::html

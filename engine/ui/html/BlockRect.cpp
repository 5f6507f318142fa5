#include "engine/ui/html/BlockRect.h"

#include <algorithm>

namespace F2::html {

void BlockRect::copyFrom(const BlockRect& other) {
    m_x = other.m_x;
    m_y = other.m_y;
    m_width = other.m_width;
    m_height = other.m_height;
}

bool BlockRect::contains(float px, float py) const {
    return m_x <= px && px <= right() && m_y <= py && py <= bottom();
}

bool BlockRect::containsRect(const BlockRect& other) const {
    return contains(other.x(), other.y()) && contains(other.right(), other.bottom());
}

void BlockRect::unite(const BlockRect& other) {
    const float newRight = std::max(right(), other.right());
    const float newBottom = std::max(bottom(), other.bottom());
    m_x = std::min(m_x, other.m_x);
    m_y = std::min(m_y, other.m_y);
    setRight(newRight);
    setBottom(newBottom);
}

} // namespace F2::html

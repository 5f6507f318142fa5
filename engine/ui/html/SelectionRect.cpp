#include "engine/ui/html/SelectionRect.h"

#include "engine/ui/html/BlockRect.h"

#include <algorithm>
#include <cmath>

namespace F2::html {

void SelectionRect::reset(float x, float y) {
    m_x1 = m_x2 = x;
    m_y1 = m_y2 = y;
}

void SelectionRect::moveTo(float x, float y) {
    m_x1 = x;
    m_y1 = y;
}

float SelectionRect::top() const {
    return std::min(m_y1, m_y2);
}

float SelectionRect::bottom() const {
    return std::max(m_y1, m_y2);
}

float SelectionRect::left() const {
    return std::min(m_x1, m_x2);
}

float SelectionRect::right() const {
    return std::max(m_x1, m_x2);
}

bool SelectionRect::isTiny() const {
    return std::fabs(m_x1 - m_x2) < kTinyDistance && std::fabs(m_y1 - m_y2) < kTinyDistance;
}

bool SelectionRect::covers(const BlockRect& rect) const {
    if (top() <= rect.y() && bottom() >= rect.bottom())
        return true;
    const bool movingRow = rect.y() < m_y1 && m_y1 < rect.bottom();
    const bool anchorRow = rect.y() < m_y2 && m_y2 < rect.bottom();
    if (movingRow && !anchorRow)
        return m_y2 > m_y1 ? rect.right() >= m_x1 : rect.x() <= m_x1;
    if (movingRow && anchorRow)
        return !(left() > rect.right()) && !(right() < rect.x());
    if (anchorRow)
        return m_y1 < m_y2 ? rect.x() <= m_x2 : rect.right() >= m_x2;
    return false;
}

} // namespace F2::html

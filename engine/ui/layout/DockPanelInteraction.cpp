// The dock panel's pointer interaction: live grid-line drags within minimum part sizes, swapping parts by
// dragging their handles, the drop highlights and the cursor.

#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/DockPanel.h"

#include <numeric>

namespace F2 {

namespace {

enum CursorKind : int {
    CursorArrow = 0,
    CursorHandle = 1,
    CursorResizeWE = 4,
    CursorResizeNS = 5,
    CursorMove = 6
};

using RectF = renderer::canvas::RectF;

// Moves grid line `line` to `percent` of the panel: the sizes either side change by the difference and the
// last one takes what the others leave, so that no gap opens at the far edge.
void moveLine(std::vector<float>& sizes, int line, float percent) {
    const auto c = static_cast<std::size_t>(line);
    if (c + 1 >= sizes.size())
        return;
    const float edge =
        std::accumulate(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(c) + 1, 0.0f);
    const float d = percent - edge;
    sizes[c] += d;
    sizes[c + 1] -= d;
    sizes.back() = 100.0f - std::accumulate(sizes.begin(), sizes.end() - 1, 0.0f);
}

} // namespace

int DockPanel::computeCursorKind() const {
    if (m_draggedColumnLine != -1)
        return m_draggedRowLine != -1 ? CursorMove : CursorResizeWE;
    if (m_draggedRowLine != -1)
        return CursorResizeNS;
    return m_hoveredPart ? CursorHandle : CursorArrow;
}

void DockPanel::applyCursor(int kind) {
    UIEnvironment::current().setCursorId(kind);
    m_cursorKind = kind;
}

void DockPanel::enableChildren(bool enabled) {
    for (UIElement* child : children())
        child->setEnabled(enabled);
}

RectF DockPanel::partRect(UIElement* part) {
    const auto [x, y] = part->getPosition();
    const auto [w, h] = part->getSize();
    return {x, y, x + w, y + h};
}

bool DockPanel::hitTest(float x, float y, bool drag) {
    m_draggedColumnLine = m_draggedRowLine = m_dragIndex = -1;
    m_hoveredPart = nullptr;
    bool handled = false;
    const std::vector<UIElement*> list = children();
    if (list.size() >= 2) {
        m_dragIndex = 0;
        for (const DragArea& area : m_dragAreas) {
            if (!RectF{area.left, area.top, area.right, area.bottom}.contains(x, y))
                continue;
            if (area.id > 0)
                m_draggedRowLine = area.id - 1;
            else
                m_draggedColumnLine = -area.id - 1;
            m_dragIndex = -1;
            handled = true;
        }
        if (!handled) {
            bool found = false;
            for (std::size_t i = 0; i < list.size() && !found; ++i) {
                UIElement* part = list[i];
                m_dragIndex = static_cast<int>(i);
                // A part still on its way to a slot cannot be grabbed.
                if (drag && part->hasAnimationGroup())
                    continue;
                const auto [px, py] = part->getPosition();
                const float pw = part->getWidth();
                const RectF handle{px - m_handleInsetLeft, py - m_handleInsetTop,
                                   px + pw + m_handleInsetRight, py + m_handleHeight};
                if (!handle.contains(x, y))
                    continue;
                found = true;
                m_hoveredPart = part;
                handled = true;
                if (!drag) {
                    m_dragIndex = -1;
                    break;
                }
                if (m_dragGhost)
                    m_dragGhost->deleteLater();
                auto* ghost = new UIElement();
                ghost->setPosition(px, py);
                ghost->setSize(pw, part->getHeight());
                const Color c = dragColor();
                ghost->setColor(c.r, c.g, c.b, c.a);
                ghost->setShader("coloradd");
                ghost->setBackgroundImage("black");
                addChild(ghost);
                m_dragGhost = ghost;
                m_partStartPosition = {px, py};
                m_lastPointer = {x, y};
                if (lastChild() != part)
                    moveChildToEnd(part);
            }
            if (!found)
                m_dragIndex = -1;
        }
    }
    const int kind = computeCursorKind();
    if (kind != m_cursorKind || handled || drag)
        applyCursor(kind);
    return handled;
}

bool DockPanel::onHover(float x, float y) {
    return hitTest(x, y, false);
}

bool DockPanel::onDragStart(float x, float y) {
    return hitTest(x, y, true);
}

bool DockPanel::resizeGrid(float x, float y) {
    enableChildren(false);
    DockScheme s = m_scheme;
    std::vector<RectF> before;
    computePartRects(s, false, before);
    if (m_draggedColumnLine != -1)
        moveLine(s.columnWidths, m_draggedColumnLine, x * 100.0f / getWidth());
    if (m_draggedRowLine != -1)
        moveLine(s.rowHeights, m_draggedRowLine, y * 100.0f / getHeight());
    std::vector<RectF> after;
    computePartRects(s, false, after);
    bool columnsOk =
        std::none_of(s.columnWidths.begin(), s.columnWidths.end(), [](float w) { return w < 0.0f; });
    bool rowsOk = std::none_of(s.rowHeights.begin(), s.rowHeights.end(), [](float h) { return h < 0.0f; });
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (after[i].width() < before[i].width() && after[i].width() < m_minPartWidth)
            columnsOk = false;
        if (after[i].height() < before[i].height() && after[i].height() < m_minPartHeight)
            rowsOk = false;
    }
    if (columnsOk)
        m_scheme.columnWidths = s.columnWidths;
    if (rowsOk)
        m_scheme.rowHeights = s.rowHeights;
    if (columnsOk || rowsOk) {
        // The parts follow the line at once.
        const bool animations = m_animationsEnabled;
        m_animationsEnabled = false;
        requestLayout(true, true);
        m_animationsEnabled = animations;
    }
    applyCursor(computeCursorKind());
    return true;
}

bool DockPanel::onDragMove(float x, float y) {
    if (m_draggedColumnLine != -1 || m_draggedRowLine != -1)
        return resizeGrid(x, y);
    if (!m_hoveredPart || m_dragIndex == -1)
        return false;
    UIElement* part = m_hoveredPart;
    if (x != m_lastPointer.first || y != m_lastPointer.second) {
        enableChildren(false);
        part->setX(part->x() + (x - m_lastPointer.first));
        part->setY(part->y() + (y - m_lastPointer.second));
        m_lastPointer = {x, y};
        if (m_dragGhost)
            m_dragGhost->setPosition(part->x(), part->y());
        RectF next;
        for (UIElement* child : children()) {
            if (child == m_dragGhost)
                continue;
            // The dragged part counts where it came from, so that its old slot can be highlighted.
            RectF r = partRect(child);
            if (child == part)
                r = {m_partStartPosition.first, m_partStartPosition.second,
                     m_partStartPosition.first + r.width(), m_partStartPosition.second + r.height()};
            if (r.contains(x, y)) {
                next = r;
                break;
            }
        }
        const std::int64_t now = UIEnvironment::current().elapsedMs();
        if (next != m_highlight && !m_highlight.isEmpty()) {
            m_previousHighlight = m_highlight;
            m_fadeStart = now;
        }
        if (!next.isEmpty() && m_highlight.isEmpty())
            m_fadeStart = now;
        setDrawnValue(m_highlight, next);
    }
    applyCursor(computeCursorKind());
    return true;
}

UIElement* DockPanel::putBackLiftedPart() {
    UIElement* part = m_hoveredPart;
    if (m_dragGhost)
        m_dragGhost->deleteLater();
    m_dragGhost = nullptr;
    if (UIElement* there = childAt(static_cast<std::size_t>(m_dragIndex)); there && there != part)
        moveChildBefore(there, part);
    return part;
}

bool DockPanel::onDragEnd(float x, float y) {
    bool handled = false;
    if (m_hoveredPart && m_dragIndex != -1) {
        UIElement* part = putBackLiftedPart();
        UIElement* target = nullptr;
        for (UIElement* child : children()) {
            if (child != part && partRect(child).contains(x, y)) {
                target = child;
                break;
            }
        }
        const auto [w, h] = part->getSize();
        const RectF start{m_partStartPosition.first, m_partStartPosition.second,
                          m_partStartPosition.first + w, m_partStartPosition.second + h};
        if (target) {
            const RectF slot = partRect(target);
            swapChildren(part, target);
            placePart(part, slot, true);
            placePart(target, start, true);
        } else {
            placePart(part, start, false);
        }
        handled = true;
    }
    enableChildren(true);
    m_previousHighlight = m_highlight;
    if (!m_previousHighlight.isEmpty())
        m_fadeStart = UIEnvironment::current().elapsedMs();
    m_highlight = RectF{};
    invalidateDrawing();
    m_draggedColumnLine = m_draggedRowLine = m_dragIndex = -1;
    m_hoveredPart = nullptr;
    applyCursor(CursorArrow);
    return handled;
}

void DockPanel::cancelDrag() {
    if (m_hoveredPart && m_dragIndex != -1) {
        UIElement* part = putBackLiftedPart();
        part->setPositionImmediately(m_partStartPosition.first, m_partStartPosition.second);
        m_hoveredPart = nullptr;
        m_dragIndex = -1;
        m_highlight = m_previousHighlight = RectF{};
        invalidateDrawing();
        enableChildren(true);
        applyCursor(computeCursorKind());
    }
    m_draggedColumnLine = m_draggedRowLine = -1;
}

} // namespace F2

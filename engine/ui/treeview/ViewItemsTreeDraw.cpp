// The tree view's frame: the per-frame update, the visible range (row virtualisation), drawing of the
// header row, rows, backgrounds, separators and column lines, and the scrolling operations.
#include "engine/base/Logger.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/treeview/ViewItemsTree.h"
#include "engine/ui/widgets/FadeValue.h"

#include <algorithm>
#include <cmath>

namespace F2 {

using renderer::canvas::RectF;

namespace {

constexpr float kEpsilon = 2.3841858e-7f;

float screenScale() {
    const float scale = MVScreen::instance()->m_scale;
    return scale > 0.0f ? scale : 1.0f;
}

std::int64_t nowNs() {
    return UIEnvironment::current().elapsedMs() * 1'000'000;
}

bool sameRect(const RectF& a, const RectF& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

float ViewItemsTree::snapped(float value) {
    const float scale = screenScale();
    return std::floor(value / scale) * scale;
}

// --- Per-frame update ------------------------------------------------------------------------------------

void ViewItemsTree::onUpdate() {
    m_viewHeader->setViewportWidth(static_cast<int>(getWidth()));
    m_contentWidth = m_viewHeader->totalWidth();
    m_origin.y = static_cast<float>(m_viewHeader->headerHeight());
    // The scroller's bars and the drag handler's viewport start below the header.
    setContentInsets(m_origin);
    if (m_rowsRebuild)
        rebuildRows();
    const int count = static_cast<int>(m_rows.size());
    if (m_measuredRowCount == -1 || m_measuredRowCount < count)
        measureRows(std::max(m_measuredRowCount, 0), m_measureBatch);
    applyScroll();
    const float w = getWidth() + 0.5f - m_origin.x;
    const float h = getHeight() + 0.5f - m_origin.y;
    const bool wide = static_cast<float>(m_contentWidth) > w;
    const bool tall = m_contentHeight > h;
    const int mode = wide && tall ? ViewScroller::Both
                     : wide       ? ViewScroller::Horizontal
                     : tall       ? ViewScroller::Vertical
                                  : ViewScroller::None;
    if (mode != m_scroller->mode())
        m_scroller->setMode(mode);
    claimDrag(mode != ViewScroller::None);
    startPendingAppearance();
    m_scroller->update();
    keepLive(m_scroller->isMoving() || std::any_of(m_animations.begin(), m_animations.end(),
                                                   [](const ItemAnimation& a) { return !a.idle(); }));
    if (m_scroller->isMoving()) {
        if (m_lastPointer.x >= 0.0f && m_lastPointer.y >= 0.0f && !dragScrolling())
            dispatchPointer(m_lastPointer, PointerHover);
    }
    advanceItemAnimations();
    updateFades();
    if (!m_rows.empty() && m_scroller->isMoving() && count - m_endVisibleRow < 5 && model() &&
        model()->canFetchMore(rootIndex()))
        model()->fetchMore(rootIndex());
    // The element layer takes hover off cells the pointer left; in row mode the whole row keeps it.
    if (m_hovered.isValid())
        setCellHover(m_hovered.index(), true);
    // Rows are not in the child list: their cells' handlers and animations run from here.
    if (m_header.element)
        updateTree(m_header.element);
    for (int r = std::max(m_firstVisibleRow, 0); r < m_endVisibleRow; ++r) {
        if (UIRow* row = m_rows[static_cast<std::size_t>(r)].element)
            updateTree(row);
    }
    if (UIElement* editor = m_editor.get())
        updateTree(editor);
}

// A per-frame handler marks the tree's frames live while the content or its rows move by themselves.
void ViewItemsTree::keepLive(bool on) {
    constexpr int kLiveKey = 1001;
    if (on == m_live)
        return;
    m_live = on;
    if (on)
        events().frame.assign(kLiveKey, [] { return false; });
    else
        events().frame.remove(kLiveKey);
}

void ViewItemsTree::advanceItemAnimations() {
    const std::int64_t now = nowNs();
    for (ItemAnimation& state : m_animations) {
        if (state.idle() || state.start > now)
            continue;
        invalidateDrawing();
        if (now >= state.end) {
            state = ItemAnimation();
            continue;
        }
        const double p =
            static_cast<double>(now - state.start) / static_cast<double>(state.end - state.start);
        const double q = p - 1.0;
        const double eased = q * q * (q * 2.70158 + 1.70158) + 1.0;
        state.opacity = 1.0f;
        state.angle = static_cast<float>(90.0 * eased - 90.0);
    }
}

void ViewItemsTree::applyScroll() {
    if (!m_viewport.isEmpty()) {
        const vec2f v = m_scroller->velocity;
        m_viewport.left += v.x;
        m_viewport.right += v.x;
        m_viewport.top += v.y;
        m_viewport.bottom += v.y;
    }
    const vec2f size{getWidth() - m_origin.x, getHeight() - m_origin.y};
    const vec2f content = contentSize();
    if (m_viewport.isEmpty()) {
        m_viewport = {0.0f, 0.0f, size.x, size.y};
        m_scroller->stop();
    } else {
        m_viewport.right = m_viewport.left + size.x;
        m_viewport.bottom = m_viewport.top + size.y;
        auto clampAxis = [](float& low, float& high, float extent) {
            const float length = high - low;
            if (high > extent) {
                high = extent;
                low = high - length;
            }
            if (low < 0.0f) {
                low = 0.0f;
                high = length;
            }
        };
        clampAxis(m_viewport.left, m_viewport.right, content.x);
        clampAxis(m_viewport.top, m_viewport.bottom, content.y);
    }
    if (!sameRect(m_viewport, m_previousViewport)) {
        viewportChanged.emit(m_viewport, RectF{0.0f, 0.0f, content.x, content.y});
        invalidateDrawing();
        updateVisibleRange();
    }
    m_previousViewport = m_viewport;
}

// --- Visible range ---------------------------------------------------------------------------------------

bool ViewItemsTree::rowCoversY(int row, float y) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    rowContains(0.0f, row);
    const RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    return entry.top <= y && y < static_cast<float>(entry.top + entry.height + m_rowSeparatorWidth);
}

void ViewItemsTree::updateVisibleRange() {
    if (m_rowsRebuild)
        return;
    const int count = static_cast<int>(m_rows.size());
    if (count == 0 || m_viewport.isEmpty()) {
        if (m_firstVisibleRow != -1 || m_firstVisibleColumn != -1) {
            releaseRows(std::max(m_firstVisibleRow, 0), std::min(m_endVisibleRow, count));
            visibleRowsChanged.emit(-1, -1);
            visibleColumnsChanged.emit(-1, -1);
        }
        m_firstVisibleRow = m_endVisibleRow = m_firstVisibleColumn = m_endVisibleColumn = -1;
        return;
    }
    m_viewHeader->setScrollX(m_viewport.left);

    const float top = std::floor(m_viewport.top);
    int first = std::clamp(m_firstVisibleRow < 0 ? 0 : m_firstVisibleRow, 0, count - 1);
    if (!rowCoversY(first, top)) {
        const bool down = top >= m_rows[static_cast<std::size_t>(first)].top;
        while (!rowCoversY(first, top) && (down ? first < count - 1 : first > 0))
            first += down ? 1 : -1;
    }
    int last = std::clamp(std::max(m_endVisibleRow - 1, 0), 0, count - 1);
    if (!rowAtViewportBottom(last)) {
        const float bottom = getHeight() - m_origin.y + m_viewport.top;
        const bool down = bottom >= m_rows[static_cast<std::size_t>(last)].top;
        while (!rowAtViewportBottom(last) && (down ? last < count - 1 : last > 0))
            last += down ? 1 : -1;
    }
    int end = std::max(last + 1, first + 1);
    const int editorRow = m_editor.get() ? rowOf(m_editorIndex.index()) : -1;
    if (editorRow >= 0) {
        first = std::min(first, editorRow);
        end = std::max(end, editorRow + 1);
    }

    const int columns = m_viewHeader->columnCount();
    const int left = static_cast<int>(snapped(m_viewport.left));
    int firstColumn = columns;
    for (int c = 0; c < columns; ++c) {
        if (columnContains(c, static_cast<float>(left))) {
            firstColumn = c;
            break;
        }
    }
    int endColumn = columns;
    if (m_viewHeader->rightPinnedWidth() <= 0) {
        const int right = static_cast<int>(snapped(getWidth() + m_viewport.left));
        for (int c = firstColumn; c < columns; ++c) {
            if (columnContains(c, static_cast<float>(right))) {
                endColumn = c + 1;
                break;
            }
        }
    }
    if (editorRow >= 0) {
        const int editorColumn = m_viewHeader->visualColumn(m_editorIndex.column());
        if (editorColumn >= 0) {
            firstColumn = std::min(firstColumn, editorColumn);
            endColumn = std::max(endColumn, editorColumn + 1);
        }
    }
    const bool columnsChanged = firstColumn != m_firstVisibleColumn || endColumn != m_endVisibleColumn;
    const int oldFirst = m_firstVisibleRow;
    const int oldEnd = m_endVisibleRow;
    if (columnsChanged) {
        // Cells of columns that leave go back to their factories before the fields change.
        if (oldFirst >= 0)
            releaseRows(oldFirst, std::min(oldEnd, count));
        m_firstVisibleColumn = firstColumn;
        m_endVisibleColumn = endColumn;
        visibleColumnsChanged.emit(firstColumn, endColumn);
    }
    if (first == oldFirst && end == oldEnd) {
        if (columnsChanged)
            bindRows(first, end);
        return;
    }
    if (columnsChanged || oldFirst < 0 || end <= oldFirst || oldEnd <= first) {
        if (!columnsChanged && oldFirst >= 0)
            releaseRows(oldFirst, std::min(oldEnd, count));
        bindRows(first, end);
    } else {
        if (first > oldFirst)
            releaseRows(oldFirst, first);
        if (end < oldEnd)
            releaseRows(end, std::min(oldEnd, count));
        if (first < oldFirst)
            bindRows(first, oldFirst);
        if (end > oldEnd)
            bindRows(oldEnd, end);
    }
    if (end > oldEnd && count - end < m_visibleRangeThreshold)
        fetchMoreFor(m_rows[static_cast<std::size_t>(end - 1)].parentRow);
    for (int r = first; r < end; ++r) {
        if (m_rows[static_cast<std::size_t>(r)].expanded)
            fetchMoreFor(r);
    }
    m_firstVisibleRow = first;
    m_endVisibleRow = end;
    if (m_hovered.isValid())
        setCellHover(m_hovered.index(), true);
    visibleRowsChanged.emit(first, end);
}

void ViewItemsTree::fetchMoreFor(int row) {
    if (!model())
        return;
    for (int r = row; r >= 0 && r < static_cast<int>(m_rows.size());
         r = m_rows[static_cast<std::size_t>(r)].parentRow) {
        const ModelIndex index = m_rows[static_cast<std::size_t>(r)].index;
        if (model()->canFetchMore(index))
            model()->fetchMore(index);
    }
    if (model()->canFetchMore(rootIndex()))
        model()->fetchMore(rootIndex());
}

void ViewItemsTree::releaseRows(int first, int end) {
    for (int r = std::max(first, 0); r < end && r < static_cast<int>(m_rows.size()); ++r) {
        RowEntry& row = m_rows[static_cast<std::size_t>(r)];
        for (CellEntry& cell : row.cells)
            releaseCell(cell);
        if (!row.element)
            continue;
        if (row.expanded && r + row.shownChildren >= end) {
            detachCells(row.element);
            continue;
        }
        row.element->setStyleStateFlag(StyleRecord::Hovered, false);
        row.element->setStyleStateFlag(StyleRecord::Selected, false);
        row.element->setStyleStateFlag(StyleRecord::Expanded, false);
        detachCells(row.element);
        m_rowPool.push_back(row.element);
        row.element = nullptr;
    }
}

// --- Fades -----------------------------------------------------------------------------------------------

void ViewItemsTree::setFade(int side, std::string_view value) {
    const FadeValue fade(value);
    UIElement* strip = m_fades[side].get();
    if (!fade.valid() || !strip)
        return;
    m_fadeSizes[side] = static_cast<std::int32_t>(fade.size());
    fade.applyTo(*strip, side <= 1);
}

void ViewItemsTree::updateFades() {
    const int mode = m_scroller->mode();
    const bool vertical = mode == ViewScroller::Vertical || mode == ViewScroller::Both;
    const bool horizontal = mode == ViewScroller::Horizontal || mode == ViewScroller::Both;
    const float distances[4] = {m_viewport.top, m_contentHeight - m_viewport.bottom, m_viewport.left,
                                static_cast<float>(m_contentWidth) - m_viewport.right};
    for (int side = 0; side < 4; ++side) {
        UIElement* strip = m_fades[side].get();
        if (!strip)
            continue;
        const auto size = static_cast<float>(m_fadeSizes[side]);
        const bool visible = (side <= 1 ? vertical : horizontal) && size > 1.0f;
        strip->setVisible(visible);
        if (visible)
            strip->setOpacity(std::max(std::min(distances[side] / size, 1.0f), 0.0f));
    }
}

// --- Drawing ---------------------------------------------------------------------------------------------

void ViewItemsTree::layoutHeaderCells() {
    const float height = static_cast<float>(m_viewHeader->headerHeight());
    for (std::size_t c = 0; c < m_header.cells.size(); ++c) {
        UIElement* element = m_header.cells[c].element;
        if (!element)
            continue;
        const int shown = static_cast<int>(c);
        const auto width = static_cast<float>(m_viewHeader->columnWidth(shown));
        element->setXImmediately(m_viewHeader->columnX(shown));
        element->setWidthImmediately(width);
        element->setSize(width, height);
    }
}

float ViewItemsTree::inset(float margin, bool fromRight) {
    if (margin >= 0.0f)
        return margin;
    float remaining = -margin;
    float sum = 0.0f;
    const int columns = m_viewHeader->columnCount();
    for (int i = 0; i < columns && remaining > 0.0f; ++i) {
        const int c = fromRight ? columns - 1 - i : i;
        sum += static_cast<float>(m_viewHeader->columnWidth(c)) * std::min(1.0f, remaining);
        remaining -= 1.0f;
    }
    return sum;
}

void ViewItemsTree::drawRowBackground(renderer::Canvas& canvas, int row, BackgroundKind kind) {
    const RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    const UIRow* element = entry.element;
    const ModelIndex index = kind == HoverBackground ? m_hovered.index() : entry.index;
    const renderer::canvas::Brush brush = rowBackgroundBrush(index, kind, element);
    const renderer::Sprite* image = rowBackgroundImage(index, kind, element);
    const float* margin = m_backgrounds[kind].margin;
    const float top = element->y() + margin[1];
    const float bottom = element->y() + element->height() - margin[3];
    std::vector<RectF> rects;
    const bool wholeRow = kind == ExpandedBackground || (kind == SelectionBackground && m_selectionModeRow) ||
                          (kind == HoverBackground && m_hoverModeRow);
    const float width = getWidth();
    if (wholeRow) {
        rects.push_back({inset(margin[0], false), top, width - inset(margin[2], true), bottom});
    } else {
        const float leftPinned = static_cast<float>(m_viewHeader->leftPinnedWidth());
        const float rightEdge = width - static_cast<float>(m_viewHeader->rightPinnedWidth());
        for (std::size_t c = 0; c < entry.cells.size(); ++c) {
            const UIElement* cell = entry.cells[c].element;
            if (!cell || !cell->parentElement())
                continue;
            const int shown = static_cast<int>(c);
            const bool marked =
                kind == HoverBackground
                    ? entry.cells[c].hovered
                    : selection() && selection()->isSelected(entry.index.sibling(
                                         entry.index.row(), m_viewHeader->logicalColumn(shown)));
            if (!marked)
                continue;
            float l = element->x() + cell->x();
            float r = l + cell->width();
            if (!m_viewHeader->isColumnPinned(shown)) {
                if (l < leftPinned && r > leftPinned)
                    l = leftPinned;
                if (r > rightEdge && l < rightEdge)
                    r = rightEdge;
            }
            rects.push_back({l + std::max(margin[0], 0.0f), top, r - std::max(margin[2], 0.0f), bottom});
        }
    }
    canvas.pushState();
    canvas.setPen(renderer::canvas::Pen::defaultPen(0));
    canvas.setBrush(image ? renderer::canvas::Brush::solid(0xFFFFFFFFu) : brush);
    for (const RectF& rect : rects) {
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            continue;
        if (image)
            canvas.drawSprite(*image, rect);
        else
            canvas.fillRect(rect);
    }
    canvas.popState();
}

void ViewItemsTree::drawRowSeparator(renderer::Canvas& canvas, int p) {
    if (m_viewport.isEmpty())
        return;
    const UIRow* element = p < 0 ? m_header.element : m_rows[static_cast<std::size_t>(p)].element;
    const renderer::canvas::Pen& pen =
        element && element->m_overrides[UIRow::Separator] ? element->m_separator : m_rowSeparator;
    const float* margin = element && element->m_overrides[UIRow::SeparatorMargin] ? element->m_separatorMargin
                                                                                  : m_separatorMargin;
    const float y = (p < 0 ? 0.0f : static_cast<float>(m_rows[static_cast<std::size_t>(p)].top)) -
                    m_viewport.top + m_origin.y;
    canvas.setPen(pen);
    canvas.drawLine({m_origin.x + inset(margin[0], false), y},
                    {getWidth() - m_origin.x - inset(margin[2], true), y});
}

void ViewItemsTree::drawContent(renderer::Canvas& canvas) {
    UIElement::drawContent(canvas);
    const float scale = screenScale();
    const float sx = -snapped(m_viewport.isEmpty() ? 0.0f : m_viewport.left);
    const float sy = snapped(m_viewport.isEmpty() ? 0.0f : m_viewport.top);
    const float width = getWidth();
    const float height = getHeight();
    if (UIRow* header = m_header.element) {
        layoutHeaderCells();
        canvas.pushClip();
        canvas.setClipRect({0.0f, 0.0f, width, m_origin.y}, true);
        header->setPositionImmediately(m_origin.x + sx, 0.0f);
        header->setSize(static_cast<float>(m_viewHeader->totalWidth()), m_origin.y);
        header->render(canvas);
        canvas.popClip();
    }
    if (UIElement* topFade = m_fades[0].get())
        topFade->setYImmediately(std::max(m_origin.y - 1.0f, 0.0f));
    if (UIElement* leftFade = m_fades[2].get())
        leftFade->setXImmediately(std::max(static_cast<float>(m_viewHeader->leftPinnedWidth()) - 1.0f, 0.0f));
    if (UIElement* rightFade = m_fades[3].get())
        rightFade->setXImmediately(
            std::max(std::trunc(width - static_cast<float>(m_viewHeader->rightPinnedWidth()) -
                                rightFade->width() + 1.0f),
                     0.0f));
    if (m_rebindFirst >= 0 && m_firstVisibleRow >= 0) {
        const int first = std::max(m_rebindFirst, m_firstVisibleRow);
        const int end = std::min(m_rebindEnd, m_endVisibleRow);
        m_rebindFirst = m_rebindEnd = -1;
        if (first < end)
            bindRows(first, end);
        if (m_lastPointer.x >= m_origin.x && m_lastPointer.y >= m_origin.y)
            dispatchPointer(m_lastPointer, PointerHover);
    }
    canvas.pushClip();
    canvas.setClipRect({m_origin.x, m_origin.y, width, height}, true);
    for (int r = std::max(m_firstVisibleRow, 0); r < m_endVisibleRow; ++r) {
        RowEntry& row = m_rows[static_cast<std::size_t>(r)];
        UIRow* element = row.element;
        const float rowTop = std::roundf((row.top - sy + m_origin.y) / scale) * scale;
        const float rowBottom =
            std::roundf((row.top + row.height + m_rowSeparatorWidth - sy + m_origin.y) / scale) * scale;
        for (int c = m_firstVisibleColumn; c >= 0 && c < m_endVisibleColumn; ++c) {
            if (c >= static_cast<int>(row.cells.size()))
                break;
            UIElement* cell = row.cells[static_cast<std::size_t>(c)].element;
            if (!cell)
                continue;
            if (m_measuring == Accurate && std::fabs(cell->getHeight() - row.height) > kEpsilon)
                measureRows(r, m_measureBatch);
            cell->setPositionImmediately(m_viewHeader->columnX(c), 0.0f);
        }
        if (!element)
            continue;
        element->setPositionImmediately(m_origin.x + sx, rowTop);
        element->setSize(static_cast<float>(m_viewHeader->totalWidth()), rowBottom - rowTop);
        const ItemAnimation* state =
            r < static_cast<int>(m_animations.size()) ? &m_animations[static_cast<std::size_t>(r)] : nullptr;
        if (!state || state->idle()) {
            element->setAngle(0.0f);
            element->setOpacity(1.0f);
        } else {
            element->setPivot(0.0f, 0.0f);
            element->setAngle(state->angle);
            element->setOpacity(state->opacity);
        }
        if (row.index.isValid()) {
            auto has = [&](BackgroundKind kind, int colourFlag) {
                return element->m_overrides[colourFlag] || m_backgrounds[kind].brush.kind != 0 ||
                       m_backgrounds[kind].image;
            };
            bool done = false;
            if (selection() && selection()->isRowSelected(row.index) &&
                has(SelectionBackground, UIRow::SelectionColor)) {
                drawRowBackground(canvas, r, SelectionBackground);
                done = m_hoverModeRow;
            }
            if (!done && m_hovered.isValid() && columnZero(m_hovered.index()) == row.index &&
                has(HoverBackground, UIRow::HoverColor)) {
                drawRowBackground(canvas, r, HoverBackground);
                done = m_hoverModeRow;
            }
            if (!done &&
                (row.expanded ||
                 (row.parentRow >= 0 && m_rows[static_cast<std::size_t>(row.parentRow)].expanded)) &&
                has(ExpandedBackground, UIRow::ExpandedColor))
                drawRowBackground(canvas, r, ExpandedBackground);
        }
        element->render(canvas);
    }
    if (m_rowSeparator.style != 0) {
        canvas.beginPath();
        canvas.pushState();
        const int count = static_cast<int>(m_rows.size());
        if (count == 0) {
            drawRowSeparator(canvas, -1);
        } else {
            const int k = m_header.element ? 0 : 1;
            for (int r = std::max(k, m_firstVisibleRow - 1); r < std::min(m_endVisibleRow + 1, count); ++r) {
                const ItemAnimation* state = r < static_cast<int>(m_animations.size())
                                                 ? &m_animations[static_cast<std::size_t>(r)]
                                                 : nullptr;
                canvas.state().opacity = state && !state->idle() ? state->opacity : 1.0f;
                drawRowSeparator(canvas, r);
            }
        }
        canvas.popState();
        canvas.endPath();
    }
    canvas.popClip();
}

void ViewItemsTree::drawOverlay(renderer::Canvas& canvas) {
    m_scroller->draw(canvas);
    UIElement* editor = m_editor.get();
    if (!editor)
        return;
    const RectF cell = cellRect(m_editorIndex.index());
    if (!cell.isEmpty()) {
        editor->setPositionImmediately(cell.left - m_viewport.left + m_origin.x,
                                       cell.top - m_viewport.top + m_origin.y);
        editor->setSize(cell.width(), cell.height());
    }
    canvas.pushClip();
    canvas.setClipRect({m_origin.x, m_origin.y, getWidth(), getHeight()}, true);
    editor->render(canvas);
    canvas.popClip();
}

// The row's cells clipped to three bands: the left-pinned area, the scrolling middle and the right-pinned
// area, so that scrolled cells never show under pinned ones.
void ViewItemsTree::UIRow::draw(renderer::Canvas& canvas, bool noSnap) {
    if (!m_tree) {
        UIElement::draw(canvas, noSnap);
        return;
    }
    ViewHeader& header = m_tree->viewHeader();
    const float rowX = x();
    const float w = width();
    const float h = height();
    const float left = static_cast<float>(header.leftPinnedWidth()) - rowX;
    const float right =
        std::max(m_tree->getWidth() - rowX - static_cast<float>(header.rightPinnedWidth()), 0.0f);
    const RectF leftBand{-rowX, 0.0f, left, h};
    const RectF middleBand{left, 0.0f, right, h};
    const RectF rightBand{right, 0.0f, std::max(w, right), h};
    canvas.pushState();
    canvas.pushTransform();
    const int firstColumn = m_header ? 0 : std::max(m_tree->firstVisibleColumn(), 0);
    const std::vector<UIElement*> cells = childList();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        UIElement* cell = cells[i];
        const int shown = firstColumn + static_cast<int>(i);
        RectF area;
        if (header.isColumnPinned(shown)) {
            area = cell->x() <= left ? leftBand : rightBand;
        } else {
            area = middleBand.intersected(
                {cell->x(), cell->y(), cell->x() + cell->width(), cell->y() + cell->height()});
            if (area.isEmpty() || area.right <= area.left) {
                cell->advanceAnimations();
                continue;
            }
        }
        canvas.pushClip();
        canvas.setClipRect(area, true);
        cell->render(canvas, noSnap);
        canvas.popClip();
    }
    canvas.popTransform();
    canvas.popState();
}

void ViewItemsTree::UIRow::drawOverlay(renderer::Canvas& canvas) {
    if (!m_tree || m_tree->m_columnSeparator.style == 0)
        return;
    ViewHeader& header = m_tree->viewHeader();
    const int columns = header.columnCount();
    const int first = m_header ? 1 : std::max(m_tree->firstVisibleColumn() - 1, 1);
    const int end = m_header ? columns : std::min(m_tree->endVisibleColumn() + 1, columns);
    canvas.beginPath();
    canvas.pushState();
    canvas.setPen(m_tree->m_columnSeparator);
    for (int c = first; c < end; ++c) {
        const float x = header.columnX(c);
        canvas.drawLine({x, 0.0f}, {x, height()});
    }
    canvas.popState();
    canvas.endPath();
}

// --- Scrolling -------------------------------------------------------------------------------------------

float ViewItemsTree::setViewport(vec2f position, bool stopScroller) {
    if (m_viewport.isEmpty())
        return 0.0f;
    const float width = m_viewport.width();
    const float height = m_viewport.height();
    float shift = 0.0f;
    m_viewport.left = position.x;
    m_viewport.top = position.y;
    // The viewport keeps its size.
    m_viewport.right = position.x + width;
    m_viewport.bottom = position.y + height;
    auto clampAxis = [&](float& low, float& high, float extent) {
        if (low < 0.0f) {
            shift = -low;
            high -= low;
            low = 0.0f;
        } else if (high > extent) {
            shift = extent - high;
            low += shift;
            high = extent;
        }
    };
    clampAxis(m_viewport.left, m_viewport.right, static_cast<float>(m_contentWidth));
    clampAxis(m_viewport.top, m_viewport.bottom, m_contentHeight);
    if (stopScroller)
        m_scroller->stop();
    return shift;
}

void ViewItemsTree::scrollTo(const ModelIndex& index, int offset, bool stopScroller) {
    if (m_viewport.isEmpty())
        return;
    const RectF cell = cellRect(index);
    if (cell.isEmpty())
        return;
    const float vw = m_viewport.width();
    const float vh = m_viewport.height();
    switch (offset) {
    case Begin:
        m_viewport = {cell.left, cell.top, cell.left + vw, cell.top + vh};
        break;
    case Middle:
        if (vw > 0.0f && vh > 0.0f) {
            const float left = cell.left - (vw / 2.0f - cell.width() / 2.0f);
            const float top = cell.top - (vh / 2.0f - cell.height() / 2.0f);
            m_viewport = {left, top, left + vw, top + vh};
        }
        break;
    case End:
        if (vw > 0.0f && vh > 0.0f)
            m_viewport = {cell.right - vw, cell.bottom - vh, cell.right, cell.bottom};
        break;
    default:
        getLogger().error("Unhandled ScrollOffset {}", offset);
        return;
    }
    if (stopScroller)
        m_scroller->stop();
}

void ViewItemsTree::resetItems() {
    setHoveredIndex(ModelIndex());
    for (RowEntry& row : m_rows)
        releaseRow(row);
    m_rows.clear();
    m_animations.clear();
    persistentListClear(m_expandedSet);
    persistentListClear(m_pendingAppearance);
    m_measuredRowCount = m_firstVisibleRow = m_endVisibleRow = m_firstVisibleColumn = m_endVisibleColumn = -1;
    m_rowsRebuild = true;
}

} // namespace F2

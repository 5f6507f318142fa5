// The tree view's row list: the depth-first build from the model, row elements and their pool, measuring
// and the binding of cells through the factories.
#include "engine/base/Logger.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/treeview/ViewItemsTree.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

constexpr const char* kColourRoles[] = {"expanded_background_color", "selection_background_color",
                                        "hover_background_color"};
constexpr const char* kImageRoles[] = {"expanded_background", "selection_background", "hover_background"};

} // namespace

void ViewItemsTree::setMeasuring(int mode) {
    if (mode == m_measuring)
        return;
    m_measuring = mode;
    m_measuredRowCount = -1;
}

// --- Building --------------------------------------------------------------------------------------------

void ViewItemsTree::rebuildRows() {
    if (!m_rowsRebuild)
        return;
    closeEditor(false);
    for (RowEntry& row : m_rows)
        releaseRow(row);
    m_rows.clear();
    m_measuredRowCount = m_firstVisibleRow = m_endVisibleRow = m_firstVisibleColumn = m_endVisibleColumn = -1;
    m_topLevelRowCount = 0;
    if (model())
        buildRows(-1);
    m_rowsRebuild = false;
    m_animations.resize(m_rows.size());
}

void ViewItemsTree::buildRows(int p) {
    const ModelIndex parent = p < 0 ? rootIndex() : m_rows[static_cast<std::size_t>(p)].index;
    if (p >= 0 && !parent.isValid())
        return;
    if (model()->canFetchMore(parent))
        model()->fetchMore(parent);
    const int n = model()->rowCount(parent);
    const int columns = model()->columnCount(parent);
    std::uint16_t depth = 0;
    if (p < 0) {
        for (RowEntry& row : m_rows)
            releaseRow(row);
        m_rows.clear();
        m_rows.resize(static_cast<std::size_t>(n));
    } else {
        if (n == m_rows[static_cast<std::size_t>(p)].visibleDescendants)
            return;
        m_rows.insert(m_rows.begin() + p + 1, static_cast<std::size_t>(n), RowEntry());
        depth = static_cast<std::uint16_t>(m_rows[static_cast<std::size_t>(p)].depth + 1);
    }
    int added = 0;
    int previous = -1;
    for (int j = 0; j < n; ++j) {
        const int position = p + 1 + j + added;
        if (previous >= 0)
            m_rows[static_cast<std::size_t>(previous)].hasNextSibling = true;
        previous = position;
        RowEntry& entry = m_rows[static_cast<std::size_t>(position)];
        entry.index = model()->index(j, 0, parent);
        entry.parentRow = p;
        entry.depth = depth;
        entry.cells.resize(static_cast<std::size_t>(std::max(columns, 0)));
        entry.siblingPosition = j;
        if (inExpandedSet(entry.index)) {
            entry.expanded = true;
            const std::size_t before = m_rows.size();
            buildRows(position);
            RowEntry& built = m_rows[static_cast<std::size_t>(position)];
            built.shownChildren =
                static_cast<int>(m_rows.size() - before) > 0 ? model()->rowCount(built.index) : 0;
            built.hasChildren = built.shownChildren > 0;
            added += built.visibleDescendants;
        } else {
            entry.hasChildren = hasChildren(entry.index);
        }
    }
    if (p < 0) {
        m_topLevelRowCount = n;
    } else {
        for (int a = p; a >= 0; a = m_rows[static_cast<std::size_t>(a)].parentRow)
            m_rows[static_cast<std::size_t>(a)].visibleDescendants += n;
    }
    m_rowsRebuild = false;
}

// --- Measuring -------------------------------------------------------------------------------------------

int ViewItemsTree::measureRows(int position, int batch) {
    const int count = static_cast<int>(m_rows.size());
    // Rows waiting for a rebuild may hold indexes the model has re-made.
    if (count == 0 || position < 0 || m_rowsRebuild)
        return -1;
    if (position >= count)
        return count;
    int start = position;
    while (start > 0 && !m_rows[static_cast<std::size_t>(start - 1)].measured)
        --start;
    const int end = std::min(count, start + batch + 1);
    if (m_measuring == Simplified && m_defaultRowHeight == 0)
        m_defaultRowHeight = static_cast<std::int32_t>(std::lroundf(measureCell(0, 0, rootIndex()).y));
    for (int r = start; r < end; ++r) {
        RowEntry& row = m_rows[static_cast<std::size_t>(r)];
        if (r > 0) {
            const RowEntry& before = m_rows[static_cast<std::size_t>(r - 1)];
            row.top = static_cast<std::uint16_t>(m_rowSeparatorWidth + before.top + before.height);
        } else {
            row.top = 0;
        }
        const float height = m_measuring == Accurate ? measureRow(row.index.row(), row.index.parent(), r).y
                                                     : sizeHint(row.index).y;
        row.height = static_cast<std::uint16_t>(std::max(std::roundf(height), 0.0f));
        row.measured = true;
    }
    m_measuredRowCount = end;
    if (end > 0) {
        const RowEntry& last = m_rows[static_cast<std::size_t>(end - 1)];
        m_contentHeight = static_cast<float>(last.height + last.top);
    }
    updateVisibleRange();
    return end;
}

vec2f ViewItemsTree::sizeHint(const ModelIndex& index) {
    vec2f size{static_cast<float>(m_viewHeader->columnWidth(m_viewHeader->visualColumn(index.column()))),
               static_cast<float>(m_defaultRowHeight)};
    const ModelValue hint = index.data("size_hint");
    if (const auto* held = hint.get<vec2f>())
        size = *held;
    return size;
}

float ViewItemsTree::measureIndex(const ModelIndex& index, int row) {
    if (!index.isValid() || !m_viewHeader->isColumnVisible(index.column()))
        return 0.0f;
    if (row >= 0) {
        if (UIElement* bound = refreshCell(index, true, row))
            return bound->getHeight();
    }
    const vec2f hint = sizeHint(index);
    const std::shared_ptr<ViewFactoryBase> factory = factoryFor(index);
    ViewFactoryRequest request = cellRequest(index, MeasureCell, nullptr, row);
    request.cellSize = hint;
    UIElement* element = factory->createElement(request);
    if (!element)
        return hint.y;
    // A dimension the hint leaves at 0 is the element's own.
    if (hint.x > 0.0f)
        element->setWidth(hint.x);
    if (hint.y > 0.0f)
        element->setHeight(hint.y);
    element->setStyleStateFlag(StyleRecord::Expanded, isExpanded(index));
    element->updateLayout();
    const float height = element->getHeight();
    factory->releaseElement(element);
    return height;
}

vec2f ViewItemsTree::measureRow(int modelRow, const ModelIndex& parent, int row) {
    float height = 0.0f;
    const int columns = model()->columnCount(parent);
    if (row < 0)
        row = rowOf(model()->index(modelRow, 0, parent));
    for (int c = 0; c < columns; ++c)
        height = std::max(height, measureIndex(model()->index(modelRow, c, parent), row));
    return {static_cast<float>(m_viewHeader->totalWidth()), height};
}

vec2f ViewItemsTree::measureCell(int modelRow, int modelColumn, const ModelIndex& parent) {
    if (!model() || !m_viewHeader->isColumnVisible(modelColumn))
        return {};
    const ModelIndex index = model()->index(modelRow, modelColumn, parent);
    const float width =
        static_cast<float>(m_viewHeader->columnWidth(m_viewHeader->visualColumn(modelColumn)));
    return {width, measureIndex(index, rowOf(index))};
}

bool ViewItemsTree::rowContains(float y, int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    while (m_measuredRowCount <= row) {
        const int before = m_measuredRowCount;
        measureRows(std::max(m_measuredRowCount, 0), m_measureBatch);
        if (m_measuredRowCount <= before)
            return false;
    }
    const RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    return entry.top <= y && y < static_cast<float>(entry.top + entry.height);
}

int ViewItemsTree::rowAt(float x, float y) {
    if (x < m_origin.x || y < m_origin.y || m_viewport.isEmpty())
        return -1;
    const float cx = m_viewport.left + x - m_origin.x;
    const float cy = m_viewport.top + y - m_origin.y;
    if (cx < 0.0f || cy < 0.0f || cx > static_cast<float>(m_contentWidth) || cy > m_contentHeight)
        return -1;
    // Shown rows are searched first: the pointer is almost always over one of them.
    for (int r = std::max(m_firstVisibleRow, 0); r < m_endVisibleRow; ++r) {
        if (rowContains(cy, r))
            return r;
    }
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        if (rowContains(cy, r))
            return r;
    }
    return -1;
}

bool ViewItemsTree::rowAtViewportBottom(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    const float bottom = std::ceil(getHeight() - m_origin.y + m_viewport.top);
    rowContains(0.0f, row);
    const RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    if (entry.top <= bottom && bottom < static_cast<float>(entry.top + entry.height + m_rowSeparatorWidth))
        return true;
    return row == static_cast<int>(m_rows.size()) - 1 && bottom >= entry.top;
}

// --- Row elements ----------------------------------------------------------------------------------------

ViewItemsTree::UIRow* ViewItemsTree::acquireRowElement() {
    if (!m_rowPool.empty()) {
        UIRow* element = m_rowPool.back();
        m_rowPool.pop_back();
        return element;
    }
    m_rowElements.push_back(std::make_unique<UIRow>(this));
    UIRow* element = m_rowElements.back().get();
    element->setNameString("UIRow_" + std::to_string(m_rowElements.size()));
    element->setOwner(this);
    element->m_separator = m_rowSeparator;
    return element;
}

void ViewItemsTree::setRowStyle(UIRow* element, int row, bool odd) {
    const RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    const int siblings = entry.parentRow < 0
                             ? m_topLevelRowCount
                             : m_rows[static_cast<std::size_t>(entry.parentRow)].shownChildren;
    StyleRecord& style = element->styleRecord();
    style.explicitPosition = static_cast<std::int16_t>(entry.siblingPosition);
    style.explicitPositionFromEnd = static_cast<std::int16_t>(siblings - entry.siblingPosition - 1);
    style.state[StyleRecord::AlternateRow] = odd;
    style.state[StyleRecord::HeaderRow] = false;
    style.needsRestyle = true;
    element->setStyleStateFlag(StyleRecord::Expanded, entry.expanded);
    element->setIndex(entry.index);
}

UIElement* ViewItemsTree::ensureRowElement(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    if (entry.element)
        return entry.element;
    UIRow* element = acquireRowElement();
    entry.element = element;
    entry.expanded = true;
    setRowStyle(element, row, isOddRow(row));
    UIElement* parent = ensureRowElement(entry.parentRow);
    element->styleRecord().styleParent = parent ? parent : this;
    return element;
}

void ViewItemsTree::detachCells(UIElement* rowElement) {
    if (!rowElement)
        return;
    while (rowElement->childCount() > 0)
        rowElement->lastChild()->removeFromParent();
}

void ViewItemsTree::releaseCell(CellEntry& cell) {
    if (!cell.element)
        return;
    if (cell.hovered) {
        cell.hovered = false;
        cell.element->leaveHover();
    }
    // A pooled element keeps no marks of the row it left, nor a subscription to its index.
    if (cell.element->parentElement())
        cell.element->removeFromParent();
    cell.element->setStyleStateFlag(StyleRecord::Selected, false);
    cell.element->setStyleStateFlag(StyleRecord::Expanded, false);
    cell.element->unbindModel();
    if (cell.factory)
        cell.factory->releaseElement(cell.element);
    cell.element = nullptr;
    cell.factory.reset();
}

void ViewItemsTree::releaseRow(RowEntry& row) {
    if (row.element) {
        detachCells(row.element);
        row.element->setStyleStateFlag(StyleRecord::Hovered, false);
        row.element->setStyleStateFlag(StyleRecord::Selected, false);
        row.element->setStyleStateFlag(StyleRecord::Expanded, false);
        m_rowPool.push_back(row.element);
        row.element = nullptr;
    }
    for (CellEntry& cell : row.cells)
        releaseCell(cell);
}

ViewItemsTree::CellEntry* ViewItemsTree::cellAt(const ModelIndex& index, int& row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) ||
        m_rows[static_cast<std::size_t>(row)].index != columnZero(index))
        row = rowOf(index);
    if (row < 0)
        return nullptr;
    const int shown = m_viewHeader->visualColumn(index.column());
    RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    if (shown < 0 || shown >= static_cast<int>(entry.cells.size()))
        return nullptr;
    return &entry.cells[static_cast<std::size_t>(shown)];
}

// --- Binding ---------------------------------------------------------------------------------------------

void ViewItemsTree::bindRows(int first, int end) {
    for (int i = first; i < end; ++i) {
        RowEntry& row = m_rows[static_cast<std::size_t>(i)];
        if (row.element)
            detachCells(row.element);
        else
            row.element = acquireRowElement();
        UIElement* parent = ensureRowElement(row.parentRow);
        row.element->styleRecord().styleParent = parent ? parent : this;
        setRowStyle(row.element, i, isOddRow(i));
        const bool rowSelected = selection() && selection()->isRowSelected(row.index);
        for (int c = m_firstVisibleColumn; c >= 0 && c < m_endVisibleColumn; ++c) {
            const ModelIndex sibling = row.index.sibling(row.index.row(), m_viewHeader->logicalColumn(c));
            if (!sibling.isValid())
                continue;
            UIElement* cell = bindCell(sibling, false, i);
            if (!cell) {
                getLogger().error("Failed to bind view ({}, {})", sibling.row(), sibling.column());
                continue;
            }
            row.element->appendChild(cell);
            cell->setStyleStateFlag(StyleRecord::Selected,
                                    rowSelected && (m_selectionModeRow || selection()->isSelected(sibling)));
        }
        row.element->setStyleStateFlag(StyleRecord::Selected, rowSelected && m_selectionModeRow);
    }
}

ViewFactoryRequest ViewItemsTree::cellRequest(const ModelIndex& index, int kind, UIElement* owner, int row) {
    ViewFactoryRequest request;
    request.kind = kind;
    request.owner = owner;
    request.index = index;
    request.oddRow = isOddRow(row);
    request.oddColumn = isOddColumn(index.column());
    request.expanded = isExpanded(index);
    request.cellSize.x =
        static_cast<float>(m_viewHeader->columnWidth(m_viewHeader->visualColumn(index.column())));
    request.cellSize.y = row >= 0 && row < static_cast<int>(m_rows.size())
                             ? m_rows[static_cast<std::size_t>(row)].height
                             : 0.0f;
    return request;
}

UIElement* ViewItemsTree::refreshCell(const ModelIndex& index, bool measuring, int row) {
    CellEntry* cell = cellAt(index, row);
    if (!cell || !cell->element || factoryFor(index) != cell->factory)
        return nullptr;
    UIElement* parent = ensureRowElement(row);
    RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    if (!entry.element) {
        entry.element = acquireRowElement();
        entry.element->styleRecord().styleParent = parent ? parent : this;
    }
    cell->element->setStyleStateFlag(StyleRecord::Expanded, isExpanded(index));
    cell->factory->refillElement(
        cellRequest(index, RefreshCell | (measuring ? MeasureCell : BindCell), entry.element, row),
        cell->element);
    return cell->element;
}

UIElement* ViewItemsTree::bindCell(const ModelIndex& index, bool measuring, int row) {
    if (UIElement* refreshed = refreshCell(index, measuring, row))
        return refreshed;
    CellEntry* cell = cellAt(index, row);
    if (!cell)
        return nullptr;
    releaseCell(*cell);
    std::shared_ptr<ViewFactoryBase> factory = factoryFor(index);
    RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    if (!entry.element) {
        entry.element = acquireRowElement();
        UIElement* parent = ensureRowElement(entry.parentRow);
        entry.element->styleRecord().styleParent = parent ? parent : this;
    }
    UIElement* element =
        factory->createElement(cellRequest(index, measuring ? MeasureCell : BindCell, entry.element, row));
    if (!element)
        return nullptr;
    cell->element = element;
    cell->factory = std::move(factory);
    if (element->events().click.empty()) {
        element->events().click.assign(-1, [this](UIElement*) {
            clicked.emit(m_pressed.index());
            return true;
        });
    }
    element->setStyleStateFlag(StyleRecord::Expanded, isExpanded(index));
    return element;
}

// --- Per-item backgrounds --------------------------------------------------------------------------------

renderer::canvas::Brush ViewItemsTree::rowBackgroundBrush(const ModelIndex& index, BackgroundKind kind,
                                                          const UIRow* row) {
    static constexpr int flags[] = {UIRow::ExpandedColor, UIRow::SelectionColor, UIRow::HoverColor};
    const bool own = row && row->m_overrides[flags[kind]];
    renderer::canvas::Brush brush = own ? row->m_brushes[kind] : m_backgrounds[kind].brush;
    if (!index.isValid())
        return brush;
    const ModelValue value = index.data(kColourRoles[kind]);
    if (const auto* color = value.get<Color>())
        return renderer::canvas::Brush::solid(color->packed());
    if (const auto* held = value.get<renderer::canvas::Brush>())
        return *held;
    if (value.isString())
        return renderer::canvas::Brush::solid(parseColorString(value.toString()).packed());
    return brush;
}

const renderer::Sprite* ViewItemsTree::rowBackgroundImage(const ModelIndex& index, BackgroundKind kind,
                                                          const UIRow* row) {
    static constexpr int flags[] = {UIRow::ExpandedImage, UIRow::SelectionImage, UIRow::HoverImage};
    const bool own = row && row->m_overrides[flags[kind]];
    const renderer::Sprite* image = own ? row->m_images[kind] : m_backgrounds[kind].image;
    if (!index.isValid())
        return image;
    const ModelValue value = index.data(kImageRoles[kind]);
    if (const auto* held = value.get<const renderer::Sprite*>())
        return *held;
    if (value.isString()) {
        renderer::AtlasManager* atlas = renderer::AtlasManager::current();
        return atlas ? atlas->getImage(value.toString()) : image;
    }
    return image;
}

} // namespace F2

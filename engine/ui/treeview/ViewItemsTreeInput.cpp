// The tree view's header row and its hit tests, pointer input, hover marks, the item editor and the
// appearance animation of expanded rows.
#include "engine/base/Logger.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/text/UString.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/treeview/ModelHeader.h"
#include "engine/ui/treeview/ViewFactoryDefaultHeader.h"
#include "engine/ui/treeview/ViewItemsTree.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

constexpr int kHeaderClickKey = 1000;
constexpr std::int64_t kAppearanceNs = 450'000'000;
constexpr std::int64_t kAppearanceStaggerNs = 20'000'000;
constexpr float kEpsilon = 2.3841858e-7f;

} // namespace

// --- Header row ------------------------------------------------------------------------------------------

void ViewItemsTree::releaseHeaderCells() {
    for (CellEntry& cell : m_header.cells)
        releaseCell(cell);
    m_header.cells.clear();
}

void ViewItemsTree::clearHeaderHover() {
    for (CellEntry& cell : m_header.cells) {
        cell.hovered = false;
        if (cell.element)
            cell.element->setStyleStateFlag(StyleRecord::Hovered, false);
    }
    m_header.hovered = false;
    if (m_header.element)
        m_header.element->setStyleStateFlag(StyleRecord::Hovered, false);
}

void ViewItemsTree::rebuildHeader() {
    m_viewHeader->relayout();
    if (UIRow* header = m_header.element) {
        if (m_header.hovered)
            clearHeaderHover();
        header->setStyleStateFlag(StyleRecord::Hovered, false);
        header->setStyleStateFlag(StyleRecord::Selected, false);
        header->setStyleStateFlag(StyleRecord::Expanded, false);
        detachCells(header);
        releaseHeaderCells();
    }
    if (!model() || !m_headerModel)
        return;
    if (model()->headerData(0, "display").isEmpty() && model()->headerData(0, "template").isEmpty())
        return;
    if (!m_header.element) {
        m_header.element = acquireRowElement();
        m_header.element->setHeader(true);
        m_header.element->styleRecord().styleParent = this;
    }
    UIRow* header = m_header.element;
    StyleRecord& style = header->styleRecord();
    style.explicitPosition = 0;
    style.explicitPositionFromEnd = 0;
    style.state[StyleRecord::AlternateRow] = false;
    style.state[StyleRecord::HeaderRow] = true;
    style.needsRestyle = true;
    header->restyleTree();
    const int n = m_viewHeader->columnCount();
    m_header.cells.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const int c = m_viewHeader->logicalColumn(i);
        std::shared_ptr<ViewFactoryBase> factory = m_defaultHeaderFactory;
        const ModelValue named = model()->headerData(c, "template");
        if (!named.isEmpty()) {
            const std::string name = named.toString();
            if (auto found = factoryByName(name))
                factory = std::move(found);
            else
                getLogger().error("Failed to get header factory with template '{}'.", name);
        }
        ViewFactoryRequest request;
        request.kind = BindCell;
        request.owner = header;
        request.index = m_headerModel->index(0, c);
        request.oddColumn = isOddColumn(c);
        request.cellSize = {static_cast<float>(m_viewHeader->columnWidth(i)),
                            static_cast<float>(m_viewHeader->headerHeight())};
        UIElement* element = factory->createElement(request);
        if (!element)
            continue;
        CellEntry& cell = m_header.cells[static_cast<std::size_t>(i)];
        cell.element = element;
        cell.factory = std::move(factory);
        element->events().click.assign(kHeaderClickKey, [this, c](UIElement*) { return onHeaderClicked(c); });
        header->appendChild(element);
    }
    if (m_lastPointer.x >= 0.0f && m_lastPointer.y >= 0.0f) {
        layoutHeaderCells();
        updateHeaderHover(m_lastPointer, PointerHover);
    }
    header->requestLayout(true, true);
}

bool ViewItemsTree::onHeaderClicked(int column) {
    headerClicked.emit(column);
    if (m_viewHeader->isSortingEnabled() && m_headerModel)
        m_headerModel->sortByColumn(column);
    return true;
}

int ViewItemsTree::headerColumnAt(float x) {
    const float width = getWidth();
    if (x < m_origin.x || x >= width)
        return -1;
    const auto rightPinned = static_cast<float>(m_viewHeader->rightPinnedWidth());
    const bool inRightBand = rightPinned > 0.0f && x >= width - rightPinned;
    const float viewportLeft = m_viewport.isEmpty() ? 0.0f : m_viewport.left;
    const float cx = x - m_origin.x + viewportLeft + (inRightBand ? 1.0f : 0.0f);
    if (cx < 0.0f || cx > static_cast<float>(m_contentWidth))
        return -1;
    const int columns = m_viewHeader->columnCount();
    auto hit = [&](int c) {
        const float left = m_viewHeader->columnX(c);
        return left <= cx && cx < left + static_cast<float>(m_viewHeader->columnWidth(c));
    };
    if (inRightBand) {
        for (int c = columns - 1; c >= 0; --c) {
            if (m_viewHeader->isColumnPinned(c) && hit(c))
                return c;
        }
        return -1;
    }
    for (int c = 0; c < columns; ++c) {
        if (hit(c))
            return c;
    }
    return -1;
}

bool ViewItemsTree::columnContains(int column, float x) {
    if (column < 0 || column >= m_viewHeader->columnCount())
        return false;
    const float left = std::trunc(m_viewHeader->columnX(column));
    const float right =
        std::trunc(left + static_cast<float>(m_viewHeader->columnWidth(column) + m_columnSpacing));
    return left <= x && x < right;
}

void ViewItemsTree::updateHeaderHover(vec2f position, int kind) {
    if (m_header.element && position.y < m_origin.y) {
        const int column = headerColumnAt(position.x);
        for (std::size_t c = 0; c < m_header.cells.size(); ++c) {
            CellEntry& cell = m_header.cells[c];
            const bool hit = static_cast<int>(c) == column;
            cell.hovered = hit;
            if (!cell.element)
                continue;
            cell.element->setStyleStateFlag(StyleRecord::Hovered, hit);
            if (hit)
                forwardToElement(cell.element, position, kind);
        }
        m_header.hovered = true;
        m_header.element->setStyleStateFlag(StyleRecord::Hovered, true);
    } else if (m_header.hovered) {
        clearHeaderHover();
    }
}

// --- Pointer input ---------------------------------------------------------------------------------------

bool ViewItemsTree::forwardToElement(UIElement* element, vec2f position, int kind) {
    if (!element)
        return false;
    const renderer::canvas::PointF global = mapToGlobal({position.x, position.y});
    // Pass 1: the element answers as a target of this event, outside the router's own press bookkeeping.
    return element->routePointerEvent(global.x, global.y, kind, 0, 1);
}

const ModelIndex ViewItemsTree::hoveredIndex() const {
    return m_hovered.index();
}

const ModelIndex ViewItemsTree::pressedIndex() const {
    return m_pressed.index();
}

bool ViewItemsTree::dispatchPointer(vec2f position, int kind) {
    m_lastPointer = position;
    // The bars take their own events, and while the content is dragged no cell sees the pointer.
    if (m_scroller->dispatchMouse(position, kind) || followDrag(position, kind)) {
        setHoveredIndex(ModelIndex());
        return true;
    }
    // The open editor covers its cell: a pointer over it is the editor's alone.
    if (UIElement* editor = m_editor.get()) {
        const renderer::canvas::PointF global = mapToGlobal({position.x, position.y});
        if (editor->containsPoint(global, false)) {
            forwardToElement(editor, position, kind);
            return true;
        }
    }
    // Rows waiting for a rebuild may hold indexes the model has re-made: they take no pointer until then.
    const int row = m_rowsRebuild ? -1 : rowAt(position.x, position.y);
    const int column = headerColumnAt(position.x);
    if (row >= 0 && column >= 0) {
        const RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
        ModelIndex index = entry.index;
        if (column != 0)
            index = index.sibling(index.row(), m_viewHeader->logicalColumn(column));
        setHoveredIndex(index);
        if (column < static_cast<int>(entry.cells.size()))
            forwardToElement(entry.cells[static_cast<std::size_t>(column)].element, position, kind);
        if (m_header.hovered)
            clearHeaderHover();
        return false;
    }
    setHoveredIndex(ModelIndex());
    updateHeaderHover(position, kind);
    return false;
}

bool ViewItemsTree::followDrag(vec2f position, int kind) {
    constexpr float kDragThreshold = 5.0f;
    switch (kind) {
    case PointerPress:
        m_dragArmed = true;
        m_dragAnchor = position;
        return false;
    case PointerDrag: {
        if (dragScrolling())
            return dragMove(position);
        const float dx = allowsHorizontalDrag() ? position.x - m_dragAnchor.x : 0.0f;
        const float dy = allowsVerticalDrag() ? position.y - m_dragAnchor.y : 0.0f;
        if (!m_dragArmed || std::hypot(dx, dy) <= kDragThreshold)
            return false;
        dragStart(m_dragAnchor);
        return dragMove(position);
    }
    case PointerRelease:
        m_dragArmed = false;
        return dragEnd();
    default:
        return false;
    }
}

void ViewItemsTree::onPress(float x, float y) {
    dispatchPointer({x, y}, PointerPress);
    m_pressed = m_hovered.index();
}

void ViewItemsTree::onRelease(float x, float y) {
    const bool dragged = MVTouchState::instance()->m_touches[0].moved;
    dispatchPointer(dragged ? vec2f{-1.0f, -1.0f} : vec2f{x, y}, PointerRelease);
    m_pressed = ModelIndex();
}

void ViewItemsTree::onMove(float x, float y) {
    dispatchPointer({x, y}, PointerDrag);
}

void ViewItemsTree::onPointerEnter(float x, float y) {
    dispatchPointer({x, y}, PointerHover);
}

void ViewItemsTree::onPointerLeave() {
    m_lastPointer = {-1.0f, -1.0f};
    m_scroller->fadeBars();
    setHoveredIndex(ModelIndex());
    if (m_header.hovered)
        clearHeaderHover();
}

void ViewItemsTree::onWheel(renderer::canvas::PointF point, float delta) {
    if (m_rows.empty())
        return;
    if (dispatchPointer({point.x, point.y}, PointerWheel))
        return;
    float step = m_defaultRowHeight >= 1 ? static_cast<float>(m_defaultRowHeight)
                                         : static_cast<float>(m_rows.front().height);
    if (std::fabs(step) < kEpsilon)
        step = m_scroller->maxStep();
    m_scroller->addWheel(step, -delta);
}

void ViewItemsTree::onDeactivated() {
    persistentListClear(m_pendingAppearance);
    for (ItemAnimation& state : m_animations)
        state = ItemAnimation();
}

void ViewItemsTree::onFontScaleChanged(float) {
    m_rowsRebuild = true;
}

// --- Hover -----------------------------------------------------------------------------------------------

void ViewItemsTree::setHoveredIndex(const ModelIndex& index) {
    if (m_hovered == index)
        return;
    setCellHover(m_hovered.index(), false);
    m_hovered = index;
    setCellHover(index, true);
    invalidateDrawing();
    hoveredChanged.emit(index);
}

void ViewItemsTree::setCellHover(const ModelIndex& index, bool on) {
    const int row = rowOf(index);
    if (row < 0)
        return;
    RowEntry& entry = m_rows[static_cast<std::size_t>(row)];
    const int shown = m_viewHeader->visualColumn(index.column());
    int first = shown;
    int end = shown + 1;
    if (m_hoverModeRow) {
        first = 0;
        end = m_viewHeader->columnCount();
    } else if (shown < 0) {
        return;
    }
    for (int c = first; c < end && c < static_cast<int>(entry.cells.size()); ++c) {
        CellEntry& cell = entry.cells[static_cast<std::size_t>(c)];
        if (cell.element)
            cell.element->setStyleStateFlag(StyleRecord::Hovered, on);
        cell.hovered = on;
    }
    if (entry.element)
        entry.element->setStyleStateFlag(StyleRecord::Hovered, on && m_hoverModeRow);
}

// --- Appearance animation --------------------------------------------------------------------------------

void ViewItemsTree::queueAppearance(const ModelIndex& index) {
    persistentListInsertUnique(m_pendingAppearance, index);
}

void ViewItemsTree::startPendingAppearance() {
    if (m_pendingAppearance.empty())
        return;
    if (uiAnimationsEnabled()) {
        const int count = static_cast<int>(m_animations.size());
        for (const ModelIndexPersistent& pending : m_pendingAppearance) {
            int first = 0;
            int end = static_cast<int>(m_rows.size());
            if (pending.isValid()) {
                const int row = rowOf(pending.index());
                if (row >= 0) {
                    first = row + 1;
                    end = first + m_rows[static_cast<std::size_t>(row)].visibleDescendants;
                }
            }
            if (first >= count || end > count)
                continue;
            std::int64_t t = UIEnvironment::current().elapsedMs() * 1'000'000;
            for (int r = first; r < end; ++r) {
                if (m_rows[static_cast<std::size_t>(r)].index.data("animation_suppressed").toBool(false))
                    continue;
                m_animations[static_cast<std::size_t>(r)] = {-90.0f, 0.0f, t, t + kAppearanceNs};
                t += kAppearanceStaggerNs;
            }
        }
    }
    persistentListClear(m_pendingAppearance);
}

// --- Editor ----------------------------------------------------------------------------------------------

ModelIndex ViewItemsTree::editorIndex() const {
    return m_editor.get() ? m_editorIndex.index() : ModelIndex();
}

bool ViewItemsTree::openEditor(const ModelIndex& index) {
    closeEditor(false);
    const renderer::canvas::RectF cell = cellRect(index);
    if (cell.isEmpty())
        return false;
    auto* editor = new UITextBox();
    editor->setOwner(this);
    editor->setSize(cell.width(), cell.height());
    editor->setText(UString::fromUtf8(index.data("display").toString()));
    m_editor = editor->ref();
    m_editorIndex = index;
    m_editorConnections.push_back(editor->editingFinished.connect([this] { closeEditor(true); }));
    editor->setFocus();
    invalidateDrawing();
    return true;
}

void ViewItemsTree::closeEditor(bool commit) {
    UIElement* editor = m_editor.get();
    m_editor = ElementRef();
    if (!editor)
        return;
    m_editorConnections.clear();
    const ModelIndex index = m_editorIndex.index();
    m_editorIndex = ModelIndex();
    if (commit && index.isValid() && model())
        model()->setData(index, ModelValue(editor->text()), "display");
    editor->removeFocus();
    editor->deleteLater();
    invalidateDrawing();
}

} // namespace F2

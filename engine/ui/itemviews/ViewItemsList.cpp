#include "engine/ui/itemviews/ViewItemsList.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/itemviews/DestroyTree.h"
#include "engine/ui/itemviews/ItemRoleBinding.h"
#include "engine/ui/itemviews/ViewScroller.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/FadeValue.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

constexpr int kDragClaimKey = 10777;

ViewItemsList* listOf(UIElement* element) {
    return static_cast<ViewItemsList*>(element);
}

void registerListAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "orientation",
        [](E e, V v) {
            if (v == "vertical")
                listOf(e)->setOrientation(ViewItemsList::Vertical);
            else if (v == "horizontal")
                listOf(e)->setOrientation(ViewItemsList::Horizontal);
            else
                logger().error("(ViewItemsList) Unknown orientation type: {}", v);
            return true;
        },
        [](E e) {
            return std::string(listOf(e)->orientation() == ViewItemsList::Vertical ? "vertical"
                                                                                   : "horizontal");
        });
    table.registerAttribute(
        "measuring",
        [](E e, V v) {
            if (v == "simplified")
                listOf(e)->setMeasuring(ViewItemsList::Simplified);
            else if (v == "accurate")
                listOf(e)->setMeasuring(ViewItemsList::Accurate);
            else
                logger().error("(ViewItemsList) Unknown measuring type: {}", v);
            return true;
        },
        [](E e) {
            return std::string(listOf(e)->measuring() == ViewItemsList::Accurate ? "accurate" : "simplified");
        });
    table.registerAttribute(
        "fadeFirst", [](E e, V v) { return listOf(e)->setFade(0, v), true; },
        [](E) { return std::string(); });
    table.registerAttribute(
        "fadeLast", [](E e, V v) { return listOf(e)->setFade(1, v), true; }, [](E) { return std::string(); });
    table.fallbackSetter = &ViewBase::setAttributeFallback;
    table.fallbackGetter = &ViewBase::getAttributeFallback;
}

bool overlaps(const ItemRect& box, const ViewRect& rect) {
    if (rect.isEmpty())
        return false;
    const vec2f size = box.size();
    if (box.isZero())
        return false;
    const float halfW = size.x / 2.0f + rect.width() / 2.0f;
    const float halfH = size.y / 2.0f + rect.height() / 2.0f;
    const float dx = std::fabs((box.x0 + box.x1) / 2.0f - (rect.x0 + rect.x1) / 2.0f);
    const float dy = std::fabs((box.y0 + box.y1) / 2.0f - (rect.y0 + rect.y1) / 2.0f);
    return halfW >= dx && halfH >= dy;
}

std::function<bool()>& uiAnimationsSource() {
    static std::function<bool()> source;
    return source;
}

const bool g_registered = (ViewItemsList::registerClass(), true);

} // namespace

ViewItemsList::ViewItemsList() {
    registerTrackedDrawing<ViewItemsList>();
    for (Fade& fade : m_fades) {
        fade.element = new UIElement();
        fade.element->setVisible(false);
        fade.element->setBackgroundImage("black");
        fade.element->setShader("coloradd");
    }
    setClipChildren(true);
    setTrackGeometry(true);
    connectModel();
    m_scroller = new ViewScroller(this);
    m_scroller->setMode(ViewScroller::Vertical);
    // Wheel steps the list took are not passed on to the elements below it.
    events().wheel.assign(kDragClaimKey + 1,
                          [this](UIElement*, float, float) { return m_scroller != nullptr; });
}

ViewItemsList::~ViewItemsList() {
    m_modelConnections.clear();
    m_items.clear();
    m_recycledItems.clear();
    delete m_scroller;
    m_scroller = nullptr;
    for (Fade& fade : m_fades)
        destroyTree(fade.element);
}

void ViewItemsList::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<ViewItemsList>("ViewItemsList");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

AttributeRegistry& ViewItemsList::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerListAttributes(*created);
        return created;
    }();
    return *table;
}

bool ViewItemsList::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string ViewItemsList::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<ViewItemsList*>(this));
}

void ViewItemsList::setUiAnimationsSource(std::function<bool()> source) {
    uiAnimationsSource() = std::move(source);
}

bool ViewItemsList::uiAnimationsEnabled() {
    const auto& source = uiAnimationsSource();
    return !source || source();
}

UIElement* ViewItemsList::clone() {
    auto* copy = new ViewItemsList();
    copy->copyPropertiesFrom(*this);
    copyViewSettings(copy);
    copy->setMeasuring(m_measuring);
    copy->setOrientation(m_orientation);
    return copy;
}

// --- Model and settings
// ---------------------------------------------------------------------------------------

int ViewItemsList::rowCount() const {
    return modelOrEmpty().rowCount(m_rootIndex.index());
}

ModelIndex ViewItemsList::indexOfRow(int row) const {
    return modelOrEmpty().index(row, 0, m_rootIndex.index());
}

float ViewItemsList::separatorExtent() const {
    const UIElement* separator = m_separators[m_orientation == Vertical ? 1 : 0];
    if (!separator)
        return 0.0f;
    return m_orientation == Vertical ? separator->height() : separator->width();
}

void ViewItemsList::setModel(std::shared_ptr<ModelBase> model) {
    if (model == this->model())
        return;
    ViewBase::setModel(std::move(model));
    connectModel();
    invalidateLayout();
}

void ViewItemsList::connectModel() {
    m_modelConnections.clear();
    ModelBase& model = modelOrEmpty();
    auto underRoot = [this](const ModelIndex& parent) { return parent == m_rootIndex.index(); };
    auto& c = m_modelConnections;
    c.push_back(model.rowsInserted.connect([this, underRoot](const ModelIndex& parent, int first, int last) {
        if (!underRoot(parent))
            return;
        markDirty(first, last);
        insertRows(first, last);
        if (m_hoveredRow >= first && m_hoveredRow <= last)
            setHoveredRow(-1);
        if (animationInsert())
            animateInsertedRows(first, last);
    }));
    c.push_back(
        model.rowsAboutToBeRemoved.connect([this, underRoot](const ModelIndex& parent, int first, int last) {
            if (!underRoot(parent) || !animationRemove())
                return;
            const int end = std::min(last, m_lastVisibleRow);
            for (int row = first; row <= end; ++row)
                m_removedBoxes.push_back(rowBox(row, true));
        }));
    c.push_back(model.rowsRemoved.connect([this, underRoot](const ModelIndex& parent, int first, int last) {
        if (!underRoot(parent))
            return;
        removeRows(first, last);
        if (m_hoveredRow >= first && m_hoveredRow <= last)
            setHoveredRow(-1);
        if (animationRemove())
            animateRemovedRows(first, last);
        m_removedBoxes.clear();
    }));
    c.push_back(model.rowsMoved.connect([this, underRoot](const ModelIndex& source, int start, int end,
                                                          const ModelIndex& destination, int row) {
        if (underRoot(source)) {
            removeRows(start, end);
            if (m_hoveredRow >= start && m_hoveredRow <= end)
                setHoveredRow(-1);
        }
        if (underRoot(destination)) {
            const int count = end - start + 1;
            const bool sameParent = underRoot(source);
            const int first = sameParent && row > start ? row - count : row;
            insertRows(first, first + count - 1);
            if (m_hoveredRow >= first && m_hoveredRow <= first + count - 1)
                setHoveredRow(-1);
        }
    }));
    auto columnsChanged = [this, underRoot](const ModelIndex& parent, int first, int) {
        if (underRoot(parent) && first == 0)
            invalidateLayout();
    };
    c.push_back(model.columnsInserted.connect(columnsChanged));
    c.push_back(model.columnsRemoved.connect(columnsChanged));
    c.push_back(model.columnsMoved.connect([this, underRoot](const ModelIndex& source, int start, int,
                                                             const ModelIndex& destination, int column) {
        if ((underRoot(source) || underRoot(destination)) && (start == 0 || column == 0))
            invalidateLayout();
    }));
    c.push_back(model.modelReset.connect([this] { invalidateLayout(); }));
    c.push_back(model.layoutChanged.connect([this](const ModelBase::Parents& parents) {
        // A proxy that re-sorts the rows of one parent names it; the list's own root counts as the whole
        // list.
        const ModelIndex root = m_rootIndex.index();
        const bool mine =
            parents.empty() || std::any_of(parents.begin(), parents.end(),
                                           [&](const auto& parent) { return parent.index() == root; });
        if (!mine)
            return;
        m_rowAnimations.clear();
        recycleAllItems();
        if (animationChange())
            m_pendingChangeAnimation = true;
    }));
    c.push_back(model.dataChanged.connect([this](const ModelIndex& topLeft, const ModelIndex& bottomRight) {
        if (topLeft.isValid() && bottomRight.isValid() && topLeft.parent() == m_rootIndex.index())
            markDirty(topLeft.row(), bottomRight.row());
    }));
    if (ModelSelection* chosen = selection()) {
        auto changed = [this](const ModelIndex& first, const ModelIndex& last) {
            if (first.isValid() && last.isValid() && first.parent() == m_rootIndex.index())
                updateRows(std::min(first.row(), last.row()), std::max(first.row(), last.row()));
        };
        c.push_back(chosen->selected.connect(changed));
        c.push_back(chosen->unselected.connect(changed));
    }
}

void ViewItemsList::setRootIndex(const ModelIndex& root) {
    if (root == m_rootIndex.index())
        return;
    m_rootIndex = ModelIndexPersistent(root);
    invalidateLayout();
}

void ViewItemsList::setOrientation(int orientation) {
    if (orientation == m_orientation)
        return;
    invalidateLayout();
    m_scroller->setMode(orientation == Vertical ? ViewScroller::Vertical : ViewScroller::Horizontal);
    m_orientation = orientation;
}

void ViewItemsList::setMeasuring(int measuring) {
    if (measuring == m_measuring)
        return;
    invalidateLayout();
    m_measuring = measuring;
}

void ViewItemsList::setSeparator(int index, UIElement* separator) {
    if (index != 0 && index != 1)
        return;
    m_separators[index] = separator;
    if (separator) {
        separator->removeFromParent();
        separator->requestLayout(false, true);
    }
}

bool ViewItemsList::setFade(int edge, std::string_view value) {
    const FadeValue fade(value);
    if (!fade.valid()) {
        logger().error("Bad css data: {}", value);
        return false;
    }
    Fade& record = m_fades[edge];
    record.distance = fade.distance();
    UIElement* strip = record.element;
    strip->setHeight(fade.size());
    if (const auto color = fade.color())
        strip->setColor(color->r, color->g, color->b, color->a);
    if (const auto gradient = fade.gradient())
        strip->setBrush(renderer::canvas::Brush::fromGradient(*gradient));
    strip->setStyleClass(fade.styleClasses());
    strip->setVisible(true);
    ThemeManager::instance()->applyStyle(strip);
    return true;
}

// --- Rows and their elements
// ------------------------------------------------------------------------------------

void ViewItemsList::invalidateLayout() {
    m_firstVisibleRow = -1;
    m_lastVisibleRow = -1;
    recycleAllItems();
    m_visibleRect = viewportRect();
    setHoveredRow(-1);
    m_rowBoxes.clear();
    m_templateRow = -1;
    checkContentSize();
    m_scroller->stop();
}

void ViewItemsList::recycleAllItems() {
    m_pendingChangeAnimation = false;
    if (m_items.empty())
        return;
    m_rowBoxes.clear();
    m_templateRow = -1;
    m_sizeHints.clear();
    measureToVisibleEnd();
    std::vector<std::unique_ptr<Item>> items = std::move(m_items);
    m_items.clear();
    for (auto& item : items)
        recycle(std::move(item));
    m_dirtyFirst = INT_MAX;
    m_dirtyLast = INT_MIN;
}

void ViewItemsList::recycle(std::unique_ptr<Item> item) {
    item->element.release();
    item->second.release();
    item->row = -1;
    m_recycledItems.push_back(std::move(item));
}

void ViewItemsList::measureToVisibleEnd() {
    if (m_lastVisibleRow >= 0 && rowCount() > 0 && !m_visibleRect.isEmpty())
        rowAt(m_visibleRect.maxAlong(axis()));
}

std::vector<int> ViewItemsList::shownRows() const {
    std::vector<int> rows;
    rows.reserve(m_items.size());
    for (const auto& item : m_items)
        rows.push_back(item->row);
    return rows;
}

UIElement* ViewItemsList::elementOfRow(int row) const {
    for (const auto& item : m_items)
        if (item->row == row)
            return item->element.element();
    return nullptr;
}

std::vector<UIElement*> ViewItemsList::visibleElements() {
    std::vector<UIElement*> elements;
    for (const auto& item : m_items)
        elements.push_back(item->element.element());
    return elements;
}

void ViewItemsList::ensureItem(int row, bool layoutNow) {
    auto place = std::lower_bound(m_items.begin(), m_items.end(), row,
                                  [](const std::unique_ptr<Item>& item, int r) { return item->row < r; });
    if (place != m_items.end() && (*place)->row == row)
        return;
    const ModelIndex index = indexOfRow(row);
    if (!index.isValid())
        return;
    const ItemRect box = itemRect(index);
    ItemElement made = createItemElement(index, 0, box.size());
    if (!made)
        return;
    std::unique_ptr<Item> item;
    if (!m_recycledItems.empty()) {
        item = std::move(m_recycledItems.front());
        m_recycledItems.pop_front();
    } else {
        item = std::make_unique<Item>();
    }
    item->element.reset(made.element, made.factory);
    item->row = row;
    if (layoutNow)
        made.element->requestLayout(false, true);
    UIElement* element = made.element;
    // itemRect may have measured rows, which can have moved the place.
    place = std::lower_bound(m_items.begin(), m_items.end(), row,
                             [](const std::unique_ptr<Item>& it, int r) { return it->row < r; });
    m_items.insert(place, std::move(item));
    applyItemState(element, index, row);
}

void ViewItemsList::ensureVisibleItems(bool layoutNow) {
    if (m_visibleRect.isEmpty() || rowCount() == 0)
        return;
    const int first = rowAt(m_visibleRect.minAlong(axis()));
    const int last = rowAt(m_visibleRect.maxAlong(axis()));
    for (int row = first; row <= last; ++row)
        ensureItem(row, layoutNow);
}

void ViewItemsList::applyItemState(UIElement* element, const ModelIndex& index, int row) {
    const bool selected = selection() && selection()->isSelected(index);
    if (element->styleStateFlag(StyleRecord::Selected) != selected)
        element->setStyleStateFlag(StyleRecord::Selected, selected);
    const int count = rowCount();
    setItemStyleState(element, static_cast<std::int16_t>(row), static_cast<std::int16_t>(count - row - 1),
                      (row & 1) != 0, false, false);
}

void ViewItemsList::recycleHiddenItems() {
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (overlaps(itemRect(indexOfRow((*it)->row)), m_visibleRect)) {
            ++it;
            continue;
        }
        std::unique_ptr<Item> item = std::move(*it);
        it = m_items.erase(it);
        recycle(std::move(item));
    }
}

void ViewItemsList::refreshItem(Item& item, int row) {
    const ModelIndex index = indexOfRow(row);
    if (!index.isValid())
        return;
    const vec2f size = rowBox(item.row >= 0 ? item.row : row, true).size();
    item.element.release();
    ItemElement made = createItemElement(index, 1, size);
    item.row = row;
    if (!made)
        return;
    item.element.reset(made.element, made.factory);
    applyItemState(made.element, index, row);
}

void ViewItemsList::markDirty(int first, int last) {
    m_dirtyFirst = std::min(m_dirtyFirst, first);
    m_dirtyLast = std::max(m_dirtyLast, last);
}

void ViewItemsList::updateRows(int first, int last) {
    if (m_dirtyFirst <= m_dirtyLast) {
        first = std::min(first, m_dirtyFirst);
        last = std::max(last, m_dirtyLast);
    }
    m_dirtyFirst = INT_MAX;
    m_dirtyLast = INT_MIN;
    if (first < 0 || last < 0)
        return;
    if (m_measuring == Simplified) {
        if (templateRowIn(first, last))
            dropTemplate();
        std::vector<int> hinted;
        for (const auto& [row, hint] : m_sizeHints)
            if (row >= first && row <= last)
                hinted.push_back(row);
        for (int row : hinted)
            updateSizeHint(indexOfRow(row));
    } else if (first < static_cast<int>(m_rowBoxes.size())) {
        measureRows(first, std::min(last, static_cast<int>(m_rowBoxes.size()) - 1));
    }
    for (auto& item : m_items)
        if (item->row >= first && item->row <= last)
            refreshItem(*item, item->row);
    measureToVisibleEnd();
}

void ViewItemsList::insertRows(int first, int last) {
    if (first < 0 || last < first)
        return;
    const int count = last - first + 1;
    if (m_measuring == Simplified) {
        if (templateRowIn(first, last) || (m_templateRow >= first))
            dropTemplate();
        // Hints stay with their rows wherever the insert is (not only before the first measured box).
        std::unordered_map<int, vec2f> moved;
        for (const auto& [row, hint] : m_sizeHints)
            moved[row >= first ? row + count : row] = hint;
        m_sizeHints = std::move(moved);
    } else if (first < static_cast<int>(m_rowBoxes.size())) {
        // Boxes after a large insert are dropped and measured again ahead of the view; a small one is
        // measured at once.
        if (count > m_measureAheadRows) {
            m_rowBoxes.resize(static_cast<std::size_t>(first));
        } else {
            m_rowBoxes.insert(m_rowBoxes.begin() + first, static_cast<std::size_t>(count), ItemRect());
            measureRows(first, last);
        }
    }
    if (m_dirtyFirst <= m_dirtyLast)
        updateRows(m_dirtyFirst, m_dirtyLast);
    for (auto& item : m_items)
        if (item->row >= first)
            refreshItem(*item, item->row + count);
    measureToVisibleEnd();
}

void ViewItemsList::removeRows(int first, int last) {
    if (first < 0 || last < first)
        return;
    // Rows changed before the removal are refreshed while their numbers still hold.
    if (m_dirtyFirst <= m_dirtyLast)
        updateRows(m_dirtyFirst, m_dirtyLast);
    const int count = last - first + 1;
    if (m_measuring == Simplified) {
        if (templateRowIn(first, last) || m_templateRow > last)
            dropTemplate();
        std::unordered_map<int, vec2f> moved;
        for (const auto& [row, hint] : m_sizeHints) {
            if (row < first)
                moved[row] = hint;
            else if (row > last)
                moved[row - count] = hint;
        }
        m_sizeHints = std::move(moved);
    } else if (!m_rowBoxes.empty() && first < static_cast<int>(m_rowBoxes.size())) {
        const int end = std::min(last, static_cast<int>(m_rowBoxes.size()) - 1);
        m_rowBoxes.erase(m_rowBoxes.begin() + first, m_rowBoxes.begin() + end + 1);
        if (first < rowCount())
            measureRows(first, first);
    }
    std::vector<std::unique_ptr<Item>> kept;
    kept.reserve(m_items.size());
    std::vector<std::unique_ptr<Item>> items = std::move(m_items);
    m_items.clear();
    for (auto& item : items) {
        if (item->row < first) {
            kept.push_back(std::move(item));
        } else if (item->row > last) {
            refreshItem(*item, item->row - count);
            kept.push_back(std::move(item));
        } else {
            recycle(std::move(item));
        }
    }
    m_items = std::move(kept);
    measureToVisibleEnd();
}

void ViewItemsList::checkContentSize() {
    const vec2f size = contentSize();
    if (size == m_lastContentSize)
        return;
    m_lastContentSize = size;
    contentSizeChanged(m_visibleRect, ViewRect{0.0f, 0.0f, size.x, size.y});
}

// --- Frame pass
// ----------------------------------------------------------------------------------------------

void ViewItemsList::onUpdate() {
    if (m_dirtyFirst <= m_dirtyLast)
        updateRows(m_dirtyFirst, m_dirtyLast);
    const std::int64_t now = UIEnvironment::current().elapsedMs();
    m_frameTime = m_lastFrameMs < 0 ? 0.0f : static_cast<float>(now - m_lastFrameMs) / 1000.0f;
    m_lastFrameMs = now;
    if (!m_visibleRect.isEmpty()) {
        const vec2f v = m_scroller->velocity;
        m_visibleRect.x0 += v.x;
        m_visibleRect.x1 += v.x;
        m_visibleRect.y0 += v.y;
        m_visibleRect.y1 += v.y;
    }
    const int separatorIndex = m_orientation == Vertical ? 1 : 0;
    if (UIElement* separator = m_separators[separatorIndex]) {
        const vec2f size{separator->width(), separator->height()};
        if (!(size == m_separatorSizes[separatorIndex])) {
            m_separatorSizes[separatorIndex] = size;
            recycleAllItems();
        }
    }
    frameLayout();
    const ModelIndex root = m_rootIndex.index();
    ModelBase& model = modelOrEmpty();
    if (m_lastVisibleRow < 0) {
        if (model.rowCount(root) == 0 && model.canFetchMore(root))
            model.fetchMore(root);
    } else if (rowCount() - m_lastVisibleRow - 1 <= fetchThreshold() && model.canFetchMore(root)) {
        model.fetchMore(root);
    }
    if (m_measuring == Accurate && static_cast<int>(m_rowBoxes.size()) < rowCount())
        measureAhead();
    checkContentSize();
    m_scroller->update();
    playPlannedAppearance();
    advanceRowAnimations();
    if (!m_rowAnimations.empty() || m_scroller->isMoving()) {
        refreshHover();
        invalidateDrawing();
    }
}

void ViewItemsList::frameLayout() {
    adjustVisibleRect(m_visibleRect, contentSize());
    recycleHiddenItems();
    ensureVisibleItems(false);
    m_firstVisibleRow = m_items.empty() ? -1 : m_items.front()->row;
    m_lastVisibleRow = m_items.empty() ? -1 : m_items.back()->row;
    if (m_firstVisibleRow != m_previousFirstVisibleRow || m_lastVisibleRow != m_previousLastVisibleRow) {
        m_previousFirstVisibleRow = m_firstVisibleRow;
        m_previousLastVisibleRow = m_lastVisibleRow;
        visibleRangeChanged(m_firstVisibleRow, m_lastVisibleRow);
    }
    for (auto& item : m_items) {
        if (UIElement* element = item->element.element(); element && rowShown(item->row))
            UIElement::updateTree(element);
        if (!hasRowAnimation(item->row))
            item->second.release();
        if (m_measuring == Accurate)
            remeasureItem(*item);
    }
    const vec2f content = contentSize();
    claimDrag(m_claimDrag || content.x > width() || content.y > height());
    if (!(m_visibleRect == m_lastVisibleRect)) {
        m_lastVisibleRect = m_visibleRect;
        visibleRectChanged(m_visibleRect, ViewRect{0.0f, 0.0f, content.x, content.y});
        invalidateDrawing();
    }
}

void ViewItemsList::onGeometryChanged(int flags) {
    const bool across = m_orientation == Vertical ? (flags & 2) != 0 : (flags & 4) != 0;
    if (!across && (flags & 8) == 0)
        return;
    if (m_measuring == Simplified)
        dropTemplate();
    recycleAllItems();
    ensureVisibleItems(true);
}

void ViewItemsList::styleApplied() {
    for (UIElement* separator : m_separators)
        if (separator)
            ThemeManager::instance()->applyStyle(separator);
    if (!m_items.empty())
        recycleAllItems();
    m_scroller->restyleBars();
}

void ViewItemsList::onFontScaleChanged(float) {
    recycleAllItems();
}

void ViewItemsList::onDeactivated() {
    for (auto& item : m_items)
        if (UIElement* element = item->element.element())
            UIElement::notifyDeactivated(element);
}

// --- Scrolling
// -----------------------------------------------------------------------------------------------

void ViewItemsList::setScrollPosition(vec2f position, bool stopScroller) {
    if (m_visibleRect.isEmpty())
        return;
    const vec2f size = m_visibleRect.size();
    const vec2f content = contentSize();
    vec2f start = position;
    for (int a = 0; a < 2; ++a) {
        if (start[a] < 0.0f)
            start[a] = 0.0f;
        else if (start[a] > content[a])
            start[a] = content[a];
    }
    m_visibleRect = {start.x, start.y, start.x + size.x, start.y + size.y};
    if (stopScroller)
        m_scroller->stop();
    invalidateDrawing();
}

void ViewItemsList::scrollTo(const ModelIndex& index, ScrollOffset offset, bool stopScroller) {
    if (!index.isValid() || m_visibleRect.isEmpty())
        return;
    const ItemRect box = itemRect(index);
    const vec2f size = m_visibleRect.size();
    switch (offset) {
    case ScrollOffset::Begin:
        m_visibleRect = {box.x0, box.y0, box.x0 + size.x, box.y0 + size.y};
        break;
    case ScrollOffset::Middle: {
        if (size.x <= 0.0f || size.y <= 0.0f)
            return;
        m_visibleRect = {box.x0, box.y0, box.x0 + size.x, box.y0 + size.y};
        const float back = size[axis()] / 2.0f - box.extent(axis()) / 2.0f;
        if (axis() == 1) {
            m_visibleRect.y0 -= back;
            m_visibleRect.y1 -= back;
        } else {
            m_visibleRect.x0 -= back;
            m_visibleRect.x1 -= back;
        }
        break;
    }
    case ScrollOffset::End:
        if (size.x <= 0.0f || size.y <= 0.0f)
            return;
        m_visibleRect = {box.x1 - size.x, box.y1 - size.y, box.x1, box.y1};
        break;
    default:
        logger().error("Unhandled ScrollOffset {}", static_cast<int>(offset));
        return;
    }
    if (stopScroller)
        m_scroller->stop();
    invalidateDrawing();
}

// --- Pointer
// -------------------------------------------------------------------------------------------------

void ViewItemsList::setHoveredRow(int row) {
    if (row == m_hoveredRow)
        return;
    if (m_hoveredRow != -1) {
        const ModelIndex old = indexOfRow(m_hoveredRow);
        if (isItemEnabled(old))
            itemHoverLeft(old);
    }
    m_hoveredRow = row;
    hoveredRowChanged(row);
    if (row != -1) {
        const ModelIndex now = indexOfRow(row);
        if (isItemEnabled(now))
            itemHoverEntered(now);
    }
}

bool ViewItemsList::dispatchPointer(vec2f position, int kind) {
    if (m_scroller->dispatchMouse(position, kind)) {
        setHoveredRow(-1);
        return true;
    }
    bool handled = false;
    const vec2f insets = contentInsets();
    const vec2f content{m_visibleRect.x0 + position.x - insets.x, m_visibleRect.y0 + position.y - insets.y};
    bool found = false;
    for (auto& item : m_items) {
        const ItemRect box = itemRect(indexOfRow(item->row));
        if (!box.contains(content))
            continue;
        found = true;
        setHoveredRow(item->row);
        UIElement* element = item->element.element();
        if (!rowShown(item->row) || !element || position.x < 0.0f)
            break;
        const auto global = mapToGlobal({position.x, position.y});
        const ElementRef self = ref();
        handled = element->routePointerEvent(global.x, global.y, kind, 0, 1);
        if (!self.get())
            return handled;
        break;
    }
    if (!found)
        setHoveredRow(-1);
    if (kind == 1 && m_hoveredRow == m_pressedRow && m_pressedRow != -1) {
        const ModelIndex index = indexOfRow(m_pressedRow);
        if (isItemEnabled(index))
            itemClicked(index);
    }
    return handled;
}

void ViewItemsList::onPress(float x, float y) {
    dispatchPointer({x, y}, 0);
    m_pressedRow = m_hoveredRow;
}

void ViewItemsList::onRelease(float x, float y) {
    if (dragScrolling())
        dispatchPointer({-1.0f, -1.0f}, 1);
    else
        dispatchPointer({x, y}, 1);
    m_pressedRow = -1;
}

void ViewItemsList::onMove(float x, float y) {
    dispatchPointer({x, y}, 2);
}

void ViewItemsList::onPointerEnter(float x, float y) {
    dispatchPointer({x, y}, 4);
}

void ViewItemsList::onPointerLeave() {
    m_scroller->fadeBars();
}

void ViewItemsList::onWheel(renderer::canvas::PointF point, float delta) {
    if (dispatchPointer({point.x, point.y}, 5))
        return;
    m_scroller->addWheel(rowBox(0, true).extent(axis()), -delta);
}

// --- Drawing
// -------------------------------------------------------------------------------------------------

void ViewItemsList::drawContent(renderer::Canvas& canvas) {
    if (m_dirtyFirst <= m_dirtyLast)
        updateRows(m_dirtyFirst, m_dirtyLast);
    UIElement::drawContent(canvas);
    if (m_items.empty())
        return;
    pushContentClip(canvas);
    const int a = axis();
    const int separatorIndex = m_orientation == Vertical ? 1 : 0;
    UIElement* separator = m_separators[separatorIndex];
    const int count = rowCount();
    const vec2f insets = contentInsets();
    for (auto& item : m_items) {
        UIElement* element = item->element.element();
        if (!element)
            continue;
        ItemRect box = rowBox(item->row, true);
        box.translate({insets.x - m_visibleRect.x0, insets.y - m_visibleRect.y0});
        element->setPositionImmediately(box.px, box.py);
        setItemCellSize(element, box.size());
        if (!rowShown(item->row))
            continue;
        const auto found = m_rowAnimations.find(item->row);
        const bool animated = found != m_rowAnimations.end();
        if (animated)
            pushContentClip(canvas, box);
        if (UIElement* second = item->second.element(); second && (!animated || found->second.reveal)) {
            float offset =
                box.adjusted ? -(a == 1 ? second->getHeight() : second->getWidth()) : box.extent(a);
            second->setPositionImmediately(a == 0 ? box.px + offset : box.px,
                                           a == 1 ? box.py + offset : box.py);
            setItemCellSize(second, box.size());
            second->render(canvas);
        }
        element->render(canvas);
        if (separator && item->row + 1 < count) {
            if (a == 1)
                separator->setPositionImmediately(box.x0, box.y1 - separator->height());
            else
                separator->setPositionImmediately(box.x1 - separator->width(), box.y0);
            separator->render(canvas);
        }
        if (animated)
            popContentClip(canvas);
    }
    popContentClip(canvas);
    drawFade(canvas, 0);
    drawFade(canvas, 1);
    m_scroller->draw(canvas);
}

void ViewItemsList::drawFade(renderer::Canvas& canvas, int edge) {
    Fade& fade = m_fades[edge];
    UIElement* strip = fade.element;
    if (!strip->isVisible())
        return;
    const int a = axis();
    const float extent = a == 1 ? height() : width();
    const float along = edge == 0 ? 0.0f : extent - fade.distance;
    strip->setPositionImmediately(a == 0 ? along : 0.0f, a == 1 ? along : 0.0f);
    strip->setSize(a == 0 ? fade.distance : width(), a == 1 ? fade.distance : height());
    if (fade.enabled) {
        const float scrolled =
            edge == 0 ? m_visibleRect.minAlong(a) : contentSize()[a] - m_visibleRect.maxAlong(a);
        float opacity = fade.distance != 0.0f ? scrolled / fade.distance : 0.0f;
        if (std::isnan(opacity))
            opacity = 0.0f;
        strip->setOpacity(std::clamp(opacity, 0.0f, 1.0f));
    }
    strip->render(canvas);
}

} // namespace F2

// Row geometry of the list view: the two ways of measuring rows, the content size and the row under a
// position.
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/models/ModelBase.h"

#include <algorithm>
#include <cmath>

namespace F2 {

namespace {

constexpr float kBoxTolerance = 2.3841858e-7f;
constexpr float kGrowthTolerance = 0.01f;

const vec2f* hintOf(const ModelValue& value) {
    return value.get<vec2f>();
}

vec2f alongAxis(int axis, float extent) {
    return axis == 0 ? vec2f{extent, 0.0f} : vec2f{0.0f, extent};
}

} // namespace

ItemRect ViewItemsList::rowBox(int row, bool applyAnimations) {
    const int a = axis();
    ItemRect box;
    bool placed = false;
    if (m_measuring == Accurate) {
        if (row >= 0 && row < static_cast<int>(m_rowBoxes.size())) {
            box = m_rowBoxes[static_cast<std::size_t>(row)];
            placed = true;
        }
    } else if (!m_rowBoxes.empty()) {
        box = m_rowBoxes.front();
        const float extent = box.extent(a);
        box.translateAxis(a, static_cast<float>(row) * extent);
        for (const auto& [hinted, hint] : m_sizeHints) {
            if (hinted < row)
                box.translateAxis(a, hint[a] - extent);
            else if (hinted == row)
                box.setExtent(a, hint[a]);
        }
        placed = true;
    } else if (!m_sizeHints.empty()) {
        float position = 0.0f;
        for (const auto& [hinted, hint] : m_sizeHints)
            if (hinted < row)
                position += hint[a];
        if (auto own = m_sizeHints.find(row); own != m_sizeHints.end()) {
            const vec2f start = alongAxis(a, position);
            box = ItemRect(start.x, start.y, start.x + own->second.x, start.y + own->second.y);
            placed = true;
        }
    }
    if (!placed)
        return ItemRect();
    if (applyAnimations && !m_rowAnimations.empty())
        applyRowAnimations(box, row);
    if (row + 1 >= rowCount())
        box.setExtent(a, box.extent(a) - separatorExtent());
    return box;
}

ItemRect ViewItemsList::itemRect(const ModelIndex& index) {
    if (!index.isValid())
        return ItemRect();
    const int row = index.row();
    if (m_measuring == Accurate) {
        if (row < 0)
            return ItemRect();
        if (row >= static_cast<int>(m_rowBoxes.size()))
            measureRows(row, row);
    } else {
        if (m_rowBoxes.empty())
            measureTemplate();
        updateSizeHint(index);
    }
    return rowBox(row, true);
}

vec2f ViewItemsList::measureRow(const ModelIndex& index) {
    if (!index.isValid())
        return {};
    const int a = axis();
    const vec2f separator = alongAxis(a, separatorExtent());
    const ModelValue value = index.data("size_hint");
    if (const vec2f* hint = hintOf(value))
        return *hint + separator;
    const vec2f suggested = index.row() > 0 ? rowBox(index.row() - 1, true).size() : vec2f{};
    ItemElement made = createItemElement(index, suggested);
    if (!made)
        return {};
    const vec2f size{made.element->getWidth(), made.element->getHeight()};
    releaseItemElement(made);
    return size + separator;
}

void ViewItemsList::measureRows(int first, int last) {
    const int count = rowCount();
    if (first < 0 || first >= count)
        return;
    const int a = axis();
    std::size_t i = std::min(static_cast<std::size_t>(first), m_rowBoxes.size());
    vec2f start;
    if (i > 0) {
        const ItemRect& previous = m_rowBoxes[i - 1];
        start = a == 1 ? vec2f{previous.x0, previous.y1} : vec2f{previous.x1, previous.y0};
    }
    const int end = std::min(count - 1, last);
    for (; static_cast<int>(i) <= end; ++i) {
        const vec2f size = measureRow(indexOfRow(static_cast<int>(i)));
        const ItemRect box(start.x, start.y, start.x + size.x, start.y + size.y);
        if (i < m_rowBoxes.size())
            m_rowBoxes[i] = box;
        else
            m_rowBoxes.push_back(box);
        start += alongAxis(a, size[a]);
    }
    if (i < m_rowBoxes.size()) {
        const float delta = start[a] - m_rowBoxes[i].nearEdge(a);
        if (std::fabs(delta) > kBoxTolerance)
            shiftBoxes(i, delta);
    }
}

void ViewItemsList::shiftBoxes(std::size_t from, float delta) {
    const int a = axis();
    for (std::size_t j = from; j < m_rowBoxes.size(); ++j)
        m_rowBoxes[j].translateAxis(a, delta);
}

void ViewItemsList::measureTemplate() {
    const int count = rowCount();
    // The leading hinted rows are read anyway; their hints are kept, so that a list whose every row is
    // hinted places its rows by them at once.
    int n = 0;
    const vec2f separator = alongAxis(axis(), separatorExtent());
    for (; n < count; ++n) {
        const ModelValue value = indexOfRow(n).data("size_hint");
        const vec2f* hint = hintOf(value);
        if (!hint)
            break;
        m_sizeHints[n] = *hint + separator;
    }
    if (n >= count) {
        m_rowBoxes.clear();
        m_templateRow = -1;
        return;
    }
    const vec2f size = measureRow(indexOfRow(n));
    if ((size.x <= 0.0f && width() <= 0.0f) || (size.y <= 0.0f && height() <= 0.0f))
        return;
    m_rowBoxes.assign(1, ItemRect(0.0f, 0.0f, size.x, size.y));
    m_templateRow = n;
}

void ViewItemsList::dropTemplate() {
    if (m_measuring != Simplified)
        return;
    m_rowBoxes.clear();
    m_templateRow = -1;
}

bool ViewItemsList::templateRowIn(int first, int last) const {
    return m_templateRow >= 0 && m_templateRow >= first && m_templateRow <= last;
}

void ViewItemsList::updateSizeHint(const ModelIndex& index) {
    const int row = index.row();
    const ModelValue value = index.data("size_hint");
    const vec2f* hint = hintOf(value);
    const auto entry = m_sizeHints.find(row);
    if (!hint) {
        if (entry != m_sizeHints.end()) {
            m_sizeHints.erase(entry);
            if (row == 0)
                dropTemplate();
        }
        return;
    }
    if (row == 0 && entry == m_sizeHints.end())
        dropTemplate();
    m_sizeHints[row] = *hint + alongAxis(axis(), separatorExtent());
}

vec2f ViewItemsList::contentSize() {
    const int count = rowCount();
    if (count == 0)
        return {};
    if (m_rowBoxes.empty()) {
        // A simplified list whose every row has a hint is as long as its hints.
        if (m_measuring == Simplified && !m_sizeHints.empty())
            return rowBox(count - 1, true).farCorner();
        return {};
    }
    const int last = m_measuring == Accurate ? static_cast<int>(m_rowBoxes.size()) - 1 : count - 1;
    return rowBox(last, true).farCorner();
}

int ViewItemsList::rowAt(float position) {
    const int count = rowCount();
    if (count == 0)
        return 0;
    const int a = axis();
    const auto holds = [&](const ItemRect& box) {
        return box.nearEdge(a) <= position && position <= box.farEdge(a);
    };
    if (m_measuring == Simplified) {
        if (m_rowBoxes.empty())
            measureTemplate();
        const float extent = rowBox(0, false).extent(a);
        if (!(extent > 0.0f))
            return 0;
        const float guess = std::floor(position / extent);
        int row = guess < 0.0f                             ? 0
                  : guess >= static_cast<float>(count - 1) ? count - 1
                                                           : static_cast<int>(guess);
        for (int steps = 0; steps <= count; ++steps) {
            const ItemRect box = rowBox(row, true);
            if (holds(box))
                break;
            const int next = position < box.nearEdge(a) ? row - 1 : row + 1;
            if (next < 0 || next > count - 1)
                break;
            row = next;
        }
        return std::min(row, count - 1);
    }
    int row = std::clamp(m_firstVisibleRow < 0 ? 0 : m_firstVisibleRow, 0, count - 1);
    if (row >= static_cast<int>(m_rowBoxes.size()))
        measureRows(row, row);
    ItemRect box = rowBox(row, true);
    if (holds(box))
        return row;
    int step = 1;
    if (position < box.nearEdge(a)) {
        step = -1;
    } else if (m_lastVisibleRow >= 0 && m_lastVisibleRow < count) {
        const ItemRect lastBox = rowBox(m_lastVisibleRow, true);
        if (holds(lastBox))
            return m_lastVisibleRow;
        if (position > lastBox.farEdge(a))
            row = m_lastVisibleRow;
    }
    while (true) {
        const int next = row + step;
        if (next < 0 || next >= count)
            return row;
        row = next;
        if (row >= static_cast<int>(m_rowBoxes.size()))
            measureRows(row, row);
        if (holds(rowBox(row, true)))
            return row;
    }
}

void ViewItemsList::remeasureItem(const Item& item) {
    const int row = item.row;
    UIElement* element = item.element.element();
    if (!element || row < 0 || row >= static_cast<int>(m_rowBoxes.size()))
        return;
    if (!indexOfRow(row).data("size_hint").isEmpty())
        return;
    const int a = axis();
    const auto [w, h] = element->getSize();
    const vec2f size = vec2f{w, h} + alongAxis(a, separatorExtent());
    ItemRect& box = m_rowBoxes[static_cast<std::size_t>(row)];
    const float delta = size[a] - box.extent(a);
    if (std::fabs(delta) < kGrowthTolerance)
        return;
    box.setExtent(a, size[a]);
    shiftBoxes(static_cast<std::size_t>(row) + 1, delta);
}

void ViewItemsList::measureAhead() {
    const int count = rowCount();
    const int measured = static_cast<int>(m_rowBoxes.size());
    if (count <= measured)
        return;
    const int from = measured == 0 ? 0 : measured - 1;
    measureRows(from, std::min(count - 1, measured + m_measureAheadRows));
}

} // namespace F2

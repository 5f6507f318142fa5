// Row animations of the list view (rows opening, gaps closing, rows sliding after a reordering) and the
// staggered appearance of its rows.
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/animation/Easing.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/models/ModelBase.h"

#include <algorithm>

namespace F2 {

namespace {

constexpr float kAppearanceDuration = 450.0f;

void defaultAppearance(UIElement* element, float delay) {
    element->finishAnimationsRecursive();
    element->setAngle(-90.0f);
    element->setOpacity(0.0f);
    OpacityAnimation opacity = OpacityAnimation::create(kAppearanceDuration, 1.0f);
    opacity.delay = delay;
    opacity.easing = &easeOutBack;
    animate(opacity, element);
    RotationAnimation rotation(kAppearanceDuration, 0.0f);
    rotation.delay = delay;
    rotation.easing = &easeOutBack;
    animate(rotation, element);
}

} // namespace

float ViewItemsList::RowAnimation::progress() const {
    const float p = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 0.0f;
    return collapsing ? 1.0f - p : p;
}

bool ViewItemsList::rowShown(int row) const {
    const auto found = m_rowAnimations.find(row);
    return found == m_rowAnimations.end() || found->second.shown;
}

void ViewItemsList::applyRowAnimations(ItemRect& box, int row) {
    const int a = axis();
    for (const auto& [animatedRow, entry] : m_rowAnimations) {
        if (animatedRow > row)
            continue;
        const float extent = animatedRow == row ? box.extent(a) : rowBox(animatedRow, false).extent(a);
        const float p = entry.animated ? entry.progress() : 1.0f;
        const float m = entry.extraExtent > 0.0f ? extent + entry.extraExtent * p : extent * p;
        if (animatedRow < row) {
            box.translateAxis(a, m - extent);
            continue;
        }
        if (entry.slide)
            box.origin(a) += entry.extraExtent * p;
        if (entry.reveal) {
            const float w =
                entry.duration > 0.0f ? std::clamp(entry.elapsed / entry.duration, 0.0f, 1.0f) : 0.0f;
            if (entry.collapsing) {
                box.origin(a) += m * (1.0f - w);
                box.adjusted = true;
            } else {
                box.origin(a) += m * w - extent;
                box.adjusted = false;
            }
        }
        box.setExtent(a, m);
    }
}

void ViewItemsList::shiftRowAnimations(int from, int delta, int dropFirst, int dropLast) {
    std::unordered_map<int, RowAnimation> moved;
    for (auto& [row, entry] : m_rowAnimations) {
        if (row >= dropFirst && row <= dropLast)
            continue;
        moved[row >= from ? row + delta : row] = entry;
    }
    m_rowAnimations = std::move(moved);
}

void ViewItemsList::animateInsertedRows(int first, int last) {
    const int count = last - first + 1;
    shiftRowAnimations(first, count, 1, 0);
    if (first > m_lastVisibleRow)
        return;
    for (int row = first; row <= last; ++row) {
        RowAnimation entry;
        entry.shown = false;
        entry.animated = true;
        entry.duration = animationTimeInsert();
        entry.fullExtent = rowBox(row, false).extent(axis());
        m_rowAnimations[row] = entry;
    }
}

void ViewItemsList::animateRemovedRows(int first, int last) {
    const int count = last - first + 1;
    shiftRowAnimations(last + 1, -count, first, last);
    if (first > m_lastVisibleRow || first >= rowCount()) {
        m_removedBoxes.clear();
        return;
    }
    float extra = 0.0f;
    for (const ItemRect& box : m_removedBoxes)
        extra += box.extent(axis());
    m_removedBoxes.clear();
    RowAnimation entry;
    entry.collapsing = true;
    entry.slide = true;
    entry.duration = animationTimeRemove();
    entry.extraExtent = extra;
    entry.fullExtent = rowBox(first, false).extent(axis());
    m_rowAnimations[first] = entry;
}

void ViewItemsList::animateChangedRows() {
    const int count = rowCount();
    const ModelIndex root = m_rootIndex.index();
    for (auto& item : m_items) {
        const int row = item->row;
        const int previous = modelOrEmpty().sortedRow(row, root);
        if (previous < 0 || previous >= count || previous == row)
            continue;
        RowAnimation entry;
        entry.collapsing = row < previous;
        entry.animated = false;
        entry.reveal = true;
        entry.duration = animationTimeChange();
        entry.fullExtent = rowBox(row, false).extent(axis());
        m_rowAnimations[row] = entry;
        const ModelIndex index = indexOfRow(previous);
        ItemElement made = createItemElement(index, 0, rowBox(row, true).size());
        if (!made)
            continue;
        item->second.reset(made.element, made.factory);
        applyItemState(made.element, index, row);
    }
}

void ViewItemsList::advanceRowAnimations() {
    if (m_pendingChangeAnimation) {
        m_pendingChangeAnimation = false;
        if (animationChange())
            animateChangedRows();
    }
    for (auto it = m_rowAnimations.begin(); it != m_rowAnimations.end();) {
        it->second.elapsed += m_frameTime;
        if (it->second.duration <= it->second.elapsed)
            it = m_rowAnimations.erase(it);
        else
            ++it;
    }
}

// --- Appearance
// ----------------------------------------------------------------------------------------------

void ViewItemsList::setAppearanceAnimation(const std::string& childName, AppearanceFunction function) {
    m_appearanceAnimations[childName] = std::move(function);
}

bool ViewItemsList::planAppearance(float delay, float step) {
    if (!uiAnimationsEnabled())
        return false;
    m_appearanceDelay = delay;
    m_appearanceStep = step > 0.0f ? step : 0.0f;
    return true;
}

void ViewItemsList::animateAppearance(float delay, float step) {
    if (!planAppearance(delay, step))
        return;
    m_appearanceRows.clear();
    m_appearanceAnimations.clear();
    m_appearanceAnimations[std::string()] = &defaultAppearance;
}

void ViewItemsList::playAppearance(float delay, float step) {
    if (planAppearance(delay, step))
        m_appearanceRows.clear();
}

void ViewItemsList::playAppearance(int firstRow, int lastRow, float delay, float step) {
    if (firstRow < 0 || lastRow < 0 || !planAppearance(delay, step))
        return;
    m_appearanceRows.clear();
    for (int row = std::min(firstRow, lastRow); row <= std::max(firstRow, lastRow); ++row)
        m_appearanceRows.push_back(row);
}

void ViewItemsList::clearAppearance() {
    m_appearanceDelay = -1.0f;
    m_appearanceAnimations.clear();
    m_appearanceRows.clear();
}

void ViewItemsList::playAppearanceOf(UIElement* element, float delay) {
    if (!element)
        return;
    for (const auto& [name, function] : m_appearanceAnimations) {
        if (!function)
            continue;
        if (name.empty()) {
            function(element, delay);
        } else if (UIElement* child = element->findChild(name)) {
            function(child, delay);
        }
    }
}

void ViewItemsList::playPlannedAppearance() {
    if (m_appearanceDelay < 0.0f)
        return;
    float delay = m_appearanceDelay;
    m_appearanceDelay = -1.0f;
    if (m_appearanceRows.empty()) {
        for (auto& item : m_items) {
            playAppearanceOf(item->element.element(), delay);
            delay += m_appearanceStep;
        }
        return;
    }
    const std::vector<int> rows = std::move(m_appearanceRows);
    m_appearanceRows.clear();
    for (int row : rows) {
        if (UIElement* element = elementOfRow(row)) {
            playAppearanceOf(element, delay);
            delay += m_appearanceStep;
        }
    }
}

} // namespace F2

#include "engine/ui/traderoom/UIBoxGroupElement.h"

#include "engine/ui/controls/ControlParts.h"

#include <cmath>

namespace F2 {

UIBoxGroupElement::UIBoxGroupElement() {
    registerTrackedDrawing<UIBoxGroupElement>();
}
UIBoxGroupElement::~UIBoxGroupElement() = default;

void UIBoxGroupElement::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record =
            registerControlClass<UIBoxGroupElement>("box_group", attributeTable(), true);
        record.base = &elementClassInfo<UIBoxBlockElement>();
        return true;
    }();
    (void)done;
}

UIElement* UIBoxGroupElement::clone() {
    auto* copy = new UIBoxGroupElement();
    copy->copyGroupFrom(*this);
    return copy;
}

void UIBoxGroupElement::copyGroupFrom(UIBoxGroupElement& other) {
    copyBoxFrom(other);
    m_scaleToFit = other.m_scaleToFit;
}

int UIBoxGroupElement::ownAxis() const {
    switch (contentAlign()) {
    case ContentStackHorizontal:
        return kAxisHorizontal;
    case ContentStackVertical:
        return kAxisVertical;
    default:
        return kAxisNone;
    }
}

bool UIBoxGroupElement::isAlong(int axis) const {
    if (axis != kAxisHorizontal && axis != kAxisVertical)
        return false;
    const SizeMode mode = sizeModeAlong(axis);
    return mode == SizeFixed || mode == SizeFill || mode == SizeStretch;
}

int UIBoxGroupElement::layoutAxis() const {
    return liesAcross() ? m_parentAxis : ownAxis();
}

int UIBoxGroupElement::sizeAt(int level, int axis) {
    if (m_hidden)
        return 0;
    return sizeLookup(axis == ownAxis() ? m_levelTotals : m_sizes, level);
}

int UIBoxGroupElement::sizeWithMargins(int level, int axis) {
    if (m_hidden)
        return 0;
    if (axis == ownAxis())
        return sizeLookup(m_levelTotals, level);
    const int size = sizeLookup(m_sizes, level);
    if (m_levelMargins.empty() || size <= 0)
        return size;
    return size + static_cast<int>(marginsOn(marginsLookup(level), m_parentAxis));
}

void UIBoxGroupElement::setBlockHidden(bool hidden) {
    m_hidden = hidden;
    m_lastLevel = kNoLevel;
    m_lastAcrossLevel = kNoLevel;
    if (ownAxis() != kAxisNone)
        measure();
}

void UIBoxGroupElement::measure() {
    m_levelTotals.clear();
    if (!m_hasSizes)
        m_sizes.clear();
    m_lastLevel = kNoLevel;
    m_lastAcrossLevel = kNoLevel;
    const int own = ownAxis();
    if (own == kAxisNone)
        return;
    std::vector<UIBox*> boxes;
    boxes.reserve(childCount());
    for (UIElement* child : childList()) {
        auto* box = dynamic_cast<UIBox*>(child);
        if (!box)
            continue;
        box->setParentAxis(own);
        box->measure();
        boxes.push_back(box);
    }
    if (m_hidden)
        return;
    const bool across = liesAcross() && !m_hasSizes;
    const int other = acrossOf(own);
    int lastAlong = 0;
    int lastAcross = 0;
    for (int level = 0; level < kLevelCount; ++level) {
        int along = 0;
        int acrossTotal = 0;
        for (UIBox* box : boxes) {
            if (box->skipSizes())
                continue;
            along += std::max(0, box->sizeWithMargins(level, own));
            if (across)
                acrossTotal += std::max(0, box->sizeWithMargins(level, other));
        }
        if (along > 0 && along != lastAlong) {
            m_levelTotals[level] = along;
            lastAlong = along;
        }
        if (across && acrossTotal > 0 && acrossTotal != lastAcross) {
            m_sizes[level] = acrossTotal;
            lastAcross = acrossTotal;
        }
    }
}

void UIBoxGroupElement::fit(int width, int height) {
    fitGroup(width, height);
}

void UIBoxGroupElement::fitGroup(int width, int height) {
    const int own = ownAxis();
    const int available = own == kAxisVertical ? height : width;
    int level = 0;
    int total = sizeLookup(m_levelTotals, 0);
    bool chosen = false;
    if (!m_hidden) {
        for (auto it = m_levelTotals.rbegin(); it != m_levelTotals.rend(); ++it) {
            if (it->second <= available) {
                level = it->first;
                total = it->second;
                chosen = true;
                break;
            }
        }
    }
    if (!chosen) {
        level = 0;
        total = sizeLookup(m_levelTotals, 0);
    }
    if (liesAcross()) {
        const bool forced = m_lastAcrossLevel == kNoLevel;
        if (forced || level != m_lastAcrossLevel) {
            levelChanged.emit(level, own, forced);
            applyLevel(level, own, forced);
            m_lastAcrossLevel = level;
        }
    } else {
        applyAlong(*this, level, own, m_lastLevel == kNoLevel);
    }
    if (m_scaleToFit) {
        const float scale =
            available < total && total > 0 ? static_cast<float>(available) / static_cast<float>(total) : 1.0f;
        setScaleXImmediately(scale);
        setScaleYImmediately(scale);
        requestLayout(false, true);
    }
}

void UIBoxGroupElement::passToChildren(int level, bool forced) {
    const int own = ownAxis();
    for (UIElement* child : childList()) {
        auto* box = dynamic_cast<UIBox*>(child);
        if (box)
            applyAlong(*box, level, own, forced || box->axis() != own);
    }
}

void UIBoxGroupElement::applyLevel(int level, int axis, bool forced) {
    const int own = ownAxis();
    if (axis == own) {
        if (liesAcross()) {
            if (m_hidden) {
                hideBox(own);
            } else if (isAlong(own) && !m_levelTotals.empty()) {
                const int size = sizeAt(level, own);
                if (size > 0)
                    applySize(own, true, forced, size);
                else
                    hideBox(own);
            }
        } else {
            UIBoxBlockElement::applyLevel(level, axis, forced);
        }
        if (m_hidden && !isVisible())
            return;
        passToChildren(level, forced);
        return;
    }
    applyLevelAcross(level, forced);
    if (isAlong(own)) {
        if (forced)
            m_lastAcrossLevel = kNoLevel;
        const bool animated = animates();
        const float width = animated && widthMode() != SizeFixed ? minWidth() : getWidth();
        const float height = animated && heightMode() != SizeFixed ? minHeight() : getHeight();
        fit(static_cast<int>(width), static_cast<int>(height));
        return;
    }
    passToChildren(level, forced);
}

void UIBoxGroupElement::applyLevelAcross(int level, bool /*forced*/) {
    const bool changed = level != m_lastLevel;
    if (!liesAcross())
        return;
    const int across = acrossOf(ownAxis());
    if (m_hidden) {
        hideBox(across);
    } else if (isAlong(across)) {
        if (!m_sizes.empty()) {
            const int size = sizeAt(level, across);
            if (size <= 0) {
                hideBox(across);
                m_lastLevel = level;
                return;
            }
            applySize(across, true, changed, size);
        }
        if (!m_levelMargins.empty())
            applyLevelMargins(level);
    }
    m_lastLevel = level;
}

void UIBoxGroupElement::buildParts() {
    const std::string& name = templateName();
    if (name.empty() || !UIBuilder::instance()->hasTemplate(name))
        return;
    UIBoxBlockElement::buildParts();
    setParentAxis(ownAxis());
    measure();
}

void UIBoxGroupElement::rebuildParts() {
    m_levelTotals.clear();
    m_lastAcrossLevel = kNoLevel;
    UIBoxBlockElement::rebuildParts();
}

void UIBoxGroupElement::insertChild(int index, UIElement* child) {
    if (dynamic_cast<UIBox*>(child)) {
        UIBoxBlockElement::insertChild(index, child);
        return;
    }
    // Refused, it has no owner left: it goes with the next deletion pass.
    if (child && child != this && !child->parent())
        child->deleteLater();
}

} // namespace F2

#include "engine/ui/traderoom/UIBoxBlockElement.h"

#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/controls/ControlParts.h"

#include <cmath>

namespace F2 {

namespace {

constexpr float kResizeMs = 100.0f;

} // namespace

UIBoxBlockElement::UIBoxBlockElement() {
    registerTrackedDrawing<UIBoxBlockElement>();
}
UIBoxBlockElement::~UIBoxBlockElement() = default;

void UIBoxBlockElement::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record =
            registerControlClass<UIBoxBlockElement>("box_block", attributeTable(), true);
        elementClassInfo<UIBox>().base = &elementClassInfo<UIControl>();
        elementClassInfo<UIBox>().attributes = &attributeTable();
        record.base = &elementClassInfo<UIBox>();
        return true;
    }();
    (void)done;
}

UIElement* UIBoxBlockElement::clone() {
    auto* copy = new UIBoxBlockElement();
    copy->copyBoxFrom(*this);
    return copy;
}

void UIBoxBlockElement::copyBoxFrom(UIBoxBlockElement& other) {
    copyPropertiesFrom(static_cast<UIControl&>(other));
    m_skipSizes = other.m_skipSizes;
    m_hidden = other.m_hidden;
    m_isAnimated = other.m_isAnimated;
    m_hasSizes = other.m_hasSizes;
    m_sizes = other.m_sizes;
    m_levelMargins = other.m_levelMargins;
    m_parentAxis = other.m_parentAxis;
}

void UIBoxBlockElement::buildParts() {
    const std::string& name = templateName();
    if (name.empty() || !UIBuilder::instance()->hasTemplate(name))
        return;
    UIBuilder::instance()->parser().buildFromTemplate(this, name, true);
}

void UIBoxBlockElement::rebuildParts() {
    m_lastLevel = kNoLevel;
    m_hidden = false;
    UIControl::rebuildParts();
}

int UIBoxBlockElement::sizeAt(int level, int axis) {
    if (axis != this->axis() || m_hidden)
        return 0;
    return sizeLookup(m_sizes, level);
}

int UIBoxBlockElement::sizeWithMargins(int level, int axis) {
    const int size = sizeAt(level, axis);
    if (size == 0)
        return 0;
    return size + static_cast<int>(marginsOn(marginsLookup(level), axis));
}

void UIBoxBlockElement::setBlockHidden(bool hidden) {
    m_hidden = hidden;
    m_lastLevel = kNoLevel;
}

void UIBoxBlockElement::applyLevel(int level, int axis, bool /*forced*/) {
    if (axis != this->axis())
        return;
    const bool changed = level != m_lastLevel;
    const int size = sizeAt(level, axis);
    const bool shown = size > 0;
    if (!m_levelMargins.empty()) {
        if (shown)
            applyLevelMargins(level);
        else
            clearMargins();
    }
    applySize(axis, shown, changed, size);
    m_lastLevel = level;
}

void UIBoxBlockElement::applySize(int axis, bool shown, bool changed, int size) {
    if (axis != layoutAxis() || !animates()) {
        if (shown)
            setSizeAlong(axis, static_cast<float>(size));
        setVisible(shown);
        return;
    }
    if (!changed || (!isVisible() && !shown))
        return;
    const bool wasVisible = isVisible();
    setVisible(true);
    const bool animating = m_hiddenByAnimation || m_shownByAnimation;
    const float from = animating || !shown || wasVisible ? std::trunc(currentSizeAlong(axis)) : 0.0f;
    const float to = shown ? static_cast<float>(size) : 0.0f;
    stopAnimations();
    ResizeAnimation resize(kResizeMs, 0.0f);
    resize.widthTo.reset();
    if (axis == kAxisVertical) {
        resize.heightFrom = from;
        resize.heightTo = to;
    } else {
        resize.widthFrom = from;
        resize.widthTo = to;
    }
    resize.onFinish = [self = ref(), axis, shown, size] {
        auto* block = static_cast<UIBoxBlockElement*>(self.get());
        if (!block)
            return;
        block->m_hiddenByAnimation = false;
        block->m_shownByAnimation = false;
        block->setSizeAlong(axis, static_cast<float>(size));
        block->setVisible(shown);
    };
    animate(resize, this);
    m_shownByAnimation = shown;
    m_hiddenByAnimation = !shown;
}

void UIBoxBlockElement::hideBox(int axis) {
    applySize(axis, false, true, 0);
    if (!m_levelMargins.empty())
        clearMargins();
}

void UIBoxBlockElement::applyAlong(UIBox& box, int level, int axis, bool forced) {
    if (!forced && level == box.lastLevel())
        return;
    box.levelChanged.emit(level, axis, forced);
    box.applyLevel(level, axis, forced);
}

} // namespace F2

#include "engine/ui/traderoom/UIBoxRoot.h"

#include "engine/ui/controls/ControlParts.h"

namespace F2 {

UIBoxRoot::UIBoxRoot() {
    registerTrackedDrawing<UIBoxRoot>();
    m_scaleToFit = true;
}

UIBoxRoot::~UIBoxRoot() = default;

void UIBoxRoot::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerControlClass<UIBoxRoot>("box_root", attributeTable(), true);
        record.base = &elementClassInfo<UIBoxGroupElement>();
        return true;
    }();
    (void)done;
}

UIElement* UIBoxRoot::clone() {
    auto* copy = new UIBoxRoot();
    copy->copyGroupFrom(*this);
    return copy;
}

void UIBoxRoot::fit(int width, int height) {
    m_availableWidth = width;
    m_availableHeight = height;
    fitStored();
}

void UIBoxRoot::fitStored() {
    const Margins margins = getMargins();
    fitGroup(static_cast<int>(static_cast<float>(m_availableWidth) - margins.left - margins.right),
             static_cast<int>(static_cast<float>(m_availableHeight) - margins.top - margins.bottom));
}

void UIBoxRoot::relayout() {
    measure();
    fitStored();
}

void UIBoxRoot::setBlockHidden(bool hidden) {
    if (hidden == m_hidden)
        return;
    UIBoxGroupElement::setBlockHidden(hidden);
    measure();
    fitStored();
}

} // namespace F2

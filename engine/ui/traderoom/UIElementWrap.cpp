#include "engine/ui/traderoom/UIElementWrap.h"

#include "engine/ui/element/UIElement.h"

namespace F2 {

UIElementWrap::UIElementWrap(const ElementRef& handle)
    : element(handle.get()) {}

UIElementWrap::~UIElementWrap() = default;

void UIElementWrap::reset(ElementRef& handle, UIElement* target) {
    handle.reset();
    if (target)
        handle = target->ref();
}

} // namespace F2

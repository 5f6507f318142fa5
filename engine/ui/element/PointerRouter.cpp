#include "engine/ui/element/PointerRouter.h"

#include "engine/renderer/MVTouchState.h"
#include "engine/ui/element/TooltipState.h"
#include "engine/ui/element/UIElement.h"

#include <algorithm>
#include <vector>

namespace F2 {

// The roots are what the frame draws.
void PointerRouter::setMainRoot(UIElement* root) {
    m_main = root ? root->ref() : ElementRef();
    UIElement::invalidateDrawing();
}

void PointerRouter::setOverlayRoot(UIElement* root) {
    m_overlay = root ? root->ref() : ElementRef();
    UIElement::invalidateDrawing();
}

bool PointerRouter::route(float x, float y, int kind, int button) {
    MVTouchState* touch = MVTouchState::instance();
    if (button == 0) {
        if (kind == PointerPress)
            touch->processTouch(x, y, MVTouchState::Press, 0);
        else if (kind == PointerRelease)
            touch->processTouch(x, y, MVTouchState::Release, 0);
        else if (kind == PointerDrag || kind == PointerHover)
            touch->processTouch(x, y, MVTouchState::Move, 0);
    }
    if ((kind == PointerDrag || kind == PointerHover) && !m_moved) {
        // The first move of a frame starts a new list of elements under the pointer.
        touch->m_previousHovered = touch->m_hoveredElements;
        touch->m_hoveredElements.clear();
        m_moved = true;
    }
    if (kind == PointerPress)
        TooltipState::instance().hide();

    bool consumed = false;
    if (UIElement* main = m_main.get())
        consumed = main->routePointerEvent(x, y, kind, button, 1);
    if (!consumed) {
        if (UIElement* overlay = m_overlay.get())
            consumed = overlay->routePointerEvent(x, y, kind, button, 0);
    }

    const renderer::canvas::PointF point{x, y};
    if (kind == PointerDrag) {
        const std::vector<UIElement*> pressed(touch->m_pressedElements.begin(),
                                              touch->m_pressedElements.end());
        for (UIElement* element : pressed) {
            // Elements the pointer is still over decline by themselves.
            if (UIElement::isLive(element) && element->movePressedOutside(point))
                break;
        }
    } else if (kind == PointerRelease) {
        const std::vector<UIElement*> pressed(touch->m_pressedElements.begin(),
                                              touch->m_pressedElements.end());
        for (UIElement* element : pressed) {
            if (UIElement::isLive(element))
                element->endPress(point);
        }
        touch->m_pressedElements.clear();
    }
    return consumed;
}

void PointerRouter::endFrame() {
    MVTouchState* touch = MVTouchState::instance();
    if (m_moved) {
        m_moved = false;
        const std::vector<UIElement*> previous(touch->m_previousHovered.begin(),
                                               touch->m_previousHovered.end());
        touch->m_previousHovered.clear();
        for (UIElement* element : previous) {
            if (UIElement::isLive(element) && !touch->isHovered(element))
                element->leaveHover();
        }
    }
    const std::vector<UIElement*> entered(touch->m_handlerElements.begin(), touch->m_handlerElements.end());
    touch->m_handlerElements.clear();
    for (UIElement* element : entered) {
        if (UIElement::isLive(element) && element->eventsIfAny())
            element->events().pointerEnter.invoke(element);
    }
}

} // namespace F2

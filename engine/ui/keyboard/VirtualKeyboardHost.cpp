#include "engine/ui/keyboard/VirtualKeyboardHost.h"

#include "engine/platform/IPlatformWindow.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/keyboard/UIVirtualKeyboard.h"

#include <algorithm>
#include <cmath>

namespace F2 {

VirtualKeyboardHost::VirtualKeyboardHost(platform::IPlatformWindow* window)
    : m_window(window) {}

VirtualKeyboardHost::~VirtualKeyboardHost() = default;

UIVirtualKeyboard& VirtualKeyboardHost::ensureKeyboard() {
    if (!m_keyboard)
        m_keyboard = std::make_unique<UIVirtualKeyboard>();
    return *m_keyboard;
}

bool VirtualKeyboardHost::isVirtualKeyboardShown() const {
    return m_keyboard && m_keyboard->isShown();
}

bool VirtualKeyboardHost::isVirtualKeyboardSliding() const {
    return m_keyboard && m_keyboard->isAnimating();
}

bool VirtualKeyboardHost::isVirtualKeyboardUndocked() const {
    return m_keyboard && !m_keyboard->isDocked();
}

void VirtualKeyboardHost::setVirtualKeyboardVisible(bool visible) {
    if (!m_keyboard && !visible)
        return;
    if (visible)
        ensureKeyboard().show();
    else
        m_keyboard->hide();
}

MVPlatformIME* VirtualKeyboardHost::showVirtualKeyboard(bool show, const std::string&, std::uint32_t,
                                                        std::uint32_t, bool, int kind) {
    if (!m_keyboard && !show)
        return nullptr;
    UIVirtualKeyboard& keyboard = ensureKeyboard();
    if (show) {
        keyboard.setKeyboardType(kind);
        keyboard.show();
    } else {
        keyboard.hide();
    }
    return keyboard.ime();
}

void VirtualKeyboardHost::setTextInputRect(float left, float top, float right, float bottom) {
    m_storedRect = {left, top, right, bottom};
    if (!m_window)
        return;
    // The window's input method works in window units; the interface's units are those times the scale.
    const float scale = m_window->dpiScale() * MVScreen::instance()->m_scale;
    if (!(scale > 0.0f))
        return;
    const auto units = [scale](float value) { return static_cast<int>(std::lround(value / scale)); };
    m_window->setTextInputRect({units(left), units(top), units(right - left), units(bottom - top)});
}

// --- The frame
// -------------------------------------------------------------------------------------------------

void VirtualKeyboardHost::beginFrame() {
    if (!m_keyboard)
        return;
    // Laid out in every frame, outside the element tree (it has neither parent nor children): a layout that
    // changes nothing is no change of what is drawn.
    m_keyboard->requestLayout(false, true);
    m_keyboard->flushEvents();
}

int VirtualKeyboardHost::placementMode(int type, const renderer::canvas::RectF& box, float screenWidth,
                                       float screenHeight, float keyboardWidth, float keyboardHeight) {
    switch (type) {
    case 0:
        if (box.left > keyboardWidth)
            return screenWidth - keyboardWidth > box.right && box.left + box.right <= screenWidth
                       ? UIVirtualKeyboard::ModeDockedRight
                       : UIVirtualKeyboard::ModeDockedLeft;
        if (screenWidth - keyboardWidth > box.right)
            return UIVirtualKeyboard::ModeDockedRight;
        return screenHeight - keyboardHeight > box.bottom ? UIVirtualKeyboard::ModeCentred
                                                          : UIVirtualKeyboard::ModeFullWidth;
    case 1:
        return UIVirtualKeyboard::ModeDockedLeft;
    case 2:
        return UIVirtualKeyboard::ModeDockedRight;
    case 3:
        return UIVirtualKeyboard::ModeCentred;
    default:
        return UIVirtualKeyboard::ModeFullWidth;
    }
}

void VirtualKeyboardHost::place() {
    if (!m_keyboard)
        return;
    m_rectInUse = m_storedRect;
    MVScreen* screen = MVScreen::instance();
    const int mode = placementMode(m_inputKind, m_rectInUse, screen->width(), screen->height(),
                                   m_keyboard->width(), m_keyboard->height());
    m_keyboard->setMode(mode);
    m_keyboard->update();
}

float VirtualKeyboardHost::viewOffset() const {
    if (!m_keyboard || m_keyboard->pushOffset() == 0.0f)
        return 0.0f;
    const float screenHeight = MVScreen::instance()->height();
    return std::max(0.0f,
                    std::min(screenHeight, m_rectInUse.bottom) - (screenHeight - m_keyboard->pushOffset()));
}

void VirtualKeyboardHost::render(renderer::Canvas& canvas) {
    if (m_keyboard)
        m_keyboard->render(canvas, false);
}

bool VirtualKeyboardHost::routePointer(float x, float y, int kind, int index) {
    if (!m_keyboard || !m_keyboard->isVisible())
        return false;
    // Pass 1: the keyboard's own dispatch, without telling the focused box about a pointer event that was
    // meant for the keys.
    return m_keyboard->routePointerEvent(x, y, kind, index, 1);
}

} // namespace F2

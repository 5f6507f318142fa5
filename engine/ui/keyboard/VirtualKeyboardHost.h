#pragma once

#include "engine/renderer/canvas/RectF.h"

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

class MVPlatformIME;
class UIVirtualKeyboard;
namespace platform {
class IPlatformWindow;
}
namespace renderer {
class Canvas;
}

// The application core's side of the on-screen keyboard: it makes the keyboard on the first request to show
// it and keeps it, answers the requests of text boxes, and runs the keyboard's steps of every frame (layout
// and its key events early, placement beside the focused box after the views' update, drawing after the
// views). It also hands the focused box's rectangle on to the window's input method (SDL's text-input
// rectangle), so that the system's candidate list opens beside the box. Main thread only.
class VirtualKeyboardHost {
public:
    explicit VirtualKeyboardHost(platform::IPlatformWindow* window = nullptr);
    ~VirtualKeyboardHost();
    VirtualKeyboardHost(const VirtualKeyboardHost&) = delete;
    VirtualKeyboardHost& operator=(const VirtualKeyboardHost&) = delete;

    void setWindow(platform::IPlatformWindow* window) { m_window = window; }
    // Null until the first request to show it.
    UIVirtualKeyboard* keyboard() const { return m_keyboard.get(); }

    bool isVirtualKeyboardShown() const;
    bool isVirtualKeyboardSliding() const;
    bool isVirtualKeyboardUndocked() const;
    // Without a keyboard, false does nothing; otherwise the keyboard (made when missing) shows or hides.
    void setVirtualKeyboardVisible(bool visible);
    // A text box's request: without a keyboard and with show false, null; otherwise the keyboard (made when
    // missing) takes the keyboard kind and shows, or hides; the answer is its input-method connection. The
    // text, the selection and the multi-line flag are not used.
    MVPlatformIME* showVirtualKeyboard(bool show, const std::string& text, std::uint32_t selectionStart,
                                       std::uint32_t selectionEnd, bool multiLine, int kind);
    // The focused box's keyboard type (0 text, 1 password, 2 email, 3 numeric) and its rectangle in window
    // coordinates (the interface's logical units); the frame places the keyboard by them.
    void setTextInputKind(int type) { m_inputKind = type; }
    void setTextInputRect(float left, float top, float right, float bottom);

    // Early in the frame: lays the keyboard out and queues its key events into the input state.
    void beginFrame();
    // After the views' update: the placement mode from the focused box, then the keyboard's own update.
    void place();
    // How far the views are drawn moved up, so that the focused box stays above a full-width keyboard.
    float viewOffset() const;
    // After the views: the keyboard on top of everything.
    void render(renderer::Canvas& canvas);
    // Pointer events reach the keyboard before the views (x, y logical units; kind as the pointer dispatcher
    // gives it); true when the keyboard took the event.
    bool routePointer(float x, float y, int kind, int index);

    // The placement mode for a keyboard type: type 0 chooses by the box (left, right, bottom) and the sizes
    // of the screen and the keyboard; 1 docks left, 2 docks right, 3 centres, others span the width.
    static int placementMode(int type, const renderer::canvas::RectF& box, float screenWidth,
                             float screenHeight, float keyboardWidth, float keyboardHeight);

private:
    UIVirtualKeyboard& ensureKeyboard();

    std::unique_ptr<UIVirtualKeyboard> m_keyboard;
    platform::IPlatformWindow* m_window = nullptr;
    int m_inputKind = 0;
    renderer::canvas::RectF m_storedRect{0.0f, 0.0f, 0.0f, 0.0f};
    renderer::canvas::RectF m_rectInUse{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace F2

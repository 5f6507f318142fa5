#include "engine/platform/SdlWindow.h"

#include "engine/base/Logger.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/platform/X11ErrorFilter.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// SDL talks to the input method and the sound server over D-Bus, whose library
// keeps a process-wide buffer that only its debugging shutdown frees; that is not
// a leak of ours. Weak: every SDL user here carries the same definition.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace F2::platform {

namespace {

// The window layer unloads the GL driver when the last GL window goes; what the driver keeps
// for the life of the process would then show as leaks of an unknown module. Kept loaded
// in sanitizer builds, those buffers stay reachable and leak checking stays meaningful.
void keepGlDriverLoadedUnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    for (const char* name :
         {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(name, RTLD_NOW | RTLD_NODELETE);
#endif
}

constexpr Uint32 kVideoSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

Key keyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
        return static_cast<Key>(static_cast<int>(Key::F13) + (code - SDL_SCANCODE_F13));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDL_SCANCODE_KP_1));
    switch (code) {
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_KP_0:
        return Key::Keypad0;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_RETURN2:
        return Key::Enter;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Apostrophe;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_GRAVE:
        return Key::Grave;
    case SDL_SCANCODE_CAPSLOCK:
        return Key::CapsLock;
    case SDL_SCANCODE_SCROLLLOCK:
        return Key::ScrollLock;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return Key::NumLock;
    case SDL_SCANCODE_PRINTSCREEN:
        return Key::PrintScreen;
    case SDL_SCANCODE_PAUSE:
        return Key::Pause;
    case SDL_SCANCODE_APPLICATION:
        return Key::Menu;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_LGUI:
        return Key::LeftSuper;
    case SDL_SCANCODE_RGUI:
        return Key::RightSuper;
    case SDL_SCANCODE_KP_PERIOD:
        return Key::KeypadDecimal;
    case SDL_SCANCODE_KP_DIVIDE:
        return Key::KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
        return Key::KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS:
        return Key::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS:
        return Key::KeypadPlus;
    case SDL_SCANCODE_KP_ENTER:
        return Key::KeypadEnter;
    default:
        return Key::Unknown;
    }
}

Key keyFromSdl(const SDL_Keysym& sym) {
    // Latin letters follow the layout; on layouts without them the position decides.
    if (sym.sym >= SDLK_a && sym.sym <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sym.sym - SDLK_a));
    return keyFromScancode(sym.scancode);
}

std::uint16_t modifiersFromSdl(Uint16 mod) {
    std::uint16_t out = ModNone;
    if (mod & KMOD_SHIFT)
        out |= ModShift;
    if (mod & KMOD_CTRL)
        out |= ModControl;
    if (mod & KMOD_ALT)
        out |= ModAlt;
    if (mod & KMOD_GUI)
        out |= ModSuper;
    if (mod & KMOD_CAPS)
        out |= ModCapsLock;
    if (mod & KMOD_NUM)
        out |= ModNumLock;
    if (mod & KMOD_SCROLL)
        out |= ModScrollLock;
    return out;
}

PointerButton buttonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return PointerButton::Left;
    case SDL_BUTTON_RIGHT:
        return PointerButton::Right;
    case SDL_BUTTON_MIDDLE:
        return PointerButton::Middle;
    case SDL_BUTTON_X1:
        return PointerButton::X1;
    case SDL_BUTTON_X2:
        return PointerButton::X2;
    default:
        return PointerButton::None;
    }
}

// With an X display and no driver chosen by the user, X11 is asked for by name:
// left to itself SDL passes over X11 when the server refuses one connection,
// down to a driver that draws nowhere.
bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return SDL_InitSubSystem(kVideoSystems) == 0;
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    if ((!chosen || !*chosen) && display && *display) {
        // A busy X server now and then refuses a connection; a moment later it takes it.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        bool started = false;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            if (attempt > 0)
                SDL_Delay(100);
            started = SDL_InitSubSystem(kVideoSystems) == 0;
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started)
            return true;
        getLogger().warn("Cannot open the X display: {}", SDL_GetError());
    }
    return SDL_InitSubSystem(kVideoSystems) == 0;
}

// The areas of the screens that windows may use, the primary one first; empty when the system tells none.
std::vector<WindowRect> usableScreenAreas() {
    std::vector<WindowRect> screens;
    const int count = SDL_GetNumVideoDisplays();
    for (int display = 0; display < count; ++display) {
        SDL_Rect area{};
        if (SDL_GetDisplayUsableBounds(display, &area) != 0 && SDL_GetDisplayBounds(display, &area) != 0)
            continue;
        if (area.w > 0 && area.h > 0)
            screens.push_back({area.x, area.y, area.w, area.h});
    }
    return screens;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowConfig& config) {
    // Closing the window is a request the program answers; only the session ends it by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates the window also acts, as users expect from desktop programs.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    installX11ErrorFilter();
    if (!startVideo()) {
        getLogger().error("Cannot start the video system: {}", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    if (config.maximized)
        flags |= SDL_WINDOW_MAXIMIZED;
    if (config.openGL) {
        keepGlDriverLoadedUnderSanitizer();
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    }
    const WindowRect wanted{config.x, config.y, config.width, config.height};
    const WindowRect placed = placeOnScreens(wanted, usableScreenAreas());
    if (placed != wanted)
        getLogger().warn("The window placement {},{} {}x{} does not fit the screens; it opens at {},{} {}x{}",
                         wanted.x, wanted.y, wanted.width, wanted.height, placed.x, placed.y, placed.width,
                         placed.height);
    const int x = placed.x == WindowConfig::kCentered ? SDL_WINDOWPOS_CENTERED : placed.x;
    const int y = placed.y == WindowConfig::kCentered ? SDL_WINDOWPOS_CENTERED : placed.y;
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), x, y, placed.width, placed.height, flags);
    if (!window) {
        getLogger().error("Cannot create the window: {}", SDL_GetError());
        SDL_QuitSubSystem(kVideoSystems);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> created(new SdlWindow(window));
    if (config.fullScreen)
        created->setFullScreen(true);
    return created;
}

SdlWindow::SdlWindow(SDL_Window* window)
    : m_window(window)
    , m_windowId(SDL_GetWindowID(window)) {
    m_lastSize = size();
    SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
    m_windowed.width = m_lastSize.width;
    m_windowed.height = m_lastSize.height;
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(kVideoSystems);
}

void SdlWindow::show() {
    SDL_ShowWindow(m_window);
}

void SdlWindow::hide() {
    SDL_HideWindow(m_window);
}

void SdlWindow::setTitle(const std::string& title) {
    SDL_SetWindowTitle(m_window, title.c_str());
}

void SdlWindow::bringToFront() {
    if (isMinimized())
        SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void SdlWindow::requestClose() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = m_windowId;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.timestamp = SDL_GetTicks();
    if (SDL_PushEvent(&event) <= 0) {
        // The queue refused (full or filtered): deliver it ourselves.
        PlatformEvent close;
        close.kind = PlatformEventKind::CloseRequest;
        close.timeNs = steadyNowNs();
        close.windowId = m_windowId;
        m_pending.push_back(close);
    }
}

WindowSize SdlWindow::size() const {
    WindowSize out;
    SDL_GetWindowSize(m_window, &out.width, &out.height);
    return out;
}

WindowSize SdlWindow::drawableSize() const {
    WindowSize out;
    SDL_GL_GetDrawableSize(m_window, &out.width, &out.height);
    if (out.width <= 0 || out.height <= 0)
        return size();
    return out;
}

WindowRect SdlWindow::geometry() const {
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return m_windowed;
    WindowRect rect;
    SDL_GetWindowPosition(m_window, &rect.x, &rect.y);
    SDL_GetWindowSize(m_window, &rect.width, &rect.height);
    return rect;
}

void SdlWindow::setGeometry(const WindowRect& rect) {
    if (rect.width > 0 && rect.height > 0)
        SDL_SetWindowSize(m_window, rect.width, rect.height);
    SDL_SetWindowPosition(m_window, rect.x, rect.y);
    m_windowed = rect;
}

float SdlWindow::dpiScale() const {
    const WindowSize window = size();
    const WindowSize drawable = drawableSize();
    if (window.width > 0 && drawable.width > window.width)
        return static_cast<float>(drawable.width) / static_cast<float>(window.width);
    const int display = SDL_GetWindowDisplayIndex(m_window);
    float horizontalDpi = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &horizontalDpi, nullptr) != 0 ||
        horizontalDpi <= 0.0f)
        return 1.0f;
    // Steps of a quarter, like the scale settings desktop users choose from.
    const float scale = std::round(horizontalDpi / 96.0f * 4.0f) / 4.0f;
    return std::clamp(scale, 1.0f, 4.0f);
}

bool SdlWindow::isMinimized() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlWindow::isMaximized() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool SdlWindow::isActive() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool SdlWindow::isFullScreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::setFullScreen(bool on) {
    if (on == isFullScreen())
        return true;
    if (on)
        m_restoreMaximized = isMaximized();
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        getLogger().error("Cannot change full screen: {}", SDL_GetError());
        return false;
    }
    if (!on && m_restoreMaximized)
        SDL_MaximizeWindow(m_window);
    return true;
}

void SdlWindow::setTextInputRect(const WindowRect& rect) {
    SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    SDL_SetTextInputRect(&area);
}

void SdlWindow::startTextInput() {
    SDL_StartTextInput();
}

void SdlWindow::stopTextInput() {
    SDL_StopTextInput();
}

bool SdlWindow::isTextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

bool SdlWindow::takeConverted(PlatformEvent& event) {
    if (m_pending.empty())
        return false;
    event = std::move(m_pending.front());
    m_pending.pop_front();
    return true;
}

bool SdlWindow::pollEvent(PlatformEvent& event) {
    if (takeConverted(event))
        return true;
    SDL_Event in;
    while (SDL_PollEvent(&in)) {
        const bool converted = convert(in, event);
        if (in.type == SDL_DROPFILE || in.type == SDL_DROPTEXT)
            SDL_free(in.drop.file);
        if (converted)
            return true;
    }
    return false;
}

bool SdlWindow::waitEvent(PlatformEvent& event, int timeoutMs) {
    if (pollEvent(event))
        return true;
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeoutMs, 0));
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline)
            return false;
        SDL_Event in;
        if (!SDL_WaitEventTimeout(&in, static_cast<int>(deadline - now)))
            return false;
        const bool converted = convert(in, event);
        if (in.type == SDL_DROPFILE || in.type == SDL_DROPTEXT)
            SDL_free(in.drop.file);
        if (converted)
            return true;
    }
}

bool SdlWindow::convert(const SDL_Event& in, PlatformEvent& out) {
    out = PlatformEvent();
    out.timeNs = steadyNowNs();
    switch (in.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.kind = in.type == SDL_KEYDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
        out.windowId = in.key.windowID;
        out.key = keyFromSdl(in.key.keysym);
        out.modifiers = modifiersFromSdl(in.key.keysym.mod);
        out.repeat = in.key.repeat != 0;
        return true;
    case SDL_TEXTINPUT:
        out.kind = PlatformEventKind::TextInput;
        out.windowId = in.text.windowID;
        out.text = in.text.text;
        return !out.text.empty();
    case SDL_TEXTEDITING:
        out.kind = PlatformEventKind::TextEditing;
        out.windowId = in.edit.windowID;
        out.text = in.edit.text;
        out.x = static_cast<float>(in.edit.start);
        return true;
    case SDL_MOUSEMOTION:
        out.kind = PlatformEventKind::PointerMove;
        out.windowId = in.motion.windowID;
        out.x = static_cast<float>(in.motion.x);
        out.y = static_cast<float>(in.motion.y);
        out.modifiers = modifiersFromSdl(static_cast<Uint16>(SDL_GetModState()));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.kind =
            in.type == SDL_MOUSEBUTTONDOWN ? PlatformEventKind::PointerDown : PlatformEventKind::PointerUp;
        out.windowId = in.button.windowID;
        out.x = static_cast<float>(in.button.x);
        out.y = static_cast<float>(in.button.y);
        out.button = buttonFromSdl(in.button.button);
        out.clicks = in.button.clicks;
        out.modifiers = modifiersFromSdl(static_cast<Uint16>(SDL_GetModState()));
        return out.button != PointerButton::None;
    case SDL_MOUSEWHEEL: {
        out.kind = PlatformEventKind::Wheel;
        out.windowId = in.wheel.windowID;
        const float flip = in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        out.wheelX = in.wheel.preciseX * flip;
        out.wheelY = in.wheel.preciseY * flip;
        out.x = static_cast<float>(in.wheel.mouseX);
        out.y = static_cast<float>(in.wheel.mouseY);
        out.modifiers = modifiersFromSdl(static_cast<Uint16>(SDL_GetModState()));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        out.kind = in.type == SDL_FINGERDOWN ? PlatformEventKind::TouchDown
                   : in.type == SDL_FINGERUP ? PlatformEventKind::TouchUp
                                             : PlatformEventKind::TouchMove;
        out.windowId = in.tfinger.windowID ? in.tfinger.windowID : m_windowId;
        const WindowSize area = size();
        out.x = in.tfinger.x * static_cast<float>(area.width);
        out.y = in.tfinger.y * static_cast<float>(area.height);
        out.fingerId = static_cast<std::int64_t>(in.tfinger.fingerId);
        return true;
    }
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        out.kind = in.type == SDL_DROPFILE ? PlatformEventKind::FileDrop : PlatformEventKind::TextDrop;
        out.windowId = in.drop.windowID;
        out.text = in.drop.file ? in.drop.file : "";
        return !out.text.empty();
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
        out.kind = in.type == SDL_DROPBEGIN ? PlatformEventKind::DropBegin : PlatformEventKind::DropComplete;
        out.windowId = in.drop.windowID;
        return true;
    case SDL_QUIT:
        out.kind = PlatformEventKind::Quit;
        return true;
    case SDL_WINDOWEVENT:
        out.windowId = in.window.windowID;
        switch (in.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            // SDL reports one change twice; pass it on once.
            const WindowSize now{in.window.data1, in.window.data2};
            if (in.window.windowID == m_windowId) {
                if (now == m_lastSize)
                    return false;
                m_lastSize = now;
                if (!(SDL_GetWindowFlags(m_window) &
                      (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
                    m_windowed.width = now.width;
                    m_windowed.height = now.height;
                }
            }
            out.kind = PlatformEventKind::Resize;
            out.width = now.width;
            out.height = now.height;
            return true;
        }
        case SDL_WINDOWEVENT_MOVED:
            out.kind = PlatformEventKind::Moved;
            out.x = static_cast<float>(in.window.data1);
            out.y = static_cast<float>(in.window.data2);
            if (in.window.windowID == m_windowId &&
                !(SDL_GetWindowFlags(m_window) &
                  (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
                m_windowed.x = in.window.data1;
                m_windowed.y = in.window.data2;
            }
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = PlatformEventKind::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = PlatformEventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = PlatformEventKind::Minimized;
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            out.kind = PlatformEventKind::Maximized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.kind = PlatformEventKind::Restored;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            out.kind = PlatformEventKind::Exposed;
            return true;
        case SDL_WINDOWEVENT_ENTER:
            out.kind = PlatformEventKind::PointerEnter;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out.kind = PlatformEventKind::PointerLeave;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = PlatformEventKind::CloseRequest;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace F2::platform

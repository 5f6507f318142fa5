#include "engine/platform/SdlWindow.h"

#include "engine/platform/SdlClipboard.h"
#include "engine/platform/SdlCursor.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/platform/X11ErrorFilter.h"

#include <SDL.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

// Last: the X11 headers define macros such as None and Bool.
// clang-format off
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
// clang-format on

namespace F2::platform {
namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowConfig config;
        config.title = "Zurered test";
        config.x = 40;
        config.y = 30;
        config.width = 640;
        config.height = 480;
        m_window = SdlWindow::create(config);
        if (!m_window)
            GTEST_SKIP() << "no display can be opened";
        // Without an X display SDL may fall back to a window that exists only in memory.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0)
            GTEST_SKIP() << "no X display (video driver " << (driver ? driver : "none") << ")";
        m_window->show();
    }

    // Pumps events until one matches, for up to ten seconds: a bound for a slow X server (one serves
    // every test of a run), not a wait.
    std::optional<PlatformEvent> waitFor(const std::function<bool(const PlatformEvent&)>& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        PlatformEvent event;
        while (std::chrono::steady_clock::now() < deadline) {
            if (m_window->waitEvent(event, 50) && wanted(event))
                return event;
        }
        return std::nullopt;
    }

    std::unique_ptr<SdlWindow> m_window;
};

TEST_F(SdlWindowTest, OpensWithTheAskedSizeAndReportsAResize) {
    EXPECT_EQ(m_window->size(), (WindowSize{640, 480}));
    EXPECT_GE(m_window->drawableSize().width, 640);
    EXPECT_GE(m_window->dpiScale(), 1.0f);
    EXPECT_NE(m_window->sdlWindow(), nullptr);
    EXPECT_FALSE(m_window->isMinimized());

    m_window->setGeometry({50, 60, 800, 500});
    auto resized = waitFor([](const PlatformEvent& e) { return e.kind == PlatformEventKind::Resize; });
    ASSERT_TRUE(resized.has_value());
    EXPECT_EQ(resized->width, 800);
    EXPECT_EQ(resized->height, 500);
    EXPECT_EQ(resized->windowId, m_window->windowId());
    EXPECT_EQ(m_window->size(), (WindowSize{800, 500}));
    EXPECT_EQ(m_window->geometry().width, 800);
}

TEST_F(SdlWindowTest, APlacementBeyondTheScreensStillOpensOnThem) {
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const WindowRect wanted[] = {{0, 0, kMaxWindowSide + 1, 600}, {50000, 50000, 800, 600}};
    for (const WindowRect& rect : wanted) {
        WindowConfig config;
        config.x = rect.x;
        config.y = rect.y;
        config.width = rect.width;
        config.height = rect.height;
        const auto window = SdlWindow::create(config);
        ASSERT_NE(window, nullptr) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        const WindowRect geometry = window->geometry();
        EXPECT_LE(geometry.width, screen.w);
        EXPECT_GE(geometry.x, screen.x);
        EXPECT_LE(geometry.x + geometry.width, screen.x + screen.w);
        EXPECT_LE(geometry.y + geometry.height, screen.y + screen.h);
    }
}

TEST_F(SdlWindowTest, CloseRequestsFromTheProgramAndFromTheWindowSystem) {
    m_window->requestClose();
    auto closed = waitFor([](const PlatformEvent& e) { return e.kind == PlatformEventKind::CloseRequest; });
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->windowId, m_window->windowId());

    // What a window manager sends when the user clicks the close button.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(m_window->sdlWindow(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    XEvent message;
    std::memset(&message, 0, sizeof message);
    message.xclient.type = ClientMessage;
    message.xclient.window = info.info.x11.window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, info.info.x11.window, False, NoEventMask, &message);
    XFlush(display);

    bool sawQuit = false;
    closed = waitFor([&](const PlatformEvent& e) {
        sawQuit = sawQuit || e.kind == PlatformEventKind::Quit;
        return e.kind == PlatformEventKind::CloseRequest;
    });
    ASSERT_TRUE(closed.has_value());
    // Closing the only window is a request to the program, not the end of it.
    PlatformEvent rest;
    while (m_window->pollEvent(rest))
        sawQuit = sawQuit || rest.kind == PlatformEventKind::Quit;
    EXPECT_FALSE(sawQuit);
}

// SDL wakes its own event wait with a message sent over a second connection; when the window is
// destroyed first, the server's "BadWindow" answer must not end the program. Other errors still
// reach the handler that was there before.
int g_seenRequest = -1;
int recordXError(Display*, XErrorEvent* error) {
    g_seenRequest = error->request_code;
    return 0;
}

TEST_F(SdlWindowTest, AMessageToAWindowAlreadyGoneIsDroppedAndOtherXErrorsPassOn) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(other, gone);
    const auto sendToGone = [&] {
        XEvent message;
        std::memset(&message, 0, sizeof message);
        message.xclient.type = ClientMessage;
        message.xclient.window = gone;
        message.xclient.format = 32;
        XSendEvent(other, gone, False, NoEventMask, &message);
        XSync(other, False); // with Xlib's own handler the process would end here
    };
    sendToGone();

    const XErrorHandler before = XSetErrorHandler(recordXError);
    installX11ErrorFilter();
    sendToGone();
    EXPECT_EQ(g_seenRequest, -1);
    XMapWindow(other, gone);
    XSync(other, False);
    EXPECT_EQ(g_seenRequest, X_MapWindow);
    XSetErrorHandler(nullptr); // Xlib's own handler, for the filter to pass on to again
    installX11ErrorFilter();
    XSetErrorHandler(before);
    XCloseDisplay(other);
}

TEST_F(SdlWindowTest, FullScreenGoesOnAndOff) {
    ASSERT_TRUE(m_window->setFullScreen(true));
    EXPECT_TRUE(m_window->isFullScreen());
    ASSERT_TRUE(m_window->setFullScreen(false));
    EXPECT_FALSE(m_window->isFullScreen());
}

TEST_F(SdlWindowTest, KeysMapByLayoutLetterOrPosition) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Key key;
    };
    const Case cases[] = {
        {SDLK_z, SDL_SCANCODE_Z, Key::Z},
        {SDLK_z, SDL_SCANCODE_Y, Key::Z},              // German layout: the letter printed on the key
        {0x44F, SDL_SCANCODE_Z, Key::Z},               // Cyrillic layout: the Latin position
        {SDLK_AMPERSAND, SDL_SCANCODE_1, Key::Digit1}, // French top row
        {SDLK_0, SDL_SCANCODE_0, Key::Digit0},
        {SDLK_F12, SDL_SCANCODE_F12, Key::F12},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, Key::Keypad0},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, Key::Keypad9},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, Key::Enter},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, Key::Insert},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, Key::Minus},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, Key::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        SDL_Event in{};
        in.type = SDL_KEYDOWN;
        in.key.windowID = m_window->windowId();
        in.key.keysym.sym = c.sym;
        in.key.keysym.scancode = c.scancode;
        in.key.keysym.mod = KMOD_LCTRL | KMOD_RSHIFT | KMOD_CAPS;
        in.key.repeat = 1;
        PlatformEvent out;
        ASSERT_TRUE(m_window->convert(in, out));
        EXPECT_EQ(out.kind, PlatformEventKind::KeyDown);
        EXPECT_EQ(out.key, c.key);
        EXPECT_EQ(out.modifiers, ModControl | ModShift | ModCapsLock);
        EXPECT_TRUE(out.repeat);
        EXPECT_EQ(out.windowId, m_window->windowId());
    }
}

TEST_F(SdlWindowTest, PointerTextAndDropEventsConvert) {
    PlatformEvent out;
    SDL_Event in{};

    in.type = SDL_MOUSEBUTTONUP;
    in.button.button = SDL_BUTTON_RIGHT;
    in.button.x = 12;
    in.button.y = 34;
    in.button.clicks = 2;
    ASSERT_TRUE(m_window->convert(in, out));
    EXPECT_EQ(out.kind, PlatformEventKind::PointerUp);
    EXPECT_EQ(out.button, PointerButton::Right);
    EXPECT_EQ(out.x, 12.0f);
    EXPECT_EQ(out.y, 34.0f);
    EXPECT_EQ(out.clicks, 2);

    in = SDL_Event{};
    in.type = SDL_MOUSEWHEEL;
    in.wheel.preciseY = 1.5f;
    in.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    in.wheel.mouseX = 7;
    in.wheel.mouseY = 8;
    ASSERT_TRUE(m_window->convert(in, out));
    EXPECT_EQ(out.kind, PlatformEventKind::Wheel);
    EXPECT_EQ(out.wheelY, -1.5f); // natural scrolling is undone: positive is always away from the user
    EXPECT_EQ(out.x, 7.0f);
    EXPECT_EQ(out.y, 8.0f);

    in = SDL_Event{};
    in.type = SDL_TEXTINPUT;
    std::strcpy(in.text.text, "\xD0\xAF\xE2\x82\xAC");
    ASSERT_TRUE(m_window->convert(in, out));
    EXPECT_EQ(out.kind, PlatformEventKind::TextInput);
    EXPECT_EQ(out.text, "\xD0\xAF\xE2\x82\xAC");

    in = SDL_Event{};
    in.type = SDL_FINGERDOWN;
    in.tfinger.x = 0.5f;
    in.tfinger.y = 0.25f;
    in.tfinger.fingerId = 3;
    ASSERT_TRUE(m_window->convert(in, out));
    EXPECT_EQ(out.kind, PlatformEventKind::TouchDown);
    EXPECT_EQ(out.x, 320.0f);
    EXPECT_EQ(out.y, 120.0f);
    EXPECT_EQ(out.fingerId, 3);

    char path[] = "/home/u/Documents/r\xC3\xA9sum\xC3\xA9 1.png";
    in = SDL_Event{};
    in.type = SDL_DROPFILE;
    in.drop.file = path;
    ASSERT_TRUE(m_window->convert(in, out));
    EXPECT_EQ(out.kind, PlatformEventKind::FileDrop);
    EXPECT_EQ(out.text, path);

    in = SDL_Event{};
    in.type = SDL_MOUSEBUTTONDOWN;
    in.button.button = 9; // no such button
    EXPECT_FALSE(m_window->convert(in, out));
}

TEST_F(SdlWindowTest, ClipboardAndCursorsWork) {
    SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.setText("Caf\xC3\xA9 \xE2\x82\xAC 100"));
    EXPECT_EQ(clipboard.text(), "Caf\xC3\xA9 \xE2\x82\xAC 100");

    SdlCursor cursor;
    for (int kind = 0; kind < kCursorKindCount; ++kind)
        EXPECT_TRUE(cursor.apply(static_cast<CursorKind>(kind))) << kind;
}

} // namespace
} // namespace F2::platform

#pragma once

#include "app/shell/ApplicationVoz.h"
#include "app/shell/FrameRenderer.h"
#include "app/shell/MainElementTree.h"
#include "app/shell/StartupConfig.h"
#include "app/shell/StartupSwitches.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/io/testing/TempDir.h"
#include "engine/platform/SdlWindow.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/images/Image.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/views/FrameCapture.h"
#include "engine/ui/widgets/InputState.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2::test {

// The core's element environment with the application clock driven by the test: everything else (text
// input, clipboard, cursor, windows) goes to the core's own.
class DrivenClockEnvironment final : public UIEnvironment {
public:
    DrivenClockEnvironment(UIEnvironment& core, std::int64_t startMs)
        : m_core(core)
        , m_nowMs(startMs)
        , m_startMs(startMs)
        , m_startTicks(core.wallTicks()) {}

    void advance(std::int64_t ms) { m_nowMs += ms; }
    UIEnvironment& core() { return m_core; }

    std::int64_t elapsedMs() override { return m_nowMs; }
    std::int64_t wallTicks() override { return m_startTicks + (m_nowMs - m_startMs) * 10'000; }
    std::int64_t frameDurationNs() override { return m_core.frameDurationNs(); }
    void postDelayed(std::function<void()> task, std::int64_t delayMs) override {
        m_core.postDelayed(std::move(task), delayMs);
    }
    void setClipboardText(const std::string& utf8) override { m_core.setClipboardText(utf8); }
    void setCursorId(int id) override { m_core.setCursorId(id); }
    int cursorId() override { return m_core.cursorId(); }
    void playSound(const std::string& name) override { m_core.playSound(name); }
    std::string clipboardText() override { return m_core.clipboardText(); }
    std::vector<std::uint8_t> clipboardImage() override { return m_core.clipboardImage(); }
    bool isWindowActive(float x, float y) override { return m_core.isWindowActive(x, y); }
    std::uint16_t lockKeyState(int which) override { return m_core.lockKeyState(which); }
    void startTextInput() override { m_core.startTextInput(); }
    void stopTextInput() override { m_core.stopTextInput(); }
    void setTextInputKind(int kind) override { m_core.setTextInputKind(kind); }
    void setTextInputRect(float x, float y, float w, float h) override {
        m_core.setTextInputRect(x, y, w, h);
    }
    bool isVirtualKeyboardMode() override { return m_core.isVirtualKeyboardMode(); }
    bool isVirtualKeyboardShown() override { return m_core.isVirtualKeyboardShown(); }
    bool isVirtualKeyboardSliding() override { return m_core.isVirtualKeyboardSliding(); }
    MVPlatformIME* showVirtualKeyboard(bool show, const std::string& text, std::uint32_t start,
                                       std::uint32_t end, bool multiLine, int kind) override {
        return m_core.showVirtualKeyboard(show, text, start, end, multiLine, kind);
    }
    bool isGuidedMode() override { return m_core.isGuidedMode(); }

private:
    UIEnvironment& m_core;
    std::int64_t m_nowMs;
    std::int64_t m_startMs;
    std::int64_t m_startTicks;
};

// The program's own frame loop with a real SDL window, its frame renderer drawing the main element tree
// through the canvas, and input pushed as SDL events: what the window system would send. The application
// clock (motion, animations, click sequences, delayed tasks) advances by one 60 Hz frame per frame run.
class ProgramFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kFrameMs = 16;
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override {
        ::setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        // A translations table another test or program left in the temporary folder would take the place of
        // the packed one and change the captions; the textures cached there stay shared, so that frames do
        // not depend on a cold texture cache.
        MVLocalization::setCacheFolder((m_home.path() / "translations").string() + "/");
        m_core = std::make_unique<AppCoreWindows>();
        m_core->setStageTickForTesting([](int) {});
        // Never behind the clock of an earlier test of the process: click sequences and motion keep times.
        std::int64_t& clock = lastClockMs();
        clock = std::max(clock, AppCoreCommon::elapsedMs());
        m_clock = std::make_unique<DrivenClockEnvironment>(UIEnvironment::current(), clock);
        UIEnvironment::setCurrent(m_clock.get());
        MVTouchState::instance()->setClock([] { return UIEnvironment::current().elapsedMs(); });
        m_core->setClockForTesting([this] { return m_clock->elapsedMs(); });
        platform::WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.openGL = true;
        if (!m_core->openWindow(config))
            GTEST_SKIP() << "no display";
        // Without an X display SDL may fall back to a window that exists only in memory, which has no
        // cursors.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0)
            GTEST_SKIP() << "no X display (video driver " << (driver ? driver : "none") << ")";
        m_core->window()->show();
        if (!m_renderer.start(*m_core))
            GTEST_SKIP() << "no renderer";
        // The program starts on the first listed theme; an earlier test of the process may have chosen
        // another.
        ThemeManager* themes = ThemeManager::instance();
        if (!themes->themes().empty() && themes->themes().front())
            themes->setTheme(themes->themes().front()->name);
        m_tree = std::make_unique<MainElementTree>();
        auto* sdl = dynamic_cast<platform::SdlWindow*>(m_core->window());
        ASSERT_NE(sdl, nullptr);
        m_windowId = SDL_GetWindowID(sdl->sdlWindow());
    }
    void TearDown() override {
        closeScreens();
        m_tree.reset();
        if (m_core) {
            m_renderer.stop(*m_core);
            m_core->closeWindow();
        }
        lastClockMs() = m_clock->elapsedMs();
        UIEnvironment::setCurrent(&m_clock->core());
        MVTouchState::instance()->setClock(&AppCoreCommon::elapsedMs);
        MVLocalization::setCacheFolder("");
        m_core.reset();
        m_clock.reset();
        InputState::instance().resetForTesting();
    }
    // Views the test opened over the main tree go before it.
    virtual void closeScreens() {}

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_clock->advance(kFrameMs);
            m_core->pumpEvents();
            m_core->processFrame();
        }
    }
    void push(SDL_Event event) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        frames();
    }
    void motion(int x, int y, Uint32 buttons = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = m_windowId;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = buttons;
        push(event);
    }
    void button(int x, int y, bool down, Uint8 which = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = m_windowId;
        event.button.button = which;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }
    void click(int x, int y) {
        motion(x, y);
        button(x, y, true);
        button(x, y, false);
    }
    // Moves with the left button held through the points, one frame each.
    void drag(std::initializer_list<std::array<int, 2>> points) {
        for (const auto& p : points)
            motion(p[0], p[1], SDL_BUTTON_LMASK);
    }
    void wheel(int x, int y, float delta) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = m_windowId;
        event.wheel.y = static_cast<Sint32>(delta);
        event.wheel.preciseY = delta;
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
        push(event);
    }
    void key(SDL_Scancode code, SDL_Keycode sym, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = m_windowId;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = sym;
        push(event);
    }
    void tap(SDL_Scancode code, SDL_Keycode sym) {
        key(code, sym, true);
        key(code, sym, false);
    }
    void text(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = m_windowId;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
        push(event);
    }
    // The program started as with the command line's "screen" switch and the user's stored settings.
    std::unique_ptr<ApplicationVoz> runProgram(const std::string& screen, StartupConfig stored = {}) {
        startupSwitches().screen = screen;
        auto application = std::make_unique<ApplicationVoz>(*m_core, std::move(stored));
        application->run();
        startupSwitches().screen.clear();
        return application;
    }
    UIElement* add(UIElement* parent, float x, float y, float w, float h, const char* name) {
        auto* e = new UIElement();
        e->setName(name);
        e->setPosition(x, y);
        e->setSize(w, h);
        parent->appendChild(e);
        return e;
    }

    // The frame drawn last, encoded on the capture pool and handed back to the frame loop, written to a file
    // and read back; the frames run meanwhile.
    renderer::Image capturePng(const std::string& name) {
        const std::string path = (m_home.path() / name).string();
        bool written = false;
        captureFrameToPng(
            [&](std::vector<std::uint8_t> png) {
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(png.data()),
                           static_cast<std::streamsize>(png.size()));
                written = !png.empty();
            },
            kWholeFrame, false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!written && std::chrono::steady_clock::now() < deadline)
            frames();
        EXPECT_TRUE(written) << "no PNG came back";
        return renderer::Image(path);
    }
    // The window takes the size; false when the screen does not follow within 100 frames.
    bool resizeWindow(int width, int height) {
        SDL_SetWindowSize(SDL_GetWindowFromID(m_windowId), width, height);
        for (int i = 0; i < 100; ++i) {
            if (MVScreen::instance()->width() == float(width) &&
                MVScreen::instance()->height() == float(height))
                return true;
            frames();
        }
        return false;
    }
    // The frame against app/shell/testdata/<name>: it matches when at most `pixelShare` of its pixels differ
    // from the reference by more than 16 in some channel. With ZR_UPDATE_REFERENCE_IMAGES set the frame
    // becomes the reference instead. The frame is kept beside the build as actual_<name>.
    ::testing::AssertionResult matchesReference(const std::string& name, double pixelShare) {
        constexpr int kChannelTolerance = 16;
        const renderer::Image shot = capturePng(name);
        const std::filesystem::path reference =
            std::filesystem::path(ZR_SOURCE_DIR) / "app" / "shell" / "testdata" / name;
        const std::filesystem::path actual = std::filesystem::path(ZR_BINARY_DIR) / ("actual_" + name);
        std::error_code error;
        std::filesystem::copy_file(m_home.path() / name, actual,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (std::getenv("ZR_UPDATE_REFERENCE_IMAGES")) {
            std::filesystem::create_directories(reference.parent_path(), error);
            std::filesystem::copy_file(m_home.path() / name, reference,
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error)
                return ::testing::AssertionFailure()
                       << "cannot write " << reference << ": " << error.message();
            return ::testing::AssertionSuccess() << "reference written";
        }
        const renderer::Image expected(reference.string());
        if (expected.width() != shot.width() || expected.height() != shot.height())
            return ::testing::AssertionFailure() << "no reference of the frame's size at " << reference;
        const auto& a = shot.pixels();
        const auto& b = expected.pixels();
        std::size_t differing = 0;
        for (std::size_t at = 0; at + 3 < a.size() && at + 3 < b.size(); at += 4) {
            for (std::size_t c = 0; c < 4; ++c) {
                if (std::abs(int(a[at + c]) - int(b[at + c])) > kChannelTolerance) {
                    ++differing;
                    break;
                }
            }
        }
        const double share = double(differing) / (double(shot.width()) * double(shot.height()));
        if (share > pixelShare)
            return ::testing::AssertionFailure()
                   << differing << " pixels (" << share * 100.0 << " %) differ from " << reference
                   << "; the frame is at " << actual;
        return ::testing::AssertionSuccess();
    }
    // RGBA of a pixel of a captured frame.
    static std::vector<int> pixelAt(const renderer::Image& image, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * image.width() + x) * 4;
        const auto& p = image.pixels();
        return {p[at], p[at + 1], p[at + 2], p[at + 3]};
    }

    test::TempDir m_home;
    std::unique_ptr<AppCoreWindows> m_core;
    std::unique_ptr<DrivenClockEnvironment> m_clock;
    FrameRenderer m_renderer;
    std::unique_ptr<MainElementTree> m_tree;
    Uint32 m_windowId = 0;

private:
    static std::int64_t& lastClockMs() {
        static std::int64_t ms = 0;
        return ms;
    }
};

} // namespace F2::test

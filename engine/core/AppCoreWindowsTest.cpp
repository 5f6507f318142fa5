#include "engine/core/AppCoreWindows.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/base/testing/ScopedEnvironment.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/MVDataSourceFactory.h"
#include "engine/io/testing/TempDir.h"
#include "engine/platform/CDropTarget.h"
#include "engine/platform/testing/RecordingClipboard.h"
#include "engine/platform/testing/RecordingCursor.h"
#include "engine/platform/testing/RecordingWindow.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/views/WindowsManager.h"
#include "engine/ui/views/testing/FakeSystemWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using platform::CursorKind;
using platform::PlatformEvent;
using platform::PlatformEventKind;
using platform::RecordingClipboard;
using platform::RecordingCursor;
using platform::RecordingWindow;

// A core over a recording window, with the data folder in a fresh temporary folder.
class AppCoreWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_environment.set("XDG_DATA_HOME", m_home.path().string());
        auto window = std::make_unique<RecordingWindow>(platform::WindowSize{800, 600});
        auto cursor = std::make_unique<RecordingCursor>();
        auto clipboard = std::make_unique<RecordingClipboard>();
        m_window = window.get();
        m_cursor = cursor.get();
        m_clipboard = clipboard.get();
        m_core.setWindow(std::move(window), std::move(cursor), std::move(clipboard));
        m_core.setMessageQueue(m_bus);
        m_core.setStageTickForTesting([](int) {});
    }

    test::TempDir m_home;
    test::ScopedEnvironment m_environment;
    AppCoreWindows m_core;
    std::shared_ptr<MVMessageQueueImpl> m_bus = std::make_shared<MVMessageQueueImpl>("incoming");
    RecordingWindow* m_window = nullptr;
    RecordingCursor* m_cursor = nullptr;
    RecordingClipboard* m_clipboard = nullptr;
};

TEST_F(AppCoreWindowsTest, IsTheProcessCoreWithItsResourceManagerAndHttpClient) {
    EXPECT_EQ(AppCoreWindows::instance(), &m_core);
    EXPECT_EQ(AppCoreCommon::instance(), &m_core);
    EXPECT_NE(AppCoreCommon::resourceManager(), nullptr);
    EXPECT_NE(AppCoreCommon::requestManager(), nullptr);
    EXPECT_EQ(AppContext::requestManager(), AppCoreCommon::requestManager());
    EXPECT_EQ(m_core.platform(), static_cast<AppCore*>(&m_core));
}

TEST_F(AppCoreWindowsTest, FillsTheFallbackFontsOfFontsWhileItLives) {
    FallbackSet bold;
    fillFallbackFonts(FallbackBold, bold);
    ASSERT_TRUE(bold.primary);
    EXPECT_EQ(bold.primary->name(), "fonts/DejaVuSans-Bold.ttf");
    EXPECT_EQ(bold.named.at("th_TH")->name(), "NotoSansThai-Bold.ttf");
    EXPECT_EQ(bold.named.count("emoji"), 0u);
    FallbackSet normal;
    m_core.fillFallbackFonts(FallbackNormal, normal);
    EXPECT_EQ(normal.named.at("hi_IN")->name(), "NotoSansDevanagari-Regular.ttf");
    EXPECT_EQ(normal.named.count("emoji"), 1u);
}

TEST_F(AppCoreWindowsTest, ResizePostsEventResizeOncePerChange) {
    int resizes = 0;
    const auto handler = m_bus->subscribe<EventResize>([&resizes] { ++resizes; });
    std::vector<std::pair<float, float>> sizes;
    const auto keep = m_core.sizeSignal.connect([&sizes](float w, float h) { sizes.emplace_back(w, h); });

    m_window->resizeForTesting({1024, 768});
    m_core.pumpEvents();
    EXPECT_EQ(resizes, 0) << "events wait for the frame's input stage";
    m_core.processFrame();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(sizes, (std::vector<std::pair<float, float>>{{1024.0f, 768.0f}}));

    // A resize event that repeats the size in use changes nothing.
    PlatformEvent same;
    same.kind = PlatformEventKind::Resize;
    same.width = 1024;
    same.height = 768;
    m_window->pushEvent(same);
    m_core.pumpEvents();
    m_core.processFrame();
    EXPECT_EQ(resizes, 1);
}

TEST_F(AppCoreWindowsTest, CloseRequestEndsTheMainLoop) {
    int frames = 0;
    m_core.setFrameWork([&] {
        if (++frames == 2)
            m_window->requestClose();
    });
    EXPECT_EQ(m_core.run(), 0);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(m_core.isExitRequested());
}

TEST_F(AppCoreWindowsTest, CursorKindIsAppliedAtTheNextFrameWhenItChanges) {
    test::LogCapture log;
    m_core.processFrame();
    const std::size_t before = m_cursor->applied().size();
    m_core.setCursorKind(3);
    m_core.setCursor(3);
    EXPECT_EQ(m_cursor->applied().size(), before);
    m_core.processFrame();
    m_core.processFrame();
    ASSERT_EQ(m_cursor->applied().size(), before + 1);
    EXPECT_EQ(m_cursor->applied().back(), CursorKind::Hand);

    m_core.setCursorShape(9);
    m_core.setCursorKind(-1);
    EXPECT_EQ(m_core.cursorKind(), 3);
    EXPECT_TRUE(log.hasError("Unhandled cursor type: 9"));
}

TEST_F(AppCoreWindowsTest, FullScreenSignalFollowsTheWindow) {
    std::vector<bool> states;
    const auto keep = m_core.fullScreenSignal.connect([&states](bool on) { states.push_back(on); });
    m_core.setFullScreen(true);
    EXPECT_TRUE(m_core.isFullScreen());
    m_window->setFullScreenFailsForTesting(true);
    m_core.setFullScreen(false);
    EXPECT_TRUE(m_core.isFullScreen()) << "a refused change keeps the state";
    m_window->setFullScreenFailsForTesting(false);
    m_core.setFullScreen(false);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

// Through SDL's own drop events on a real window (under Xvfb).
TEST_F(AppCoreWindowsTest, FilesDroppedOnTheWindowReachTheDropTarget) {
    platform::WindowConfig config;
    config.title = "Zurered";
    config.width = 320;
    config.height = 200;
    if (!m_core.openWindow(config))
        GTEST_SKIP() << "no display can be opened";
    std::vector<std::string> heard;
    platform::setDropHandlers(
        ".txt", "https://files.example/upload",
        [&](bool on) { heard.push_back(on ? "drag on" : "drag off"); },
        [&](const std::string& path, platform::UploadDone&, platform::UploadProgress&) {
            heard.push_back(path);
            return false;
        });
    const auto push = [this](Uint32 type, const char* file) {
        SDL_Event event{};
        event.type = type;
        event.drop.file = file ? SDL_strdup(file) : nullptr;
        event.drop.windowID = m_core.window()->windowId();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };

    push(SDL_DROPFILE, "/tmp/alone.txt");
    m_core.pumpEvents();
    m_core.processFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"drag on", "/tmp/alone.txt", "drag off"}));

    heard.clear();
    push(SDL_DROPBEGIN, nullptr);
    push(SDL_DROPFILE, "/tmp/first.txt");
    push(SDL_DROPFILE, "/tmp/picture.png");
    push(SDL_DROPFILE, "/tmp/second.txt");
    push(SDL_DROPCOMPLETE, nullptr);
    push(SDL_DROPTEXT, "plain words");
    m_core.pumpEvents();
    m_core.processFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"drag on", "/tmp/first.txt", "/tmp/second.txt", "drag off"}));
    platform::clearDropHandlers();
}

TEST_F(AppCoreWindowsTest, MinimisedOnlyWhenTheMainWindowAndEveryRegisteredWindowAre) {
    test::FakeSystemWindow secondary;
    const WindowsManager::Rect area{0.0f, 0.0f, 10.0f, 10.0f};
    WindowsManager* registry = WindowsManager::instance();
    EXPECT_FALSE(m_core.isMinimised());
    m_window->setMinimizedForTesting(true);
    EXPECT_TRUE(m_core.isMinimised()) << "no secondary window";
    registry->registerWindow(&secondary, &area);
    EXPECT_FALSE(m_core.isMinimised());
    secondary.minimised = true;
    EXPECT_TRUE(m_core.isMinimised());
    m_window->setMinimizedForTesting(false);
    EXPECT_FALSE(m_core.isMinimised());
    registry->unregisterWindow(&secondary);
}

TEST_F(AppCoreWindowsTest, DataFiles) {
    ASSERT_TRUE(m_core.ensureDataFolder());
    EXPECT_EQ(m_core.dataFolder(), (m_home.path() / "Zurered").string() + "/");
    EXPECT_EQ(m_core.readDataFile("cfg.dat"), "");
    const std::string bytes("{\"a\":1}\0tail", 12);
    EXPECT_TRUE(m_core.writeDataFile("cfg.dat", bytes));
    EXPECT_EQ(m_core.readDataFile("cfg.dat"), bytes);
    EXPECT_EQ(m_core.openDataFile("cfg.dat")->readAll(), bytes);
    EXPECT_EQ(m_core.openDataFile("missing")->readAll(), "");
}

TEST_F(AppCoreWindowsTest, ClipboardIgnoresEmptyText) {
    m_core.setClipboardText("copied");
    m_core.setClipboardText("");
    EXPECT_EQ(m_core.clipboardText(), "copied");
    EXPECT_EQ(m_clipboard->writes().size(), 1u);
}

// What text boxes ask of the program through the element layer's environment reaches the window: the
// clipboard, the platform's text input, the box's rectangle (given as its edges), the active window; the
// on-screen keyboard answers only when the program runs with it.
TEST_F(AppCoreWindowsTest, TextBoxesReachTheWindowThroughTheElementEnvironment) {
    UIEnvironment* env = &UIEnvironment::current();
    m_core.setClipboardText("pasted");
    EXPECT_EQ(env->clipboardText(), "pasted");

    env->startTextInput();
    EXPECT_TRUE(m_window->isTextInputActive());
    env->setTextInputRect(10.0f, 20.0f, 110.0f, 50.0f);
    EXPECT_EQ(m_window->textInputRect(), (platform::WindowRect{10, 20, 100, 30}));
    env->stopTextInput();
    EXPECT_FALSE(m_window->isTextInputActive());

    EXPECT_TRUE(env->isWindowActive(5.0f, 5.0f));
    m_window->setActiveForTesting(false);
    EXPECT_FALSE(env->isWindowActive(5.0f, 5.0f));

    EXPECT_FALSE(env->isVirtualKeyboardMode());
    EXPECT_EQ(env->showVirtualKeyboard(true, "", 0, 0, false, 0), nullptr);
    m_core.setVirtualKeyboardMode(true);
    EXPECT_TRUE(env->isVirtualKeyboardMode());
    EXPECT_NE(env->showVirtualKeyboard(true, "", 0, 0, false, 0), nullptr);
    EXPECT_TRUE(env->isVirtualKeyboardShown());
    env->showVirtualKeyboard(false, "", 0, 0, false, 0);
    m_core.setVirtualKeyboardMode(false);
}

TEST_F(AppCoreWindowsTest, RelaunchCommandLine) {
    m_window->setGeometry({10, 20, 800, 600});
    const std::string line = m_core.relaunchCommandLine("--updated");
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(line.rfind(pid + " \"", 0), 0u) << line;
    EXPECT_NE(line.find("\" \"10,20,800,600\" --updated"), std::string::npos) << line;
    EXPECT_EQ(m_core.relaunchCommandLine("").find("--updated"), std::string::npos);
}

} // namespace
} // namespace F2

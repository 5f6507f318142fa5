#include "app/shell/FrameRenderer.h"
#include "app/shell/MainElementTree.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/io/testing/TempDir.h"
#include "engine/platform/SdlWindow.h"
#include "engine/renderer/images/Image.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/views/FrameCapture.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/TabRecord.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// An element that takes typed characters, as text inputs do.
class CharacterSink : public UIElement {
public:
    void onCharInput(std::uint32_t character) override { characters.push_back(character); }
    std::vector<std::uint32_t> characters;
};

// The program's own frame loop with a real SDL window, its frame renderer drawing the main element tree
// through the canvas, and input pushed as SDL events: what the window system would send.
class ElementInputProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        m_core = std::make_unique<AppCoreWindows>();
        m_core->setStageTickForTesting([](int) {});
        platform::WindowConfig config;
        config.width = 640;
        config.height = 480;
        config.openGL = true;
        if (!m_core->openWindow(config))
            GTEST_SKIP() << "no display";
        m_core->window()->show();
        if (!m_renderer.start(*m_core))
            GTEST_SKIP() << "no renderer";
        m_tree = std::make_unique<MainElementTree>();
        auto* sdl = dynamic_cast<platform::SdlWindow*>(m_core->window());
        ASSERT_NE(sdl, nullptr);
        m_windowId = SDL_GetWindowID(sdl->sdlWindow());
    }
    void TearDown() override {
        m_tree.reset();
        if (m_core) {
            m_renderer.stop(*m_core);
            m_core->closeWindow();
        }
        m_core.reset();
        InputState::instance().resetForTesting();
    }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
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
    void button(int x, int y, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = m_windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        push(event);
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
    void text(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = m_windowId;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
        push(event);
    }
    UIElement* add(UIElement* parent, float x, float y, float w, float h, const char* name) {
        auto* e = new UIElement();
        e->setName(name);
        e->setPosition(x, y);
        e->setSize(w, h);
        parent->appendChild(e);
        return e;
    }

    test::TempDir m_home;
    std::unique_ptr<AppCoreWindows> m_core;
    FrameRenderer m_renderer;
    std::unique_ptr<MainElementTree> m_tree;
    Uint32 m_windowId = 0;
};

TEST_F(ElementInputProgramTest, SdlEventsReachTheElementsOfTheDrawnTree) {
    UIElement* root = m_tree->root();
    UIElement* target = add(root, 100, 100, 200, 100, "target");
    target->setAttribute("bg", "white");
    std::vector<std::string> events;
    auto record = [&events](const char* what) {
        return [&events, what](UIElement*, float, float) {
            events.push_back(what);
            return false;
        };
    };
    target->events().pointerMove.set(record("hover"));
    target->events().press.set(record("press"));
    target->events().drag.set(record("drag"));
    target->events().release.set(record("release"));
    target->events().click.set([&](UIElement*) {
        events.push_back("click");
        return true;
    });
    UIElement* list = add(root, 400, 100, 100, 100, "list");
    list->setAttribute("scroll", "vertical");
    add(list, 0, 0, 100, 300, "content");
    auto* field = new CharacterSink();
    field->setName("field");
    field->setPosition(100, 300);
    field->setSize(200, 30);
    field->tabRecord().tabStop = true;
    root->appendChild(field);
    std::vector<int> keys;
    field->events().keyPress.set([&](UIElement*, int code) {
        keys.push_back(code);
        return false;
    });

    frames(2);
    EXPECT_EQ(root->width(), 640.0f) << "the root takes the screen's size";
    EXPECT_TRUE(target->transformComputed()) << "the frame drew the tree";
    EXPECT_NE(target->backgroundSprite(), nullptr);
    EXPECT_GT(m_renderer.lastBatchCount(), 0u) << "the canvas recorded the target's background";

    motion(150, 150);
    EXPECT_TRUE(target->isUnderPointer());
    EXPECT_TRUE(target->styleStateFlag(StyleRecord::Hovered));
    button(150, 150, true);
    motion(170, 160, SDL_BUTTON_LMASK);
    button(170, 160, false);
    EXPECT_EQ(events, (std::vector<std::string>{"hover", "press", "drag", "release", "click"}));

    motion(600, 400);
    EXPECT_FALSE(target->styleStateFlag(StyleRecord::Hovered)) << "the pointer left it";

    wheel(450, 150, -1.0f);
    EXPECT_EQ(list->scrollOffsetY(), -5.0f);

    field->setFocus();
    key(SDL_SCANCODE_A, SDLK_a, true);
    key(SDL_SCANCODE_A, SDLK_a, false);
    text("\xC3\xA9");
    EXPECT_EQ(keys, std::vector<int>{InputState::KeyA});
    EXPECT_EQ(field->characters, std::vector<std::uint32_t>{0xE9});
}

TEST_F(ElementInputProgramTest, AGlobalShortcutFiresFromKeysAndAFrameCaptureWritesAPng) {
    UIElement* root = m_tree->root();
    add(root, 100, 100, 200, 100, "target")->setAttribute("bg", "white");
    auto* field = new CharacterSink();
    field->setSize(200, 30);
    root->appendChild(field);
    field->setFocus();
    InputState& input = InputState::instance();
    const std::string selectAll = "f2.shortcuts.default.globalselect all";
    const auto saved = input.handlers[selectAll];
    int fired = 0;
    input.handlers[selectAll] = [&fired] {
        ++fired;
        return true;
    };
    std::vector<int> keys;
    field->events().keyPress.set([&](UIElement*, int code) {
        keys.push_back(code);
        return false;
    });
    frames(2);

    key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    key(SDL_SCANCODE_A, SDLK_a, true);
    key(SDL_SCANCODE_A, SDLK_a, true);
    key(SDL_SCANCODE_A, SDLK_a, false);
    key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    EXPECT_EQ(fired, 1) << "once for the combination, not for the repeat";
    EXPECT_EQ(keys, (std::vector<int>{InputState::KeyControl, InputState::KeyA, InputState::KeyA}))
        << "the focused element still hears the keys";
    key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    key(SDL_SCANCODE_B, SDLK_b, true);
    key(SDL_SCANCODE_B, SDLK_b, false);
    key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    key(SDL_SCANCODE_A, SDLK_a, true);
    key(SDL_SCANCODE_A, SDLK_a, false);
    EXPECT_EQ(fired, 1) << "Control+B and A alone fire nothing";
    input.handlers[selectAll] = saved;

    // The frame drawn last, encoded on the capture pool and handed back to the frame loop, into a file.
    const std::string path = (m_home.path() / "screenshot.png").string();
    bool written = false;
    captureFrameToPng(
        [&](std::vector<std::uint8_t> png) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            written = !png.empty();
        },
        kWholeFrame, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!written && std::chrono::steady_clock::now() < deadline)
        frames();
    ASSERT_TRUE(written);
    const renderer::Image screenshot(path);
    ASSERT_EQ(screenshot.width(), 640);
    ASSERT_EQ(screenshot.height(), 480);
    const auto pixel = [&screenshot](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 640 + x) * 4;
        const auto& p = screenshot.pixels();
        return std::vector<int>{p[at], p[at + 1], p[at + 2], p[at + 3]};
    };
    EXPECT_EQ(pixel(150, 150), (std::vector<int>{255, 255, 255, 255})) << "the white element";
    EXPECT_EQ(pixel(600, 20), (std::vector<int>{0x14, 0x1A, 0x20, 255})) << "the window's background";
}

} // namespace
} // namespace F2

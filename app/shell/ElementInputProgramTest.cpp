#include "app/shell/testing/ProgramFixture.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/TabRecord.h"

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

using ElementInputProgramTest = test::ProgramFixture;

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

    const renderer::Image screenshot = capturePng("screenshot.png");
    ASSERT_EQ(screenshot.width(), 640);
    ASSERT_EQ(screenshot.height(), 480);
    EXPECT_EQ(pixelAt(screenshot, 150, 150), (std::vector<int>{255, 255, 255, 255})) << "the white element";
    EXPECT_EQ(pixelAt(screenshot, 600, 20), (std::vector<int>{0x14, 0x1A, 0x20, 255}))
        << "the window's background";
}

} // namespace
} // namespace F2

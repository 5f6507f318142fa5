#include "engine/ui/keyboard/UIVirtualKeyboard.h"

#include "engine/platform/testing/RecordingWindow.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/keyboard/VirtualKeyboardHost.h"
#include "engine/ui/keyboard/testing/KeyboardFixture.h"
#include "engine/ui/layout/testing/PointerFixture.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/MVPlatformIME.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

using ::testing::ElementsAre;

// The focused input: writes down the keys and characters the input state delivers to it.
class InputProbe : public UIElement {
public:
    bool onKeyPress(int key) override {
        log.push_back("key " + std::to_string(key));
        return true;
    }
    void onCharInput(std::uint32_t character) override { log.push_back("char " + std::to_string(character)); }
    std::vector<std::string> log;
};

// The keyboard as the application core runs it: pointer events from the input state reach the keyboard first
// and the element tree when the keyboard does not take them; each frame flushes the keyboard's events into
// the input state, processes the input, places and updates the keyboard and draws the tree, then the
// keyboard.
class UIVirtualKeyboardTest : public test::PointerFixture {
protected:
    void SetUp() override {
        PointerFixture::SetUp();
        keys = std::make_unique<test::KeyboardEnvironment>();
        host = std::make_unique<VirtualKeyboardHost>();
        InputState::instance().setPointerDispatcher([this](float x, float y, int kind, int index) {
            if (!host->routePointer(x, y, kind, index))
                router.route(x, y, kind, index);
        });
        box = new InputProbe();
        box->setPosition(100, 50);
        box->setSize(300, 30);
        root->appendChild(box);
        box->setFocus();
        host->setTextInputRect(100, 50, 400, 80);
    }
    void TearDown() override {
        host.reset();
        keys.reset();
        PointerFixture::TearDown();
    }

    void frame(std::int64_t ms = 16) {
        keys->advanceMs(ms);
        env.advance(ms);
        host->beginFrame();
        InputState::instance().processEvents();
        host->place();
        renderer::Canvas& c = canvas ? *canvas : makeCanvas(800, 600);
        c.beginFrame();
        root->render(c);
        host->render(c);
    }
    // Shows the keyboard and runs frames until it has slid in.
    UIVirtualKeyboard& open(int kind = UIVirtualKeyboard::KindText) {
        ime = host->showVirtualKeyboard(true, "text", 0, 4, false, kind);
        for (int i = 0; i < 100 && (i < 2 || host->isVirtualKeyboardSliding()); ++i)
            frame();
        return *host->keyboard();
    }
    // A tap at a point of the keyboard's own coordinates, through the input state as the window's events
    // come.
    void tap(float x, float y) {
        UIVirtualKeyboard& k = *host->keyboard();
        const float gx = k.x() + k.contentOffsetX() + x;
        const float gy = k.y() + k.contentOffsetY() + y;
        press(gx, gy);
        release(gx, gy);
    }
    // Where a key of the active layout lies, in the keyboard's coordinates.
    std::pair<float, float> centreOf(std::size_t row, std::size_t index) {
        const VirtualKeyboard::Key& key = *host->keyboard()->activeKeyboard()->keyAt(row, index);
        return {(key.left + key.right) / 2.0f, (key.top + key.bottom) / 2.0f};
    }
    void tapKey(std::size_t row, std::size_t index) {
        const auto [x, y] = centreOf(row, index);
        tap(x, y);
    }

    std::unique_ptr<test::KeyboardEnvironment> keys;
    std::unique_ptr<VirtualKeyboardHost> host;
    InputProbe* box = nullptr;
    MVPlatformIME* ime = nullptr;
};

TEST_F(UIVirtualKeyboardTest, KeysReachTheFocusedBoxAsTheHardwareKeyboardsEventsDo) {
    open();
    tapKey(0, 0); // q: one character event, on the release
    tapKey(2, 0); // shift
    tapKey(0, 1); // W
    tapKey(2, 8); // backspace: key 18 down and up
    tapKey(3, 1); // space: key 9 down on the press, key 9 up and character 32 on the release
    const std::vector<InputState::Event>& queued = host->keyboard()->pendingEvents();
    ASSERT_EQ(queued.size(), 7u);
    struct Expected {
        InputState::Event::Kind kind;
        std::int32_t code;
        float flag;
    };
    const Expected expected[] = {
        {InputState::Event::Character, 'q', 0}, {InputState::Event::Character, 'W', 0},
        {InputState::Event::KeyEvent, 18, 1},   {InputState::Event::KeyEvent, 18, 0},
        {InputState::Event::KeyEvent, 9, 1},    {InputState::Event::KeyEvent, 9, 0},
        {InputState::Event::Character, 32, 0}};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(queued[i].kind, expected[i].kind) << i;
        EXPECT_EQ(queued[i].code, expected[i].code) << i;
        EXPECT_EQ(queued[i].b, expected[i].flag) << i;
        EXPECT_GT(queued[i].timeNs, 0) << i;
    }
    EXPECT_TRUE(box->log.empty()) << "nothing arrives before the frame flushes the keyboard's events";
    frame();
    const std::vector<std::string> typed = box->log;
    EXPECT_THAT(typed, ElementsAre("char 113", "char 87", "key 18", "key 9", "char 32"));
    EXPECT_TRUE(InputState::instance().pressedKeys().empty());

    // The same through the window's path: what the box receives is the same.
    box->log.clear();
    InputState& input = InputState::instance();
    const std::int64_t t = keys->nowNs;
    input.pushCharacter('q', t);
    input.pushCharacter('W', t);
    input.pushKey(18, true, t);
    input.pushKey(18, false, t);
    input.pushKey(9, true, t);
    input.pushKey(9, false, t);
    input.pushCharacter(' ', t);
    input.processEvents();
    EXPECT_EQ(box->log, typed);
}

TEST_F(UIVirtualKeyboardTest, EnterTypesOneKeyClosesTheKeyboardAndLeavesNoKeyHeld) {
    bool selected = false;
    InputState::instance().handlers["f2.shortcuts.default.globalselect all"] = [&] {
        return selected = true;
    };
    UIVirtualKeyboard& keyboard = open();
    tapKey(3, 3);
    EXPECT_FALSE(keyboard.isShown());
    EXPECT_TRUE(host->isVirtualKeyboardSliding());
    frame();
    EXPECT_THAT(box->log, ElementsAre("key 7"));
    EXPECT_TRUE(InputState::instance().pressedKeys().empty());

    // A hardware shortcut still matches afterwards.
    InputState& input = InputState::instance();
    input.pushKey(InputState::KeyControl, true, keys->nowNs);
    input.pushKey(InputState::KeyA, true, keys->nowNs);
    input.processEvents();
    EXPECT_TRUE(selected);
    InputState::instance().handlers.erase("f2.shortcuts.default.globalselect all");
}

TEST_F(UIVirtualKeyboardTest, TheNumericKindOpensThePadAndOthersTheLettersAtPageZeroWithoutShift) {
    EXPECT_EQ(host->showVirtualKeyboard(false, "", 0, 0, false, UIVirtualKeyboard::KindText), nullptr);
    EXPECT_EQ(host->keyboard(), nullptr) << "hiding makes no keyboard";
    UIVirtualKeyboard& keyboard = open(UIVirtualKeyboard::KindNumeric);
    ASSERT_NE(ime, nullptr);
    EXPECT_EQ(ime, keyboard.ime());
    EXPECT_EQ(keyboard.activeIndex(), UIVirtualKeyboard::NumericPad);
    tapKey(2, 3);
    frame();
    EXPECT_THAT(box->log, ElementsAre("char 45")) << "the minus key types a hyphen";

    // The box's connection: its text and selection change nothing; detaching hides, attaching shows.
    ime->setText(UString::fromUtf8("ignored"));
    ime->setSelection(1, 2);
    EXPECT_TRUE(keyboard.isShown());
    ime->detach(box);
    EXPECT_FALSE(keyboard.isShown());
    ime->attach(box);
    EXPECT_TRUE(keyboard.isShown());

    host->setVirtualKeyboardVisible(false);
    for (int i = 0; i < 100 && host->isVirtualKeyboardSliding(); ++i)
        frame();
    open(UIVirtualKeyboard::KindEmail);
    EXPECT_EQ(keyboard.activeIndex(), UIVirtualKeyboard::Letters);
    tapKey(2, 0);
    tapKey(3, 0);
    EXPECT_EQ(keyboard.activeKeyboard()->keyAt(0, 0)->page, 1);
    tapKey(2, 0);
    EXPECT_TRUE(keyboard.activeKeyboard()->output().empty()) << "no shift key on the symbol page";

    host->setVirtualKeyboardVisible(false);
    for (int i = 0; i < 100 && host->isVirtualKeyboardSliding(); ++i)
        frame();
    open(UIVirtualKeyboard::KindPassword);
    EXPECT_EQ(keyboard.activeKeyboard()->keyAt(0, 0)->page, 0);
    EXPECT_FALSE(keyboard.activeKeyboard()->shiftOn());
}

TEST_F(UIVirtualKeyboardTest, ItSlidesInAndOutOverTheDrivenClockAndTakesNoPressWhileSliding) {
    // A numeric input kind keeps the keyboard centred, so that the slide is never restarted by a new mode.
    host->setTextInputKind(UIVirtualKeyboard::KindNumeric);
    host->setVirtualKeyboardVisible(true);
    UIVirtualKeyboard& keyboard = *host->keyboard();
    frame();
    // Letters on 800 x 600: scaled by 770 / 574 into the width, 10 pixels taller than the keys.
    EXPECT_NEAR(keyboard.height(), 213.902f, 0.001f);
    EXPECT_EQ(keyboard.width(), 770.0f);
    EXPECT_EQ(keyboard.x(), 15.0f);
    EXPECT_NEAR(keyboard.y(), 600.0f - 213.902f, 0.001f);
    // 10 per second of the distance left, per 16 ms frame.
    EXPECT_NEAR(keyboard.slideOffset(), 34.224f, 0.001f);
    frame();
    EXPECT_NEAR(keyboard.slideOffset(), 62.973f, 0.001f);

    tapKey(0, 0);
    EXPECT_TRUE(keyboard.pendingEvents().empty()) << "presses during the slide are ignored";
    for (int i = 2; i < 37; ++i)
        frame();
    EXPECT_TRUE(keyboard.isAnimating());
    EXPECT_LT(keyboard.slideOffset(), keyboard.height());
    frame();
    EXPECT_FALSE(keyboard.isAnimating()) << "in after 38 frames";
    EXPECT_EQ(keyboard.slideOffset(), keyboard.height());
    tapKey(0, 0);
    EXPECT_EQ(keyboard.pendingEvents().size(), 1u);

    host->setVirtualKeyboardVisible(false);
    for (int i = 0; i < 37; ++i)
        frame();
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_GT(keyboard.slideOffset(), 0.0f);
    frame();
    EXPECT_EQ(keyboard.slideOffset(), 0.0f);
    EXPECT_FALSE(keyboard.isVisible()) << "hidden once out";

    // A new screen size closes a shown keyboard.
    host->setVirtualKeyboardVisible(true);
    frame();
    EXPECT_TRUE(keyboard.isShown());
    MVScreen::instance()->setSize(1024, 768, 0, false);
    frame();
    EXPECT_FALSE(keyboard.isShown());
}

TEST_F(UIVirtualKeyboardTest, ItPlacesItselfBesideTheFocusedBox) {
    struct Case {
        int layout;
        renderer::canvas::RectF box;
        int mode;
        float x;
        float width;
        bool docked;
    };
    // The pad is 290 x 290 here, the letters 770 x 214.
    const Case cases[] = {
        {UIVirtualKeyboard::KindNumeric,
         {10, 400, 200, 430},
         UIVirtualKeyboard::ModeDockedRight,
         510,
         290,
         true},
        {UIVirtualKeyboard::KindNumeric,
         {600, 400, 780, 430},
         UIVirtualKeyboard::ModeDockedLeft,
         0,
         290,
         true},
        {UIVirtualKeyboard::KindText, {100, 50, 400, 80}, UIVirtualKeyboard::ModeCentred, 15, 770, false},
        {UIVirtualKeyboard::KindText, {100, 500, 400, 550}, UIVirtualKeyboard::ModeFullWidth, 0, 800, false},
    };
    for (const Case& c : cases) {
        host->setTextInputRect(c.box.left, c.box.top, c.box.right, c.box.bottom);
        UIVirtualKeyboard& keyboard = open(c.layout);
        EXPECT_EQ(keyboard.mode(), c.mode) << c.box.left << "," << c.box.bottom;
        EXPECT_EQ(keyboard.x(), c.x) << c.box.left << "," << c.box.bottom;
        EXPECT_EQ(keyboard.width(), c.width) << c.box.left << "," << c.box.bottom;
        EXPECT_EQ(host->isVirtualKeyboardUndocked(), !c.docked);
    }

    // Full width pushes the views up so that the box shows above the keyboard.
    UIVirtualKeyboard& keyboard = *host->keyboard();
    EXPECT_EQ(keyboard.pushOffset(), keyboard.height());
    EXPECT_NEAR(host->viewOffset(), 550.0f - (600.0f - 213.902f), 0.001f);
    // Focus moves to a box high up: centred, and the push decays while the keyboard stays shown.
    host->setTextInputRect(100, 50, 400, 80);
    frame();
    EXPECT_EQ(keyboard.mode(), UIVirtualKeyboard::ModeCentred);
    const float pushed = keyboard.pushOffset();
    EXPECT_LT(pushed, keyboard.height());
    EXPECT_GT(pushed, 0.0f);
    for (int i = 0; i < 100 && keyboard.pushOffset() > 0.0f; ++i)
        frame();
    EXPECT_EQ(keyboard.pushOffset(), 0.0f);
    EXPECT_EQ(host->viewOffset(), 0.0f);
    EXPECT_TRUE(keyboard.isShown());
}

TEST_F(UIVirtualKeyboardTest, PointerEventsOnTheKeyboardNeverReachWhatLiesBeneath) {
    UIVirtualKeyboard& keyboard = open();
    UIElement* beneath = add(root, 0, 300, 800, 300, "beneath");
    int pressed = 0;
    beneath->events().press.assign(1, [&](UIElement*, float, float) { return ++pressed, true; });
    frame();
    const auto [x, y] = centreOf(1, 1);
    const float gx = keyboard.x() + keyboard.contentOffsetX() + x;
    const float gy = keyboard.y() + keyboard.contentOffsetY() + y;
    // A second finger is claimed before the keys see it.
    EXPECT_TRUE(host->routePointer(gx, gy, PointerPress, 1));
    EXPECT_TRUE(keyboard.pendingEvents().empty());
    press(gx, gy);
    release(gx, gy);
    EXPECT_EQ(keyboard.pendingEvents().size(), 1u);
    EXPECT_EQ(pressed, 0);
    // Beside the keyboard the element beneath is pressed as usual.
    press(5, 310);
    release(5, 310);
    EXPECT_EQ(pressed, 1);
}

TEST(VirtualKeyboardHostTest, TheFocusedBoxRectangleGoesToTheWindowsInputMethodInWindowUnits) {
    platform::RecordingWindow window;
    VirtualKeyboardHost host(&window);
    const MVScreen saved = *MVScreen::instance();
    MVScreen::instance()->m_scale = 1.0f;
    host.setTextInputRect(100, 200, 300, 240);
    EXPECT_EQ(window.textInputRect(), (platform::WindowRect{100, 200, 200, 40}));
    // Interface units are window units times the density and the interface scale.
    window.setDpiScaleForTesting(2.0f);
    MVScreen::instance()->m_scale = 0.5f;
    host.setTextInputRect(100, 200, 300, 240);
    EXPECT_EQ(window.textInputRect(), (platform::WindowRect{100, 200, 200, 40}));
    MVScreen::instance()->m_scale = 2.0f;
    host.setTextInputRect(100, 200, 300, 240);
    EXPECT_EQ(window.textInputRect(), (platform::WindowRect{25, 50, 50, 10}));
    *MVScreen::instance() = saved;
    EXPECT_EQ(host.keyboard(), nullptr) << "the keyboard is made only when asked to show";
    host.setVirtualKeyboardVisible(false);
    EXPECT_EQ(host.keyboard(), nullptr);
}

} // namespace
} // namespace F2

#include "engine/ui/widgets/InputState.h"

#include "engine/ui/element/UIElement.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

// Records the keys and characters it receives as the focused element.
class KeySink : public UIElement {
public:
    bool onKeyPress(int key) override {
        events.push_back("down " + std::to_string(key));
        return false;
    }
    void onKeyUp(int key) override { events.push_back("up " + std::to_string(key)); }
    void onCharInput(std::uint32_t character) override {
        events.push_back("char " + std::to_string(character));
    }
    std::vector<std::string> events;
};

const char* const kDefaultNames[] = {
    "f2.shortcuts.default.globalselect all", "f2.shortcuts.default.globalpaste",
    "f2.shortcuts.default.globalcopy",       "f2.shortcuts.default.globalcut",
    "f2.shortcuts.default.globalundo",       "f2.shortcuts.default.globalredo",
};

// A fresh input state whose named shortcuts record that they fired, with a focused element.
class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kDefaultNames) {
            input.handlers[name] = [this, name] {
                fired.push_back(std::string(name).substr(std::string("f2.shortcuts.default.global").size()));
                return true;
            };
        }
        sink.setFocus();
    }
    void TearDown() override { sink.removeFocus(); }

    // "+5" presses key 5 (again: an auto-repeat), "-5" releases it.
    void keys(std::initializer_list<int> actions, std::int64_t timeNs = 1'000'000'000) {
        for (const int action : actions)
            input.pushKey(std::abs(action), action > 0, timeNs);
        input.processEvents();
    }

    InputState input;
    KeySink sink;
    std::vector<std::string> fired;
};

constexpr int Ctrl = InputState::KeyControl;
constexpr int Shift = InputState::KeyShift;
constexpr int Alt = InputState::KeyAlt;
constexpr int Ins = InputState::KeyInsert;
constexpr int A = InputState::KeyA;
constexpr int C = InputState::KeyC;
constexpr int V = InputState::KeyV;
constexpr int X = InputState::KeyX;
constexpr int Y = InputState::KeyY;
constexpr int Z = InputState::KeyZ;

TEST_F(InputStateTest, DefaultShortcutsFireOnTheirCombinationsOnly) {
    const int B = InputState::keyCodeFromPlatformKey(platform::Key::B);
    struct Case {
        const char* what;
        std::initializer_list<int> actions;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {"Control then A selects all", {+Ctrl, +A}, {"select all"}},
        {"holding A repeats nothing", {+Ctrl, +A, +A, +A}, {"select all"}},
        {"A again after its release", {+Ctrl, +A, -A, +A}, {"select all", "select all"}},
        {"A first, Control second", {+A, +Ctrl}, {}},
        {"Control released first", {+Ctrl, -Ctrl, +A}, {}},
        {"paste repeats while held", {+Ctrl, +V, +V, +V}, {"paste", "paste", "paste"}},
        {"V first, Control second pastes", {+V, +Ctrl}, {"paste"}},
        {"Shift and Insert paste", {+Shift, +Ins}, {"paste"}},
        {"Control and C copy", {+Ctrl, +C}, {"copy"}},
        {"Control and Insert copy", {+Ctrl, +Ins}, {"copy"}},
        {"Control and X cut", {+Ctrl, +X}, {"cut"}},
        {"Control and Z undo", {+Ctrl, +Z}, {"undo"}},
        {"Control, Shift and Z undo", {+Ctrl, +Shift, +Z}, {"undo"}},
        {"Control and Y redo", {+Ctrl, +Y}, {"redo"}},
        {"a fourth key held", {+Ctrl, +Shift, +Alt, +Z}, {}},
        {"B is an unknown key", {+Ctrl, +B}, {}},
        {"an unknown key held with the combination", {+B, +Ctrl, +V}, {}},
        {"Alt and V", {+Alt, +V}, {}},
    };
    for (const Case& c : cases) {
        input.resetForTesting();
        fired.clear();
        keys(c.actions);
        EXPECT_EQ(fired, c.fired) << c.what;
    }
}

TEST_F(InputStateTest, KeysReachTheFocusedElementAndTheShortcutsCharacterIsDropped) {
    input.setShortcutEnabled("f2.shortcuts.default.globalpaste", false);
    keys({+Ctrl, +V});
    EXPECT_TRUE(fired.empty()) << "a disabled name fires nothing";
    EXPECT_EQ(sink.events, (std::vector<std::string>{"down 5", "down 30"})) << "the keys still arrive";
    keys({-V, -Ctrl});
    EXPECT_EQ(sink.events.back(), "up 5");

    input.enableAllShortcuts();
    sink.events.clear();
    input.pushKey(Ctrl, true, 10'000'000);
    input.pushKey(V, true, 10'000'000);
    input.pushCharacter('v', 10'900'000);
    input.pushCharacter('w', 12'000'000);
    input.processEvents();
    EXPECT_EQ(fired, std::vector<std::string>{"paste"});
    EXPECT_EQ(sink.events, (std::vector<std::string>{"down 5", "down 30", "char 119"}))
        << "the character within 1 ms of the shortcut is dropped, the next one is not";

    // A handler that declines leaves the following character alone.
    input.resetForTesting();
    input.handlers["f2.shortcuts.default.globalcopy"] = [] { return false; };
    sink.events.clear();
    input.pushKey(Ctrl, true, 20'000'000);
    input.pushKey(C, true, 20'000'000);
    input.pushCharacter('c', 20'000'000);
    input.processEvents();
    EXPECT_EQ(sink.events.back(), "char 99");
}

TEST_F(InputStateTest, RegistrationMasksAndPhases) {
    EXPECT_FALSE(input.registerShortcut(InputState::Shortcut::of({Ctrl, A}, 2), "other"))
        << "the combination is taken";
    keys({+Ctrl, +A, -A, -Ctrl});
    EXPECT_EQ(fired, std::vector<std::string>{"select all"});

    // An element of a kind no default shortcut applies to.
    fired.clear();
    sink.setShortcutMask(0);
    keys({+Ctrl, +A, -A, -Ctrl});
    EXPECT_TRUE(fired.empty());
    sink.setShortcutMask(-1);

    // Mode 4 fires before the held combination changes: a further key, or a release.
    int changes = 0;
    ASSERT_TRUE(input.registerShortcut(InputState::Shortcut::of({Ctrl, Shift}, 4), "test.held"));
    input.handlers["test.held"] = [&changes] {
        ++changes;
        return true;
    };
    keys({+Ctrl, +Shift});
    EXPECT_EQ(changes, 0);
    keys({+X});
    EXPECT_EQ(changes, 1);
    keys({-X, -Shift});
    EXPECT_EQ(changes, 2);
    // Mode 1 fires on the first press of the modifier that completes the combination.
    ASSERT_TRUE(input.registerShortcut(InputState::Shortcut::of({Ctrl, Alt}, 1), "test.modifiers"));
    bool modifiers = false;
    input.handlers["test.modifiers"] = [&modifiers] { return modifiers = true; };
    keys({-Ctrl, +Alt, +Ctrl});
    EXPECT_TRUE(modifiers);
}

TEST_F(InputStateTest, EngineKeyCodesFromThePlatformsKeys) {
    using K = platform::Key;
    const std::pair<K, int> cases[] = {
        {K::A, 29},          {K::W, 38},           {K::B, 1},           {K::Digit1, 39},
        {K::Digit9, 47},     {K::Digit0, 48},      {K::F1, 49},         {K::F12, 60},
        {K::F13, 1},         {K::Keypad5, 1},      {K::LeftControl, 5}, {K::RightAlt, 4},
        {K::RightShift, 8},  {K::LeftSuper, 22},   {K::Equals, 26},     {K::Minus, 24},
        {K::KeypadPlus, 25}, {K::KeypadMinus, 23}, {K::Escape, 3},      {K::KeypadEnter, 7},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(InputState::keyCodeFromPlatformKey(key), code) << static_cast<int>(key);
}

TEST_F(InputStateTest, TouchEmulationPutsTheSecondFingerDownWithAltAndAClick) {
    std::vector<std::string> routed;
    input.setPointerDispatcher([&routed](float x, float y, int kind, int index) {
        routed.push_back(std::to_string(kind) + "@" + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                         "#" + std::to_string(index));
    });
    input.setTouchEmulation(true);
    input.pushPointer(10, 20, 0, true);
    input.processEvents();
    EXPECT_TRUE(routed.empty()) << "without a pressed finger only the raw position follows the mouse";

    input.pushButton(InputState::ButtonLeft, true);
    input.pushButton(InputState::ButtonLeft, false);
    input.processEvents();
    EXPECT_EQ(routed, (std::vector<std::string>{"4@10,20#0", "0@10,20#0", "2@10,20#0", "1@10,20#0"}));

    routed.clear();
    input.pushKey(Alt, true, 0);
    input.pushPointer(30, 40, 0, true);
    input.pushButton(InputState::ButtonLeft, true);
    input.processEvents();
    EXPECT_TRUE(input.secondFinger());
    EXPECT_EQ(input.secondPointerPosition(), (std::pair<float, float>{0.0f, 0.0f}))
        << "the position went to the first finger's raw slot";
    EXPECT_EQ(routed, (std::vector<std::string>{"4@0,0#1", "0@0,0#1"}));
    input.pushPointer(50, 60, 0, true);
    input.processEvents();
    EXPECT_EQ(input.secondPointerPosition(), (std::pair<float, float>{50.0f, 60.0f}))
        << "while the second finger is down the mouse moves it";
}

} // namespace
} // namespace F2

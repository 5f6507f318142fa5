#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/keyboard/testing/KeyboardFixture.h"
#include "engine/ui/themes/VozThemeData.h"

#include <gtest/gtest.h>
#include <ostream>

namespace F2 {

void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace {

using Key = VirtualKeyboard::Key;

// A theme whose palette entries all differ.
VozThemeData theme(const std::string& style) {
    VozThemeData t;
    t.virtualKeyboardStyle = style;
    t.btnSolidStyle = "color=#204060;alpha=0.5";
    t.btnDisabledStyle = "color=808080";
    t.btnHollowStyle = "color=#D0E0F0;alpha=0.4";
    t.btnTextStyle = "color=#112233";
    t.btnDisabledTextStyle = "color=#445566;alpha=0";
    t.btnTextSelectedStyle = "color=#FFFFFF;alpha=0.25";
    t.accent = {0x10, 0x80, 0xF0, 0xFF};
    t.hoverColor = {1, 2, 3, 4};
    t.white = {250, 250, 250, 255};
    t.accentGrey = {100, 110, 120, 255};
    t.backgroundTopColor = {9, 8, 7, 100};
    return t;
}

constexpr Color kSolid{0x20, 0x40, 0x60, 128};
constexpr Color kDisabled{128, 128, 128, 255};
constexpr Color kHollow{0xD0, 0xE0, 0xF0, 102};

using VirtualKeyboardThemeTest = test::KeyboardFixture;

TEST_F(VirtualKeyboardThemeTest, PalettesComeFromTheButtonStylesAndTheThemeColours) {
    const VozThemeData t = theme("normal");
    const std::array<Color, 12> backgrounds = VirtualKeyboard::themePalette(t, 0);
    const std::array<Color, 12> labels = VirtualKeyboard::themePalette(t, 1);
    EXPECT_EQ(backgrounds,
              (std::array<Color, 12>{kSolid, kDisabled, kHollow, kHollow, t.accent, t.hoverColor, t.accent,
                                     t.accent, t.white, t.accentGrey, t.white, t.white}));
    const Color text{0x11, 0x22, 0x33, 255}, off{0x44, 0x55, 0x66, 0}, selected{255, 255, 255, 64};
    EXPECT_EQ(labels, (std::array<Color, 12>{text, off, selected, selected, t.accent, t.hoverColor, t.accent,
                                             t.accent, t.white, t.accentGrey, t.white, t.white}));
}

TEST_F(VirtualKeyboardThemeTest, KeyColoursArePaletteColoursTimesTheFactorsOfTheKeyboardStyle) {
    enum Part { Background, Label };
    struct Case {
        std::string style;
        std::size_t row, index;
        Part part;
        int state;
        Color expected;
    };
    const std::vector<Case> cases = {
        // A character key: hovered 1.2 / 1.3 for "normal" (limited to 255), unchanged for "dark", 30 % as
        // opaque for "light"; an unknown or empty style counts as "normal".
        {"normal", 0, 0, Background, 2, {249, 255, 255, 132}},
        {"dark", 0, 0, Background, 2, kHollow},
        {"light", 0, 0, Background, 3, {0xD0, 0xE0, 0xF0, 30}},
        {"sepia", 0, 0, Background, 2, {249, 255, 255, 132}},
        {"", 0, 0, Background, 3, {249, 255, 255, 132}},
        {"normal", 0, 0, Background, 1, {128, 128, 128, 0}},
        // Labels are four times the palette colour.
        {"normal", 0, 0, Label, 0, {0x44, 0x88, 0xCC, 255}},
        {"dark", 0, 0, Label, 1, {255, 255, 255, 0}},
        // The shift key: deltas on its background; pressed label from the accent group.
        {"dark", 2, 0, Background, 0, {48, 96, 144, 128}},
        {"light", 2, 0, Background, 2, {0xD0 * 7 / 10, 0xE0 * 7 / 10, 168, 40}},
        {"normal", 2, 0, Label, 3, {0x10, 0x80, 0xF0, 255}},
        // Enter: accent background, 80 % as opaque when highlighted; labels from the white group times 4.
        {"normal", 3, 3, Background, 0, {0x10, 0x80, 0xF0, 255}},
        {"light", 3, 3, Background, 2, {0x10, 0x80, 0xF0, 204}},
        {"normal", 3, 3, Label, 1, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        VirtualKeyboard keyboard;
        VirtualKeyboard::buildLetters(&keyboard);
        const VozThemeData t = theme(c.style);
        keyboard.applyTheme(&t);
        const Key& key = *keyboard.keyAt(c.row, c.index);
        const VirtualKeyboard::ColorSet& set = c.part == Background ? key.background : key.text;
        EXPECT_EQ(*set.states[c.state].colour, c.expected)
            << "'" << c.style << "' key " << c.row << "," << c.index << " part " << c.part << " state "
            << c.state;
        EXPECT_EQ(*set.current, *set.states[VirtualKeyboard::Normal].colour);
        EXPECT_EQ(set.progress, -1.0f);
    }
    VirtualKeyboard keyboard;
    VirtualKeyboard::buildNumeric(&keyboard);
    EXPECT_EQ(*keyboard.backgroundColor(), (Color{0xEB, 0xEE, 0xF0, 0xFF})) << "the built-in colour";
    keyboard.applyTheme(nullptr);
    EXPECT_EQ(*keyboard.keyAt(0, 0)->background.current, (Color{0xC5, 0xC8, 0xC9, 0xFF}));
    const VozThemeData t = theme("dark");
    keyboard.applyTheme(&t);
    EXPECT_EQ(*keyboard.backgroundColor(), (Color{9, 8, 7, 255})) << "the theme's top colour, opaque";
}

TEST_F(VirtualKeyboardThemeTest, PressHoverAndDisabledColoursFadeOverTheDrivenClock) {
    VirtualKeyboard keyboard;
    VirtualKeyboard::buildLetters(&keyboard);
    const VozThemeData t = theme("dark");
    keyboard.applyTheme(&t);
    ASSERT_TRUE(keyboard.layout(574.0f, 152.0f));
    Key& q = *keyboard.keyAt(0, 0);
    keyboard.update(-10.0f, -10.0f);
    EXPECT_EQ(*q.background.current, kSolid);

    // A press flashes the pressed colour and fades back at 10 transitions a second.
    ASSERT_EQ(keyboard.press(30.0f, 20.0f), VirtualKeyboard::Character);
    EXPECT_EQ(*q.background.current, kHollow);
    advanceMs(50);
    keyboard.update(-10.0f, -10.0f);
    EXPECT_EQ(*q.background.current, (Color{120, 144, 168, 115}));
    advanceMs(60);
    keyboard.update(-10.0f, -10.0f);
    EXPECT_EQ(*q.background.current, kSolid);

    // The pointer over the key turns it to hovered.
    keyboard.update(30.0f, 20.0f);
    EXPECT_EQ(q.visualState, VirtualKeyboard::Hovered);
    advanceMs(100);
    keyboard.update(30.0f, 20.0f);
    EXPECT_EQ(*q.background.current, kHollow);

    // On the symbol page the shift key has no face: it fades to its disabled colours.
    ASSERT_EQ(keyboard.press(50.0f, 130.0f), VirtualKeyboard::PageSwitch);
    Key& shift = *keyboard.keyAt(2, 0);
    keyboard.update(-10.0f, -10.0f);
    EXPECT_EQ(shift.visualState, VirtualKeyboard::Disabled);
    advanceMs(100);
    keyboard.update(-10.0f, -10.0f);
    EXPECT_EQ(*shift.background.current, (Color{128, 128, 128, 0}));
}

} // namespace
} // namespace F2

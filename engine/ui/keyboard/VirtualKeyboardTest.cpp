#include "engine/ui/keyboard/VirtualKeyboard.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/keyboard/testing/KeyboardFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using ::testing::ElementsAre;
using KeyCode = VirtualKeyboard::KeyCode;

// The content sizes of the two layouts: at these box sizes the scale is 1 and the keys keep the geometry the
// builders give them (rounded to whole pixels).
constexpr float kLettersWidth = 574.0f;
constexpr float kLettersHeight = 152.0f;
constexpr float kPadSide = 154.0f;

std::unique_ptr<VirtualKeyboard> letters() {
    auto keyboard = std::make_unique<VirtualKeyboard>();
    VirtualKeyboard::buildLetters(keyboard.get());
    return keyboard;
}

std::unique_ptr<VirtualKeyboard> numericPad() {
    auto keyboard = std::make_unique<VirtualKeyboard>();
    VirtualKeyboard::buildNumeric(keyboard.get());
    return keyboard;
}

KeyCode typed(char32_t c) {
    return KeyCode{0, static_cast<std::int32_t>(c)};
}

using VirtualKeyboardTest = test::KeyboardFixture;

struct HitCase {
    float x;
    float y;
    int kind;
    std::vector<KeyCode> output;
};

TEST_F(VirtualKeyboardTest, LetterKeysAreHitWhereTheLayoutPutsThemEdgesIncluded) {
    // Rows at y 3-38, 40-75, 77-112, 114-149. The first row's keys span 3 + 57i to 58 + 57i; the second row
    // (nine keys) is centred 28.5 further right; the shift key is wider and followed by a wider gap.
    const std::vector<HitCase> cases = {
        {3, 3, VirtualKeyboard::Character, {typed('q')}},
        {58, 38, VirtualKeyboard::Character, {typed('q')}},
        {58.5f, 20, -1, {}},
        {60, 20, VirtualKeyboard::Character, {typed('w')}},
        {20, 39, -1, {}},
        {31, 50, -1, {}},
        {32, 50, VirtualKeyboard::Character, {typed('a')}},
        {87, 60, VirtualKeyboard::Character, {typed('a')}},
        {88, 60, -1, {}},
        {40, 90, VirtualKeyboard::Shift, {}},
        {80, 90, -1, {}},
        {100, 90, VirtualKeyboard::Character, {typed('z')}},
        {540, 90, VirtualKeyboard::Character, {KeyCode{18, 0}}},
        {50, 130, VirtualKeyboard::PageSwitch, {}},
        {200, 130, VirtualKeyboard::Character, {KeyCode{9, 32}}},
        {400, 130, VirtualKeyboard::Character, {typed('.')}},
        {500, 130, VirtualKeyboard::Enter, {KeyCode{7, 0}}},
        {1, 20, -1, {}},
        {572, 20, -1, {}},
    };
    for (const HitCase& c : cases) {
        auto keyboard = letters();
        ASSERT_TRUE(keyboard->layout(kLettersWidth, kLettersHeight));
        EXPECT_EQ(keyboard->press(c.x, c.y), c.kind) << c.x << ", " << c.y;
        EXPECT_EQ(keyboard->output(), c.output) << c.x << ", " << c.y;
    }
    auto keyboard = letters();
    ASSERT_TRUE(keyboard->layout(kLettersWidth, kLettersHeight));
    EXPECT_FLOAT_EQ(keyboard->scale(), 1.0f);
    EXPECT_FLOAT_EQ(keyboard->scaledWidth(), kLettersWidth);
    EXPECT_FLOAT_EQ(keyboard->scaledHeight(), kLettersHeight);
    std::vector<std::size_t> sizes;
    for (const auto& row : keyboard->rows())
        sizes.push_back(row.keys.size());
    EXPECT_THAT(sizes, ElementsAre(10u, 9u, 9u, 4u));
}

TEST_F(VirtualKeyboardTest, NumericPadKeysAreHitAndTheMinusKeyTypesAHyphen) {
    // Rows at y 4 + 37r to 39 + 37r, keys at x 4 + 37i to 39 + 37i; Enter is twice as wide.
    const std::vector<HitCase> cases = {
        {4, 4, VirtualKeyboard::Character, {typed('1')}},
        {150, 39, VirtualKeyboard::Character, {typed('.')}},
        {130, 95, VirtualKeyboard::Character, {typed('-')}},
        {20, 130, VirtualKeyboard::Character, {typed('0')}},
        {77, 130, VirtualKeyboard::Enter, {KeyCode{7, 0}}},
        {132, 130, VirtualKeyboard::Character, {KeyCode{18, 0}}},
        {40, 130, -1, {}},
        {20, 40, -1, {}},
    };
    for (const HitCase& c : cases) {
        auto keyboard = numericPad();
        ASSERT_TRUE(keyboard->layout(kPadSide, kPadSide));
        EXPECT_EQ(keyboard->press(c.x, c.y), c.kind) << c.x << ", " << c.y;
        EXPECT_EQ(keyboard->output(), c.output) << c.x << ", " << c.y;
    }
    auto keyboard = numericPad();
    EXPECT_EQ(keyboard->keyAt(2, 3)->faces.at(0).label, "\u2212");
    EXPECT_TRUE(keyboard->dockable());
    EXPECT_FALSE(letters()->dockable());
}

TEST_F(VirtualKeyboardTest, ShiftLatchesUntilThePageSwitchAndTheSymbolPageHasNoShiftKey) {
    auto keyboard = letters();
    ASSERT_TRUE(keyboard->layout(kLettersWidth, kLettersHeight));
    VirtualKeyboard::Key* shift = keyboard->keyAt(2, 0);

    EXPECT_EQ(keyboard->press(40, 90), VirtualKeyboard::Shift);
    EXPECT_TRUE(keyboard->shiftOn());
    EXPECT_TRUE(shift->latched);
    EXPECT_EQ(shift->visualState, VirtualKeyboard::Pressed);

    struct Typed {
        float x, y;
        std::vector<KeyCode> output;
    };
    // With shift on: letters and "." type their shifted faces; space and backspace type the same as without.
    for (const Typed& t : {Typed{30, 20, {typed('Q')}}, Typed{400, 130, {typed(',')}},
                           Typed{200, 130, {KeyCode{9, 32}}}, Typed{540, 90, {KeyCode{18, 0}}}}) {
        EXPECT_EQ(keyboard->press(t.x, t.y), VirtualKeyboard::Character);
        EXPECT_EQ(keyboard->output(), t.output) << t.x << ", " << t.y;
        EXPECT_TRUE(keyboard->shiftOn()) << "typing leaves shift on";
    }

    EXPECT_EQ(keyboard->press(50, 130), VirtualKeyboard::PageSwitch);
    EXPECT_FALSE(keyboard->shiftOn());
    EXPECT_FALSE(shift->latched);
    for (const auto& row : keyboard->rows())
        for (const auto& key : row.keys)
            EXPECT_EQ(key.page, 1);
    EXPECT_EQ(keyboard->press(40, 90), -1) << "the shift key has no symbol face";
    EXPECT_TRUE(keyboard->output().empty());
    EXPECT_EQ(keyboard->press(30, 20), VirtualKeyboard::Character);
    EXPECT_EQ(keyboard->output(), std::vector<KeyCode>{typed('1')});
    EXPECT_EQ(keyboard->press(40, 50), VirtualKeyboard::Character);
    EXPECT_EQ(keyboard->output(), std::vector<KeyCode>{typed('-')}) << "the minus sign types a hyphen";
    EXPECT_EQ(keyboard->press(100, 90), VirtualKeyboard::Character);
    EXPECT_EQ(keyboard->output(), std::vector<KeyCode>{typed('~')});

    EXPECT_EQ(keyboard->press(50, 130), VirtualKeyboard::PageSwitch);
    EXPECT_EQ(keyboard->keyAt(0, 0)->page, 0) << "a second press returns to the letters";
    EXPECT_EQ(keyboard->press(30, 20), VirtualKeyboard::Character);
    EXPECT_EQ(keyboard->output(), std::vector<KeyCode>{typed('q')});
}

TEST_F(VirtualKeyboardTest, PortraitRowsGrowWithTheBoxUpTo85ButThePadKeeps35) {
    MVScreen::instance()->m_portrait = true;
    struct Case {
        bool pad;
        float width, height;
        float rowHeight;
    };
    // Letters: widest row 570; rows = height / 4 x 570 / width x 0.875, at most 85.
    for (const Case& c :
         {Case{false, 600, 2000, 85.0f}, Case{false, 600, 400, 83.125f}, Case{true, 600, 2000, 35.0f}}) {
        auto keyboard = c.pad ? numericPad() : letters();
        ASSERT_TRUE(keyboard->placeKeys(c.width, c.height));
        const auto& rows = keyboard->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_FLOAT_EQ(rows[i].height, c.rowHeight) << c.height;
            const bool last = i + 1 == rows.size();
            const float gap = last ? 2.0f : c.pad ? 0.0f : c.rowHeight * 3.0f / 35.0f;
            EXPECT_FLOAT_EQ(rows[i].gapAfter, gap) << c.height << " row " << i;
        }
    }
}

TEST_F(VirtualKeyboardTest, AnEmptyBoxChangesNoGeometryAndBadIndexesAreLogged) {
    auto keyboard = letters();
    ASSERT_TRUE(keyboard->layout(kLettersWidth * 2, kLettersHeight * 2));
    const VirtualKeyboard::Key before = *keyboard->keyAt(1, 4);
    keyboard->fitScale(0.0f, 100.0f);
    EXPECT_FALSE(keyboard->layout(100.0f, 0.0f));
    const VirtualKeyboard::Key& after = *keyboard->keyAt(1, 4);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_FLOAT_EQ(keyboard->scale(), 2.0f);

    VirtualKeyboard empty;
    EXPECT_FALSE(empty.layout(100.0f, 100.0f));

    test::LogCapture log;
    EXPECT_EQ(keyboard->keyAt(4, 0), nullptr);
    EXPECT_EQ(keyboard->keyAt(3, 4), nullptr);
    VirtualKeyboard::buildLetters(nullptr);
    EXPECT_TRUE(log.hasError("No row with index: 4! Rows count: 4"));
    EXPECT_TRUE(log.hasError("No button with index: 4! Buttons count: 4 in row: 3"));
    EXPECT_TRUE(log.hasError("keyboard == 0"));
}

} // namespace
} // namespace F2

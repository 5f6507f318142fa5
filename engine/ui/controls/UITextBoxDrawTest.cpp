#include "engine/renderer/TextLayout.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/controls/testing/TextBoxFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::canvastest::Rgba;

class UITextBoxDrawTest : public test::TextBoxFixture {
protected:
    // The brightest red in the rectangle (window pixels, right and bottom excluded).
    static int maxRed(const renderer::api::PixelData& data, int left, int top, int right, int bottom) {
        int best = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, 600); ++y)
            for (int x = std::max(left, 0); x < std::min(right, 800); ++x)
                best = std::max(best, pixel(data, x, y)[0]);
        return best;
    }
};

TEST_F(UITextBoxDrawTest, TheFocusedBoxDrawsItsSelectionAndABlinkingCaret) {
    UITextBox* box = addBox(20, 20, 400, 40, "box");
    box->setAttribute("cursorColor", "#FF0000FF");
    box->setAttribute("textColor", "#FFFFFFFF");
    drawFrame();
    box->setFocus();
    type("xooo");
    box->setSelection(1, 4);
    const std::int64_t edited = env.elapsedMs();
    drawFrame();

    TextLayout& layout = box->textLayout();
    std::vector<TextLayout::SelectionRect> rects;
    layout.selectionRects(1, 3, rects);
    ASSERT_EQ(rects.size(), 1u);
    const int left = 20 + rects[0].left, top = 20 + rects[0].top;
    const int right = 20 + rects[0].right, bottom = 20 + rects[0].bottom;
    const int caretX = static_cast<int>(std::floor(20.0f + layout.caretPosition(4).x));
    const int middle = (top + bottom) / 2;
    ASSERT_EQ(caretX, right) << "the caret stands at the selection's end";
    ASSERT_GT(right - left, 12);

    env.setNow(edited + 100);
    auto shown = drawFrame();
    // Above the lower-case letters the selection shows alone: the cursor colour at half opacity over black.
    const Rgba selected = pixel(shown, (left + right) / 2, top + 1);
    EXPECT_NEAR(selected[0], 128, 2);
    EXPECT_EQ(selected[1], 0);
    EXPECT_EQ(pixel(shown, left - 2, top + 1)[0], 0) << "nothing selected before the selection";
    EXPECT_EQ(pixel(shown, caretX, middle), (Rgba{255, 0, 0, 255})) << "the caret, opaque";
    EXPECT_EQ(pixel(shown, caretX + 1, middle)[0], 0) << "one pixel wide";
    EXPECT_GT(maxRed(shown, 20 + rects[0].left, top, right, bottom), 200) << "the text over the selection";

    env.setNow(edited + 600);
    auto hidden = drawFrame();
    EXPECT_EQ(pixel(hidden, caretX, middle)[0], 0) << "600 ms after the edit the caret is off";
    env.setNow(edited + 900 + 400);
    EXPECT_EQ(pixel(drawFrame(), caretX, middle)[0], 255) << "and on again in the next period";
    env.setNow(edited + 900 + 600);
    EXPECT_EQ(pixel(drawFrame(), caretX, middle)[0], 0);
    key(InputState::KeyEnd);
    EXPECT_EQ(pixel(drawFrame(), caretX, middle)[0], 255) << "a keystroke restarts the blinking";
    env.windowActive = false;
    EXPECT_EQ(pixel(drawFrame(), caretX, middle)[0], 0) << "no caret while another window is active";
    env.windowActive = true;

    box->removeFocus();
    auto unfocused = drawFrame();
    EXPECT_EQ(pixel(unfocused, (left + right) / 2, top + 1)[0], 0) << "no selection without the focus";
    EXPECT_EQ(pixel(unfocused, caretX, middle)[0], 0);
}

TEST_F(UITextBoxDrawTest, AnAnimatedTextChangeDrawsUntilItsTimeIsOverAndASetTextEndsIt) {
    UITextBox* box = addBox(20, 20, 400, 40, "box");
    box->setText(UString::fromUtf8("100"));
    drawFrame();
    box->setTextAnimated(UString::fromUtf8("250"), 2, 300.0f);
    EXPECT_EQ(box->utf16Text().toUtf8(), "250") << "the text changes at once";
    ASSERT_NE(box->textAnimation(), nullptr);
    env.advance(150);
    const auto midway = drawFrame();
    EXPECT_NE(box->textAnimation(), nullptr);
    EXPECT_GT(maxRed(midway, 20, 20, 420, 60), 0) << "the animation draws the texts";
    env.advance(200);
    drawFrame();
    EXPECT_EQ(box->textAnimation(), nullptr) << "over after its duration: the box draws its text itself";
    EXPECT_GT(maxRed(drawFrame(), 20, 20, 420, 60), 200);

    box->setTextAnimated(UString::fromUtf8("7"), 0, 300.0f);
    ASSERT_NE(box->textAnimation(), nullptr);
    box->setText(UString::fromUtf8("8"));
    EXPECT_EQ(box->textAnimation(), nullptr) << "setting the text ends a running animation";
}

TEST_F(UITextBoxDrawTest, AnEmptyBoxShowsItsHintAtAQuarterOfTheTextOpacity) {
    UITextBox* box = addBox(20, 20, 400, 40, "box");
    box->setAttribute("textColor", "#FFFFFFFF");
    box->setHint("Name");
    const auto data = drawFrame();
    const int hint = maxRed(data, 20, 20, 420, 60);
    EXPECT_GT(hint, 30);
    EXPECT_LE(hint, 65) << "opacity 64 of 255";
    box->setText(UString::fromUtf8("Name"));
    EXPECT_GT(maxRed(drawFrame(), 20, 20, 420, 60), 200) << "the text itself at full opacity";
}

} // namespace
} // namespace F2

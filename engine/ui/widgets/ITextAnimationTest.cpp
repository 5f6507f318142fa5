#include "engine/ui/widgets/ITextAnimation.h"

#include "engine/renderer/Color.h"
#include "engine/renderer/TextLayout.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/widgets/BarrelRotationTextAnimation.h"
#include "engine/ui/widgets/HorizontalSlideAnimation.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

using renderer::canvas::RectF;

void expectRect(const RectF& actual, const RectF& expected) {
    EXPECT_FLOAT_EQ(actual.left, expected.left);
    EXPECT_FLOAT_EQ(actual.top, expected.top);
    EXPECT_FLOAT_EQ(actual.right, expected.right);
    EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
}

// A 100 x 40 element whose centred text box (0, 10)-(100, 30) leaves 10 pixels above and below.
class TextAnimationTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        element = add(root, 0, 0, 100, 40, "label");
        TextLayout& layout = element->textLayout();
        layout.setPosition(0, 10);
        layout.setSize(100, 20);
        layout.setHorizontalAlignment(TextLayout::AlignCenter);
        layout.setVerticalAlignment(TextLayout::AlignMiddle);
        element->setText(UString::fromUtf8("12"));
    }
    bool step(ITextAnimation& animation) {
        return animation.step(*element, makeCanvas(800, 600), Color{255, 255, 255, 200});
    }

    UIElement* element = nullptr;
};

TEST_F(TextAnimationTest, TheBarrelRollsShrinksAndFadesOverTheDrivenClock) {
    auto animation = makeTextAnimation(*element, 0, 200.0f, UString::fromUtf8("12"), UString::fromUtf8("13"));
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(step(*animation));
    const TextAnimationFrame& frame = animation->lastFrame();
    // t = 0: the old text whole and opaque in place, the new one at 75% a whole travel (10) above.
    expectRect(frame.oldRect, {0, 10, 100, 30});
    expectRect(frame.newRect, {12.5f, 12.5f - 10.0f, 87.5f, 27.5f - 10.0f});
    EXPECT_FLOAT_EQ(frame.oldAlpha, 1.0f);
    EXPECT_FLOAT_EQ(frame.newAlpha, 0.0f);

    env.advance(50); // t = 0.25
    ASSERT_TRUE(step(*animation));
    expectRect(frame.oldRect, {3.125f, 10.625f + 2.5f, 96.875f, 29.375f + 2.5f});
    expectRect(frame.newRect, {9.375f, 11.875f - 7.5f, 90.625f, 28.125f - 7.5f});
    EXPECT_FLOAT_EQ(frame.oldAlpha, 0.75f);
    EXPECT_FLOAT_EQ(frame.newAlpha, 0.25f);
    EXPECT_FALSE(frame.newFirst);

    env.advance(50); // t = 0.5: the new text goes under the old one from here on
    ASSERT_TRUE(step(*animation));
    EXPECT_TRUE(frame.newFirst);

    env.advance(101); // past the end
    EXPECT_FALSE(step(*animation));
    env.advance(-200);
    EXPECT_FALSE(step(*animation)); // finished stays finished

    // Upwards: the old text leaves upwards, the new one comes from below.
    auto up = makeTextAnimation(*element, 1, 200.0f, UString::fromUtf8("12"), UString::fromUtf8("13"));
    env.advance(50);
    ASSERT_TRUE(step(*up));
    EXPECT_FLOAT_EQ(up->lastFrame().oldRect.top, 10.625f - 2.5f);
    EXPECT_FLOAT_EQ(up->lastFrame().newRect.top, 11.875f + 7.5f);
}

TEST_F(TextAnimationTest, TheSlideMovesTheTextsInsideFixedOffsetTextures) {
    for (const bool left : {true, false}) {
        auto animation = makeTextAnimation(*element, left ? 2 : 3, 100.0f, UString::fromUtf8("12"),
                                           UString::fromUtf8("13"));
        ASSERT_NE(animation, nullptr);
        env.advance(25); // t = 0.25
        ASSERT_TRUE(step(*animation));
        const TextAnimationFrame& frame = animation->lastFrame();
        const float sign = left ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(frame.oldTextX, -sign * 25.0f);
        EXPECT_FLOAT_EQ(frame.newTextX, sign * 60.0f); // 80% of the width, three quarters to go
        expectRect(frame.oldRect, {sign * 10.0f, 10, 100 + sign * 10.0f, 30});
        expectRect(frame.newRect, {-sign * 10.0f, 10, 100 - sign * 10.0f, 30});
        EXPECT_FLOAT_EQ(frame.oldAlpha, 0.75f);
        EXPECT_FLOAT_EQ(frame.newAlpha, 0.25f);
        env.advance(80);
        EXPECT_FALSE(step(*animation));
    }
}

TEST_F(TextAnimationTest, TravelComesFromTheGapsAndUnknownKindsGiveNone) {
    const UString a = UString::fromUtf8("1"), b = UString::fromUtf8("2");
    EXPECT_EQ(makeTextAnimation(*element, 4, 100.0f, a, b), nullptr);
    EXPECT_EQ(makeTextAnimation(*element, -1, 100.0f, a, b), nullptr);

    const struct {
        renderer::canvas::PointF first, second;
        float travel;
    } cases[] = {
        {{0, 4}, {0, 6}, 4.0f},  // explicit gaps as given
        {{5, -3}, {0, 7}, 0.0f}, // a negative gap gives no travel
        {{0, 0}, {0, 0}, 10.0f}, // (0, 0) twice: the gaps around the text box
    };
    for (const auto& c : cases) {
        auto animation = makeTextAnimation(*element, 0, 100.0f, a, b, c.first, c.second);
        ASSERT_TRUE(step(*animation));
        // The new text starts a whole travel above its place (direction 1 rolls downwards).
        EXPECT_FLOAT_EQ(animation->lastFrame().newRect.top, 12.5f - c.travel) << c.travel;
    }

    // A text that fills the height has no room to roll: it only scales and fades.
    element->textLayout().setPosition(0, 0);
    element->textLayout().setSize(100, 40);
    auto still = makeTextAnimation(*element, 0, 100.0f, a, b);
    ASSERT_TRUE(step(*still));
    EXPECT_FLOAT_EQ(still->lastFrame().newRect.top, 5.0f);
    EXPECT_FLOAT_EQ(still->lastFrame().oldRect.top, 0.0f);
}

} // namespace
} // namespace F2

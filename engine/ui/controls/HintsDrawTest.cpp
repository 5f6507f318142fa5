#include "engine/text/UString.h"
#include "engine/ui/controls/testing/FormFixture.h"
#include "engine/ui/widgets/Hints.h"

#include <gtest/gtest.h>
#include <string>

namespace F2 {
namespace {

using renderer::canvastest::GlCanvasFixture;

// Text hints in the shipped frames and text layout, on the 400 x 400 device tree, near each edge.
class HintsDrawTest : public test::FormDeviceFixture {
protected:
    void SetUp() override {
        FormDeviceFixture::SetUp();
        if (IsSkipped())
            return;
        setHintRoot(root);
    }
    void TearDown() override {
        if (!IsSkipped()) {
            hideAllHints(true);
            setHintRoot(nullptr);
        }
        FormDeviceFixture::TearDown();
    }
};

TEST_F(HintsDrawTest, AHintBesideAButtonAtEachEdgeShowsItsFrameTextAndArrow) {
    const struct {
        const char* frame;
        int x, y, side;
        const char* arrow; // the arrow of the side the hint goes to
    } cases[] = {
        {"hint_frame", 180, 0, 2, "bottom"},       // at the top, asked above: below
        {"hint_frame", 180, 380, 7, "top"},        // at the bottom, asked below: above
        {"hint_frame_240", 0, 190, 4, "right"},    // at the left, asked left: right
        {"hint_frame_error", 360, 190, 0, "left"}, // at the right, asked right: left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " " + c.arrow);
        UIElement* anchor = buildAs<UIElement>("panel() x=" + std::to_string(c.x) +
                                               "; y=" + std::to_string(c.y) + "; w=40; h=20; {}");
        drawn();
        const HintId id = showTextHintForElement(UString::fromUtf8("Closes every position"), anchor, c.side,
                                                 5'000'000'000, c.frame, 0);
        UIElement* hint = shownHint(id);
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(hint->findChild("content"), nullptr) << "the frame template was built";
        UIElement* text = hint->findChild("text");
        ASSERT_NE(text, nullptr) << "the text layout was built";
        EXPECT_EQ(text->text(), "Closes every position");
        UIElement* arrow = hint->findChildByClass(c.arrow);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->parent(), hint);

        const renderer::api::PixelData frame = drawn();
        const auto box = hint->getGlobalRect(false);
        EXPECT_GE(box.left, 0.0f);
        EXPECT_GE(box.top, 0.0f);
        EXPECT_LE(box.right, 400.0f);
        EXPECT_LE(box.bottom, 400.0f);
        const auto anchorBox = anchor->getGlobalRect(false);
        EXPECT_FALSE(box.left < anchorBox.right && anchorBox.left < box.right && box.top < anchorBox.bottom &&
                     anchorBox.top < box.bottom)
            << "the hint leaves its anchor free";
        const auto at = [&](float x, float y) {
            return GlCanvasFixture::pixel(frame, static_cast<int>(x), static_cast<int>(y));
        };
        const auto corner = at(box.left + 3, box.top + 3);
        EXPECT_GT(corner[0] + corner[1] + corner[2], 40) << "the frame's background";
        const auto arrowBox = arrow->getGlobalRect(false);
        const auto tip = at((arrowBox.left + arrowBox.right) / 2, (arrowBox.top + arrowBox.bottom) / 2);
        EXPECT_GT(tip[0] + tip[1] + tip[2], 40) << "the arrow";
        hideHint(id, true);
        anchor->deleteLater();
    }
}

TEST_F(HintsDrawTest, AnErrorHintShowsItsTextInWhiteOverTheRedFrame) {
    UIElement* field = buildAs<UIElement>("panel() x=100; y=100; w=160; h=30; {}");
    drawn();
    const HintId id = showErrorHint(UString::fromUtf8("Required"), field, 7, 5'000'000'000, 0);
    UIElement* hint = shownHint(id);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->className().str(), "hint_frame_error");
    UIElement* text = hint->findChild("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->className().str(), "contentText");
    EXPECT_EQ(text->getColor(), (Color{255, 255, 255, 255}));
    const renderer::api::PixelData frame = drawn();
    const auto box = hint->getGlobalRect(false);
    const auto corner =
        GlCanvasFixture::pixel(frame, static_cast<int>(box.left + 3), static_cast<int>(box.top + 3));
    EXPECT_GT(corner[0], corner[2] + 60) << "red";
}

} // namespace
} // namespace F2

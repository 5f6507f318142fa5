#include "engine/ui/widgets/Hints.h"

#include "engine/text/UString.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace F2 {
namespace {

using renderer::canvas::PointF;
using renderer::canvas::RectF;

constexpr std::int64_t kSecond = 1'000'000'000;

class HintsTest : public test::ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        setHintRoot(root);
    }
    void TearDown() override {
        hideAllHints(true);
        UIElement::deletePending();
        setHintRoot(nullptr);
        ElementFixture::TearDown();
    }
    // A frame as the hint templates make it: the content part, 120 x 60 (so is the hint), and the hidden
    // arrows, 16 x 8 above and below, 8 x 16 at the sides.
    UIElement* frameWithArrows(bool fitting, bool marker) {
        auto* hint = new UIElement();
        hint->setWidthMode(SizeAuto);
        hint->setHeightMode(SizeAuto);
        root->appendChild(hint);
        content = new UIElement();
        content->setName("content");
        if (fitting) {
            content->setWidthMode(SizeAuto);
            content->setHeightMode(SizeAuto);
            auto* inner = new UIElement();
            inner->setWidthMode(SizeAuto);
            inner->setHeightMode(SizeAuto);
            if (marker)
                inner->setClass("__aspecthorizontal");
            add(inner, 0, 0, 120, 60);
            content->appendChild(inner);
        } else {
            content->setSize(120.0f, 60.0f);
        }
        hint->appendChild(content);
        auto* meta = new UIElement();
        meta->setClass("__meta");
        meta->hide();
        hint->appendChild(meta);
        const struct {
            const char* name;
            float w, h;
        } arrows[] = {{"top", 16, 8}, {"bottom", 16, 8}, {"left", 8, 16}, {"right", 8, 16}};
        for (const auto& a : arrows) {
            UIElement* arrow = add(meta, 0, 0, a.w, a.h);
            arrow->setClass(a.name);
            arrow->hide();
        }
        return hint;
    }
    UIElement* content = nullptr;
};

// Offsets of the arrows: 3.5 above and below, 3 at the left, 6 at the right. The anchor is a 40 x 20 button
// and the point its centre, so the hint keeps clear of the whole button.
TEST_F(HintsTest, TheSideAndTheArrowNearEveryEdgeOfTheScreen) {
    const RectF screen{0, 0, 800, 600};
    const struct Case {
        const char* what;
        bool fitting;
        bool marker;
        int side;
        RectF anchor;
        int chosen;
        PointF position;
        const char* arrow;
        PointF arrowAt;
    } cases[] = {
        {"room everywhere: the side asked",
         false,
         false,
         0,
         {380, 290, 420, 310},
         0,
         {426, 270},
         "right",
         {-6, 22}},
        {"right edge: left", false, false, 0, {760, 290, 800, 310}, 4, {637, 270}, "left", {120, 22}},
        {"left edge: right", false, false, 4, {0, 290, 40, 310}, 0, {46, 270}, "right", {-6, 22}},
        {"top edge: below", false, false, 2, {380, 0, 420, 20}, 7, {340, 23.5f}, "bottom", {56, -3.5f}},
        {"bottom edge: above", false, false, 7, {380, 580, 420, 600}, 2, {340, 516.5f}, "top", {56, 60}},
        // Kept inside the screen, the arrow moving back by as much to point at the same place.
        {"top left corner: right, moved down", false, false, 4, {0, 0, 40, 20}, 0, {46, 0}, "right", {-6, 2}},
        {"right edge above: moved left",
         false,
         false,
         2,
         {760, 290, 800, 310},
         2,
         {680, 226.5f},
         "top",
         {96, 60}},
        {"bottom right corner: left, moved up",
         false,
         false,
         0,
         {760, 580, 800, 600},
         4,
         {637, 540},
         "left",
         {120, 22 + 20}},
        // Content sized by what it holds: with the aspect marker the widest side that fits wins; without it
        // the side asked stays, even where it has no room, and the hint is pushed into the screen.
        {"top edge, marker: below", true, true, 2, {380, 0, 420, 20}, 7, {340, 23.5f}, "bottom", {56, -3.5f}},
        {"top edge, no marker: above",
         true,
         false,
         2,
         {380, 0, 420, 20},
         2,
         {340, 0},
         "top",
         {56, 60 - 63.5f}},
        {"room everywhere, marker: the side asked",
         true,
         true,
         7,
         {380, 290, 420, 310},
         7,
         {340, 313.5f},
         "bottom",
         {56, -3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIElement* hint = frameWithArrows(c.fitting, c.marker);
        const PointF point{(c.anchor.left + c.anchor.right) / 2, (c.anchor.top + c.anchor.bottom) / 2};
        const UIHint::Placement placement = UIHint::calculate(hint, content, c.side, screen, c.anchor, point);
        EXPECT_EQ(placement.side, c.chosen);
        EXPECT_FLOAT_EQ(hint->x(), c.position.x);
        EXPECT_FLOAT_EQ(hint->y(), c.position.y);
        UIElement* arrow = hint->findChildByClass(c.arrow);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->parent(), hint) << "taken out of __meta";
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_FLOAT_EQ(arrow->x(), c.arrowAt.x);
        EXPECT_FLOAT_EQ(arrow->y(), c.arrowAt.y);
        EXPECT_EQ(hint->findChildByClass("__meta")->childCount(), 3u) << "the other arrows stay hidden";
        hint->deleteLater();
    }
}

TEST_F(HintsTest, ThePointInsideTheAnchorKeepsTheHintOffIt) {
    // A point at the left of a wide anchor: the hint below starts under the anchor's bottom edge.
    UIElement* hint = frameWithArrows(false, false);
    const RectF anchor{100, 100, 300, 140};
    UIHint::calculate(hint, content, 7, {0, 0, 800, 600}, anchor, {120, 110});
    EXPECT_FLOAT_EQ(hint->y(), 140 + 3.5f);
    EXPECT_FLOAT_EQ(hint->x(), 120 - 60);
    // A point outside it: the hint is placed from the point alone.
    UIElement* other = frameWithArrows(false, false);
    UIHint::calculate(other, content, 7, {0, 0, 800, 600}, anchor, {120, 200});
    EXPECT_FLOAT_EQ(other->y(), 200 + 3.5f);
}

TEST_F(HintsTest, HintsGetRisingIdsFadeInStayAndFadeOut) {
    UIElement* button = add(root, 380, 290, 40, 20, "button");
    drawFrame();
    const HintId first = showTextHintForElement(UString::fromUtf8("one"), button, 0, 2 * kSecond, "", 100);
    const HintId second = showTextHintForElement(UString::fromUtf8("two"), button, 2, 2 * kSecond, "", 100);
    const HintId third = showTextHintForElement(UString::fromUtf8("three"), button, 7, 1 * kSecond, "", 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    UIElement* hint = shownHint(first);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->parent()->parent(), root) << "in the hint layer";
    EXPECT_TRUE(hint->parent()->hasStyleClass("pHints"));
    EXPECT_EQ(hint->findChild("text")->text(), "one");
    EXPECT_FLOAT_EQ(hint->opacity(), 0.0f);
    EXPECT_FLOAT_EQ(shownHint(third)->opacity(), 1.0f) << "no fade";

    frame(50);
    frame(50);
    EXPECT_FLOAT_EQ(hint->opacity(), 1.0f);
    bool closed = false;
    setHintClosedCallback(second, [&] { closed = true; });
    hideHint(second, false);
    EXPECT_NE(shownHint(second), nullptr) << "fading out";
    frame(50);
    EXPECT_GT(shownHint(second)->opacity(), 0.0f);
    frame(60);
    frame(16);
    EXPECT_EQ(shownHint(second), nullptr);
    EXPECT_TRUE(closed);
    EXPECT_NE(shownHint(first), nullptr) << "the others stay";

    for (int t = 0; t < 1000; t += 16)
        frame(16);
    EXPECT_EQ(shownHint(third), nullptr) << "a hint without a fade goes at once when its lifetime ends";
    EXPECT_NE(shownHint(first), nullptr);
    for (int t = 0; t < 1300; t += 16)
        frame(16);
    EXPECT_EQ(shownHint(first), nullptr) << "faded out after its lifetime";
    hideHint(first, true);
    hideHint(12345, true);
}

TEST_F(HintsTest, HidingAllWithDestroyDeletesEveryHintAtOnce) {
    UIElement* button = add(root, 10, 10, 40, 20, "button");
    drawFrame();
    std::vector<HintId> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(showTextHintForElement(UString::fromUtf8("x"), button, 0, 5 * kSecond, "", -1));
    frame(300);
    hideAllHints(true);
    for (const HintId id : ids)
        EXPECT_EQ(shownHint(id), nullptr);
    frame(16);
    EXPECT_EQ(root->findByStyleClass("pHints")->childCount(), 0u);
}

TEST_F(HintsTest, InfiniteBoundsAreTheRootsAndAHintElementContentIsHandedOver) {
    drawFrame();
    auto* content = new UIElement();
    content->setSize(50, 20);
    const float inf = std::numeric_limits<float>::infinity();
    const HintId id =
        showHint(content, {790, 300}, 0, kSecond, {0, 0, inf, inf}, {780, 290, 800, 310}, "", 0);
    UIElement* hint = shownHint(id);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isAncestorOf(content));
    EXPECT_LE(hint->x() + hint->width(), 800.0f) << "kept inside the root";
    EXPECT_LT(hint->x(), 780.0f) << "left of the anchor";
}

} // namespace
} // namespace F2

#include "engine/ui/layout/PopupPlacement.h"

#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace F2 {
namespace {

// Wraps like text: as wide as it may be up to its natural width, as high as its area then needs; a rigid one
// keeps its natural height.
class WrappingPopup : public UIElement {
public:
    WrappingPopup(float naturalWidth, float naturalHeight, bool wraps)
        : m_naturalWidth(naturalWidth)
        , m_naturalHeight(naturalHeight)
        , m_wraps(wraps) {
        setWidthMode(SizeText);
        setHeightMode(SizeText);
    }
    void measureTextWidth() override { setWidthImmediately(std::min(maxWidth(), m_naturalWidth)); }
    bool resetAutoSize() override {
        setHeightImmediately(m_wraps ? m_naturalWidth * m_naturalHeight / width() : m_naturalHeight);
        return false;
    }

private:
    float m_naturalWidth;
    float m_naturalHeight;
    bool m_wraps;
};

class PopupPlacementTest : public test::ElementFixture {
protected:
    // Places the popup around (x, y) with an anchor of 10 on every side in the 800 x 600 root.
    WrappingPopup* place(int side, float x, float y, float width = 200, float height = 100,
                         bool wraps = true) {
        auto* popup = new WrappingPopup(width, height, wraps);
        root->appendChild(popup);
        placePopupAroundPoint(popup, side, 0, 0, 800, 600, x - 10, y - 10, x + 10, y + 10, x, y);
        return popup;
    }
};

TEST_F(PopupPlacementTest, ThePopupTakesTheBestSideAndStaysInsideNearEveryEdge) {
    struct Case {
        const char* label;
        int side;
        float x, y;
        float left, top;
    };
    const Case cases[] = {
        {"above, centred on the point", PopupAbove, 400, 300, 300, 190},
        {"below", PopupBelow, 400, 300, 300, 310},
        {"right, centred vertically", PopupRight, 400, 300, 410, 250},
        {"left", PopupLeft, 400, 300, 190, 250},
        {"top edge: above falls back to below", PopupAbove, 400, 40, 300, 50},
        {"bottom edge: below falls back to above", PopupBelow, 400, 570, 300, 460},
        {"right edge: below, moved left by its overflow", PopupBelow, 750, 300, 600, 310},
        {"left edge: below, moved right by what sticks out", PopupBelow, 40, 300, 0, 310},
        {"left edge: left falls back to right", PopupLeft, 30, 300, 40, 250},
        {"top left corner: right, moved down", PopupRight, 30, 30, 40, 0},
        {"right edge: right falls back to left", PopupRight, 775, 580, 565, 500},
    };
    for (const Case& c : cases) {
        UIElement* popup = place(c.side, c.x, c.y);
        EXPECT_FLOAT_EQ(popup->x(), c.left) << c.label;
        EXPECT_FLOAT_EQ(popup->y(), c.top) << c.label;
        EXPECT_FLOAT_EQ(popup->width(), 200) << c.label;
        EXPECT_FLOAT_EQ(popup->height(), 100) << c.label;
    }
}

TEST_F(PopupPlacementTest, TheWinningSideKeepsItsLimits) {
    UIElement* popup = place(PopupAbove, 400, 300);
    EXPECT_FLOAT_EQ(popup->maxWidth(), 800.0f) << "applied again from the table: the container's width";
    EXPECT_FLOAT_EQ(popup->maxHeight(), 290.0f);

    // The narrow strip right of the point squeezes the text to 90 wide; on the left it is not squeezed.
    UIElement* squeezed = place(PopupRight, 700, 300, 300, 100);
    EXPECT_FLOAT_EQ(squeezed->width(), 300.0f);
    EXPECT_FLOAT_EQ(squeezed->maxWidth(), 690.0f);
    EXPECT_FLOAT_EQ(squeezed->x(), 390.0f) << "left";
    EXPECT_FLOAT_EQ(squeezed->y(), 250.0f);
}

TEST_F(PopupPlacementTest, WithoutAFittingSideThePreferredOneIsUsedAndAlignedLeft) {
    UIElement* popup = place(PopupBelow, 400, 300, 1000, 700, false);
    EXPECT_FLOAT_EQ(popup->maxWidth(), 800.0f);
    EXPECT_FLOAT_EQ(popup->maxHeight(), 290.0f);
    EXPECT_FLOAT_EQ(popup->width(), 800.0f);
    EXPECT_FLOAT_EQ(popup->x(), 0.0f);
    EXPECT_FLOAT_EQ(popup->y(), 310.0f);
}

} // namespace
} // namespace F2

#include "engine/ui/element/testing/RedrawFixture.h"
#include "engine/ui/layout/DockPanel.h"
#include "engine/ui/layout/MouseEventsElementHandler.h"
#include "engine/ui/layout/StackPanel.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace F2 {
namespace {

using test::DrawingChange;

class PanelsRedrawTest : public test::RedrawFixture {
protected:
    // A filled element of the colour.
    static UIElement* block(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto* element = new UIElement();
        element->setBackgroundImage("white");
        element->setColor(r, g, b, 255);
        return element;
    }
    // A 320 x 240 dock panel at the origin, borders of 3, with two filled parts.
    DockPanel* dock() {
        auto* panel = new DockPanel();
        panel->setSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
        panel->setBorderWidth(3.0f);
        panel->setBorderColor(Color{255, 0, 0, 255});
        panel->setDragAreaColor(Color{255, 255, 255, 200});
        root->appendChild(panel);
        panel->appendChild(block(0, 0, 255));
        panel->appendChild(block(0, 255, 0));
        panel->setSchemeName("default_2_2");
        return panel;
    }
};

TEST_F(PanelsRedrawTest, AnUnchangedPanelIsNotDrawnAgainAndEachChangeOfItIsDrawnOnce) {
    auto* stack = new StackPanel();
    stack->setAnimationSettings(false, 300, 150);
    stack->setOrientation(StackPanel::Horizontal);
    stack->setSize(300.0f, 100.0f);
    root->appendChild(stack);
    auto* left = new StackPanel(block(0, 0, 255));
    auto* right = new StackPanel(block(0, 255, 0));
    stack->addPanel(left);
    stack->addPanel(right);
    const std::vector<DrawingChange> stackChanges = {
        {"separator colour",
         [stack] {
             stack->setBorderColor(Color{255, 0, 0, 255});
         }},
        {"stretch", [left] { left->setStretchFactor(2.0f); }},
        {"collapsed", [right] { right->setExpanded(false); }},
    };
    {
        SCOPED_TRACE("stack panel");
        expectEachChangeDrawn(stackChanges);
    }
    stack->deleteLater();

    DockPanel* panel = dock();
    const std::vector<DrawingChange> dockChanges = {
        {"border colour",
         [panel] {
             panel->setBorderColor(Color{255, 255, 0, 255});
         }},
        // Both wait for the next arrangement.
        {"border width",
         [panel] {
             panel->setBorderWidth(6.0f);
             panel->refreshLayout();
         }},
        {"scheme",
         [panel] {
             panel->setSchemeName("default_4_1");
             panel->refreshLayout();
         }},
    };
    {
        SCOPED_TRACE("dock panel");
        expectEachChangeDrawn(dockChanges);
    }
    panel->deleteLater();

    auto* handler = new MouseEventsElementHandler();
    handler->setSize(100.0f, 100.0f);
    handler->setBackgroundImage("white");
    root->appendChild(handler);
    const std::vector<DrawingChange> handlerChanges = {
        {"colour", [handler] { handler->setColor(255, 0, 0, 255); }},
    };
    SCOPED_TRACE("mouse events handler");
    expectEachChangeDrawn(handlerChanges);
}

TEST_F(PanelsRedrawTest, ADragHighlightIsDrawnInEveryFrameOfItsFadeAndThenNoMore) {
    DockPanel* panel = dock();
    panel->setAnimations(true, 0, 150);
    ASSERT_TRUE(settles());
    // Lifted by its handle and moved onto its own slot: the highlight fades in over 150 ms.
    ASSERT_TRUE(panel->onDragStart(100.0f, 5.0f));
    panel->onDragMove(110.0f, 5.0f);
    panel->onDragMove(120.0f, 100.0f);
    ASSERT_FALSE(panel->highlight().isEmpty());
    EXPECT_EQ(drawnOf(9), 9) << "150 ms of fading";
    EXPECT_TRUE(settles());
    // Over the other part: one highlight fades out while the other fades in.
    panel->onDragMove(250.0f, 100.0f);
    EXPECT_EQ(drawnOf(9), 9);
    EXPECT_TRUE(settles());
    panel->onDragEnd(250.0f, 100.0f);
    EXPECT_TRUE(frame());
    EXPECT_TRUE(settles(30));
}

} // namespace
} // namespace F2

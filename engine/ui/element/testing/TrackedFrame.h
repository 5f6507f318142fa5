#pragma once

#include "engine/ui/element/RedrawTracker.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <cstdint>
#include <functional>

namespace F2::test {

// One frame of an element tree in the program's order: the clock moves on, due tasks and deletions run,
// whether to draw is decided, the tree is updated, and `draw` runs when the tracker decided so (it draws the
// tree and ends the tracker's drawing). Whether the frame was drawn.
inline bool trackedFrame(TestUIEnvironment& env, RedrawTracker& tracker, UIElement* root,
                         const std::function<void()>& draw, std::int64_t ms = 16) {
    env.advance(ms);
    env.runDueTasks();
    UIElement::deletePending();
    const bool drawn = tracker.needsRedraw();
    if (drawn)
        tracker.beginDraw();
    UIElement::updateTree(root);
    if (drawn)
        draw();
    return drawn;
}

} // namespace F2::test

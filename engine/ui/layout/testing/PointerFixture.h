#pragma once

#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/testing/PointerInput.h"

namespace F2::test {

// An element fixture whose pointer goes through the input state and the router into the root's tree, as the
// window's events do: hover, press, drag and release. The root stands as the current view's tree, the pass in
// which pressed elements get their drag lists called.
class PointerFixture : public ElementFixture {
protected:
    void SetUp() override {
        ElementFixture::SetUp();
        router.setOverlayRoot(root);
        InputState::instance().setPointerDispatcher(
            [this](float x, float y, int kind, int index) { router.route(x, y, kind, index); });
    }
    void TearDown() override {
        InputState::instance().setPointerDispatcher(nullptr);
        ElementFixture::TearDown();
    }
    void hover(float x, float y) { pointerHover(x, y); }
    void press(float x, float y) { pointerPress(x, y); }
    // A move with the button held: the first one after a press starts a drag.
    void dragTo(float x, float y) { pointerDrag(x, y); }
    void release(float x, float y) { pointerRelease(x, y); }

    PointerRouter router;
};

} // namespace F2::test

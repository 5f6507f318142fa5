#pragma once

#include "engine/ui/widgets/InputState.h"

namespace F2::test {

// The primary pointer through the input state, as the window's events arrive, each processed at once:
// a move without a button, a press, a move with the button held (the first after a press starts a drag),
// a release.
inline void pointerHover(float x, float y) {
    InputState::instance().pushPointer(x, y, 0, true);
    InputState::instance().processEvents();
}

inline void pointerPress(float x, float y) {
    InputState& input = InputState::instance();
    input.pushPointer(x, y, 0, false);
    input.pushButton(InputState::ButtonLeft, true);
    input.processEvents();
}

inline void pointerDrag(float x, float y) {
    pointerHover(x, y);
}

inline void pointerRelease(float x, float y) {
    InputState& input = InputState::instance();
    input.pushPointer(x, y, 0, false);
    input.pushButton(InputState::ButtonLeft, false);
    input.processEvents();
}

} // namespace F2::test

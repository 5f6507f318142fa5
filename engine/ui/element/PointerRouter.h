#pragma once

#include "engine/ui/element/ElementRef.h"

namespace F2 {

class UIElement;

// The application's pointer dispatch into its element trees: each event goes to the main tree and, when that
// did not consume it, to the overlay tree of the current view; pressed elements hear about moves and the
// release outside them; after a frame's events the elements the pointer left lose their hover and the newly
// entered ones get their pointer-enter handlers. Main thread only.
class PointerRouter {
public:
    void setMainRoot(UIElement* root);
    void setOverlayRoot(UIElement* root);
    UIElement* mainRoot() const { return m_main.get(); }
    UIElement* overlayRoot() const { return m_overlay.get(); }

    // x, y in logical units; kind 0 press, 1 release, 2 move with a button held, 4 move, 5 wheel.
    bool route(float x, float y, int kind, int button);
    // Hover bookkeeping once the frame's events were routed.
    void endFrame();

private:
    ElementRef m_main;
    ElementRef m_overlay;
    bool m_moved = false;
};

} // namespace F2

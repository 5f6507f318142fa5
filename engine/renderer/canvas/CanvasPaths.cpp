#include "engine/renderer/canvas/Canvas.h"

namespace F2::renderer {

void Canvas::commitPath() {
    // Contours arrive with the path commands; without a path there is nothing to finish.
}

} // namespace F2::renderer

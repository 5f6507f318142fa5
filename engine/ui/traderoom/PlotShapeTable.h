#pragma once

#include <cstddef>

namespace F2 {

namespace renderer {
class Canvas;
}

// Draws one plot shape into the box (x, y, width, height) with the canvas's current pen and brush; `size`
// is the shape's extent, centred in the box.
using PlotShapeDrawer = void (*)(renderer::Canvas& canvas, float x, float y, float width, float height,
                                 float size);

inline constexpr std::size_t kPlotShapeCount = 12;

// The drawer of a plot shape kind (0 to 11), null for other kinds. The chart's indicator renderers bring
// their own drawings later; until then each kind is a plain geometric figure: circle, square, diamond,
// triangle up, triangle down, cross, x-cross, arrow up, arrow down, flag, label (rounded box) and bar.
PlotShapeDrawer plotShapeDrawer(int kind);

} // namespace F2

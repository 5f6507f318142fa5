#include "engine/ui/widgets/BoxShadowGradient.h"

#include "engine/renderer/canvas/PaintState.h"
#include "engine/renderer/canvas/StrokeGeometry.h"

#include <algorithm>
#include <cmath>

namespace F2 {

std::uint32_t BoxShadowGradient::shade(std::uint32_t color, float f, float side, bool inset) {
    float k = (!inset && side > 0.0f) || (inset && side < 0.0f) ? f : 0.0f;
    k = std::clamp(k, 0.0f, 1.0f);
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(color >> 24) * k + 0.5f);
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

std::uint32_t BoxShadowGradient::color(const renderer::canvas::PaintState& state, float opacity, float,
                                       const renderer::canvas::StrokeVertex& vertex, float, float) {
    // The stroker gives the two edges of the stroke only; the fraction across is 1 at either edge and the
    // side is the sign of `along`, so the alpha runs from full to none across the stroke.
    const std::uint32_t pen = state.pen.color;
    const auto alpha =
        static_cast<std::uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * static_cast<float>(pen >> 24) + 0.5f);
    return shade((pen & 0x00FFFFFFu) | (alpha << 24), 1.0f, vertex.along, m_inset);
}

} // namespace F2

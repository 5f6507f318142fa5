#pragma once

#include "engine/renderer/canvas/ColorSources.h"

namespace F2 {

// Colours the stroke around a shadow's core: the pen colour at full alpha on the stroke's inner edge (the
// outer edge for an inset shadow) fading to nothing on the other edge.
class BoxShadowGradient final : public renderer::canvas::IPenColorSource {
public:
    explicit BoxShadowGradient(bool inset)
        : m_inset(inset) {}

    // The pen colour with its alpha scaled by k: f on the kept side of the stroke, 0 on the other.
    static std::uint32_t shade(std::uint32_t color, float f, float side, bool inset);

    std::uint32_t color(const renderer::canvas::PaintState& state, float opacity, float t,
                        const renderer::canvas::StrokeVertex& vertex, float along, float length) override;

private:
    bool m_inset;
};

} // namespace F2

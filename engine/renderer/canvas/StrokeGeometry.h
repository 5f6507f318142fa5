#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"

#include <cstdint>

namespace F2::renderer::canvas {

// One vertex of a stroke: the sign of `along` tells the edge of the stroke it lies on, its magnitude is
// 1 plus the running length along the path; `across` is the full local width, smoothing margin included.
struct StrokeVertex {
    float x;
    float y;
    float along;
    float across;
};

struct StrokeGeometry {
    explicit StrokeGeometry(Arena& arena)
        : vertices(ArenaAllocator<StrokeVertex>(arena))
        , indices(ArenaAllocator<std::uint16_t>(arena)) {}

    ArenaVector<StrokeVertex> vertices;
    ArenaVector<std::uint16_t> indices;
    float paddedWidth = 0.0f;
    bool strip = true; // the indices form one triangle strip (else a triangle list)
};

} // namespace F2::renderer::canvas

#include "engine/renderer/api/PipelineDescriptions.h"

#include <cmath>

namespace F2::renderer::api {

namespace {
constexpr float kLodTolerance = 1.1920929e-7f;

bool closeEnough(float a, float b) {
    return a == b || std::fabs(a - b) < kLodTolerance;
}
} // namespace

bool SamplerDescription::operator==(const SamplerDescription& other) const {
    return min_filter == other.min_filter && mag_filter == other.mag_filter && wrap == other.wrap &&
           closeEnough(lod_bias, other.lod_bias) && closeEnough(min_lod, other.min_lod) &&
           closeEnough(max_lod, other.max_lod) && anisotropy == other.anisotropy;
}

void DrawStatistics::countDraw(PrimitiveTopology topology, std::uint32_t count) {
    ++drawCalls;
    verticesDrawn += count;
    if (topology == PrimitiveTopology::triangles)
        trianglesDrawn += count / 3;
    else if (topology == PrimitiveTopology::triangle_strip && count >= 2)
        trianglesDrawn += count - 2;
}

} // namespace F2::renderer::api

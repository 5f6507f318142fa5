#pragma once

#include "engine/renderer/canvas/CommandSupport.h"

namespace F2::renderer::canvas {

struct Layer;

// The filter one blur step is built from: tap offsets in texels (x = 0 for the centre tap), the centre
// weight and the weights of the tap pairs, a spare slot, and the number of texture reads.
struct GaussFilter {
    float stepSize[4] = {0.0f, 1.4306706f, 3.3426874f, 0.0f};
    float weight[4] = {0.181231f, 0.290043f, 0.119342f, 0.0f};
    float third[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t lookups = 5;
};

} // namespace F2::renderer::canvas

namespace F2::renderer::canvas::commands {

// One pass of the separable Gaussian blur, reading a layer into the current target. Never batched.
template <class Vertex>
class DrawGaussStepCommand final : public InlineQuadCommand<DrawGaussStepCommand<Vertex>, Vertex> {
public:
    DrawGaussStepCommand(Canvas& canvas, std::uint8_t effectIndex, const Layer& source,
                         const GaussFilter& filter, const RectF& rect, bool uvLeftBottom);

    void execute(BatchRenderer& renderer) override;

    float parameters[12] = {}; // stepSize, weight, the third slot
    std::int32_t lookups = 0;
    // The source region in the source target (0..1): the taps stay inside it.
    float renderTargetBounds[4] = {};
};

extern template class DrawGaussStepCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands

#pragma once

#include "engine/renderer/canvas/CommandSupport.h"
#include "engine/renderer/canvas/Matrix4.h"

namespace F2::renderer::canvas::commands {

// A layer's render target drawn through a 4 x 4 matrix in perspective. Not clipped on the CPU: the scissor
// and the uvclip pass keep it inside the clip and the layer's region.
template <class Vertex> class Draw3DQuad final : public InlineQuadCommand<Draw3DQuad<Vertex>, Vertex> {
public:
    Draw3DQuad(Canvas& canvas, const Matrix4& matrix, std::uint8_t effectIndex, api::IImage* texture,
               const RectF& rect, const std::uint16_t (&coordinates)[4]);
};

extern template class Draw3DQuad<V4T1L>;

} // namespace F2::renderer::canvas::commands

#pragma once

#include "engine/renderer/canvas/CommandSupport.h"

namespace F2::renderer::canvas::commands {

// A rectangle in the brush's colours, without texture.
template <class Vertex>
class DrawQuadWithoutTextureCommand final
    : public InlineQuadCommand<DrawQuadWithoutTextureCommand<Vertex>, Vertex> {
public:
    DrawQuadWithoutTextureCommand(Canvas& canvas, const RectF& rect);
};

extern template class DrawQuadWithoutTextureCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands

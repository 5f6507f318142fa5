#pragma once

#include "engine/renderer/canvas/CommandSupport.h"

namespace F2::renderer::api {
class ITexture2D;
}

namespace F2::renderer::canvas::commands {

// A texture, or a finished layer's render target, drawn into a rectangle.
template <class Vertex>
class BlitTextureCommand final : public InlineQuadCommand<BlitTextureCommand<Vertex>, Vertex> {
public:
    // The layer's region with the given pass.
    BlitTextureCommand(Canvas& canvas, std::uint8_t blendIndex, const Layer& layer, const RectF& rect);
    // The texel rectangle (left, top, right, bottom) of a texture.
    BlitTextureCommand(Canvas& canvas, api::ITexture2D* texture, const RectF& rect, const TexCoords& texels);
};

extern template class BlitTextureCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands

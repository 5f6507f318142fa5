#pragma once

#include "engine/renderer/canvas/CommandSupport.h"

namespace F2::renderer::api {
class ITexture2D;
}

namespace F2::renderer::canvas::commands {

// A video frame held as three single-channel planes, fitted into a rectangle like a scaled sprite; the
// effect converts it to RGB.
template <class Vertex>
class BlitYUVFrameCommand final : public InlineQuadCommand<BlitYUVFrameCommand<Vertex>, Vertex> {
public:
    BlitYUVFrameCommand(Canvas& canvas, api::ITexture2D* y, api::ITexture2D* u, api::ITexture2D* v,
                        const RectF& rect, int fitMode);

    void execute(BatchRenderer& renderer) override;

    api::IImage* texture2 = nullptr;
};

extern template class BlitYUVFrameCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands

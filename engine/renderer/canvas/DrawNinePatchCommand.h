#pragma once

#include "engine/renderer/canvas/CommandSupport.h"

namespace F2::renderer {
struct Sprite;
}

namespace F2::renderer::canvas::commands {

// A sprite stretched around fixed corners: nine patches, the corners at the margins' size (times the
// sprite's scale, at most half the rectangle's smaller side).
template <class Vertex>
class DrawNinePatchCommand final : public VectorQuadCommand<DrawNinePatchCommand<Vertex>, Vertex> {
public:
    DrawNinePatchCommand(Canvas& canvas, Arena& arena, const Sprite& sprite, const Sprite* second,
                         const RectF& rect, const std::int16_t (&margins)[4]);
};

extern template class DrawNinePatchCommand<V2T1C>;
extern template class DrawNinePatchCommand<V2T2C>;

} // namespace F2::renderer::canvas::commands

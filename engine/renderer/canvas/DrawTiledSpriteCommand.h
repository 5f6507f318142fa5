#pragma once

#include "engine/renderer/canvas/CommandSupport.h"

namespace F2::renderer {
struct Sprite;
}

namespace F2::renderer::canvas::commands {

// A sprite repeated over a rectangle: mode 4 across, 5 down, 6 both (the mode sets the vertex budget),
// with the sprite's padding between tiles and its stagger of alternate rows or columns.
template <class Vertex>
class DrawTiledSpriteCommand final : public VectorQuadCommand<DrawTiledSpriteCommand<Vertex>, Vertex> {
public:
    DrawTiledSpriteCommand(Canvas& canvas, Arena& arena, const Sprite& sprite, const Sprite* second,
                           const RectF& rect, int mode);

    // The most vertices one arena block holds; a larger budget is cut to it.
    static constexpr std::size_t kMaxVertices = (Arena::blockSize - 64) / sizeof(Vertex) / 4 * 4;
};

extern template class DrawTiledSpriteCommand<V2T1C>;
extern template class DrawTiledSpriteCommand<V2T2C>;

} // namespace F2::renderer::canvas::commands

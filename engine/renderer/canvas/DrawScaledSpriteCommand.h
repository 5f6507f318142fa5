#pragma once

#include "engine/renderer/canvas/CommandSupport.h"

namespace F2::renderer {
struct Sprite;
}

namespace F2::renderer::canvas::commands {

// A sprite scaled into a rectangle by a fit mode: 0 stretch, 1 centred at natural size, 2 cover from the
// top-left, 3 contain at the top-left. With a second sprite (V2T2C) that one masks the first.
template <class Vertex>
class DrawScaledSpriteCommand final : public InlineQuadCommand<DrawScaledSpriteCommand<Vertex>, Vertex> {
public:
    DrawScaledSpriteCommand(Canvas& canvas, const Sprite& sprite, const Sprite* second, const RectF& rect,
                            int mode);
};

// The destination and the coordinate fractions of a fit mode for a picture of w x h logical units.
struct FitResult {
    RectF rect;
    float fx0 = 0.0f, fy0 = 0.0f, fx1 = 1.0f, fy1 = 1.0f;
    bool valid = true;
};
FitResult fitPicture(const RectF& rect, float width, float height, int mode);

extern template class DrawScaledSpriteCommand<V2T1C>;
extern template class DrawScaledSpriteCommand<V2T2C>;

} // namespace F2::renderer::canvas::commands

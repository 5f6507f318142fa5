#include "engine/renderer/canvas/Draw3DQuad.h"

namespace F2::renderer::canvas::commands {

template <class Vertex>
Draw3DQuad<Vertex>::Draw3DQuad(Canvas& canvas, const Matrix4& matrix, std::uint8_t effectIndex,
                               api::IImage* texture, const RectF& rect,
                               const std::uint16_t (&coordinates)[4]) {
    this->takeTarget(canvas);
    const PixelRect clip = canvas.clipRect();
    if (clip.isEmpty()) {
        this->flags |= kCommandEmpty;
        return;
    }
    this->clip = CommandClip::from(clip);
    this->effectIndex = effectIndex;
    this->texture0 = texture;
    const PointF corners[4] = {
        {rect.left, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}, {rect.right, rect.top}};
    const auto s0 = static_cast<std::int16_t>(coordinates[0]);
    const auto t0 = static_cast<std::int16_t>(coordinates[1]);
    const auto s1 = static_cast<std::int16_t>(coordinates[2]);
    const auto t1 = static_cast<std::int16_t>(coordinates[3]);
    for (int i = 0; i < 4; ++i) {
        const Vec4 p = transformVec4(matrix, {corners[i].x, corners[i].y, 0.0f, 1.0f});
        Vertex& v = this->vertices[i];
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        v.w = p.w;
        v.limits[0] = s0;
        v.limits[1] = t0;
        v.limits[2] = s1;
        v.limits[3] = t1;
        v.s = i < 2 ? s0 : s1;
        v.t = (i == 0 || i == 3) ? t0 : t1;
    }
}

template class Draw3DQuad<V4T1L>;

} // namespace F2::renderer::canvas::commands

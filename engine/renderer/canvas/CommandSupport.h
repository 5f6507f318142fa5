#pragma once

// What the command templates share: re-targeting copied vertices and the finishing of a copy.

#include "engine/renderer/canvas/Arena.h"
#include "engine/renderer/canvas/ArenaAllocator.h"
#include "engine/renderer/canvas/BatchRenderer.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CanvasCommand.h"
#include "engine/renderer/canvas/PixelRect.h"
#include "engine/renderer/canvas/TexturedQuad.h"
#include "engine/renderer/canvas/VertexFormat.h"
#include "engine/renderer/images/Sprite.h"

#include <type_traits>

namespace F2::renderer::canvas {

// Moves positions recorded for one target into the canvas's current one: the source rectangle `rect`
// (source pixels) lands at the destination origin, scaled by the ratio of the two scales.
struct Retarget {
    float ratio = 1.0f; // source scale / current scale
    float sourceWidth = 0.0f;
    float sourceHeight = 0.0f;
    float left = 0.0f;
    float top = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    PointF pixel(PointF sourcePixel) const {
        return {(sourcePixel.x - left) / ratio + originX, (sourcePixel.y - top) / ratio + originY};
    }
    void apply(float& x, float& y) const {
        const PointF p = pixel({(x + 1.0f) * sourceWidth * 0.5f, (1.0f - y) * sourceHeight * 0.5f});
        x = (p.x + p.x) / width - 1.0f;
        y = 1.0f - (p.y + p.y) / height;
    }
};

Retarget makeRetarget(const Canvas& canvas, const CanvasCommand& source, const RectF& rect);
// The target fields, links, bounds and clip of a copy made with `retarget`.
void finishCopy(const Canvas& canvas, CanvasCommand& copy, const CanvasCommand& source, const RectF& rect,
                const Retarget& retarget);

// The destination rectangle's two corners through the current transform and into target pixels; the result
// stays axis-aligned whatever the transform holds.
RectF mapRect(const Canvas& canvas, const RectF& rect);
// The same with the corners put in order (left <= right, top <= bottom).
RectF mapRectOrdered(const Canvas& canvas, const RectF& rect);
// True when an ordered rectangle lies wholly outside the current clip.
bool outsideClip(const Canvas& canvas, const RectF& ordered);

// Binds a sprite (and a masking second one) to a sprite command: textures, usage bits, and the pending bytes
// of a sprite still without texture (its coordinates are texels until one is bound).
template <class Command> void bindSprites(Command& command, const Sprite& sprite, const Sprite* second) {
    command.texture0 = sprite.texture;
    command.flags |= textureUsageBits(sprite.flags, false);
    command.pending0 = sprite.texture == nullptr;
    if (second) {
        command.texture1 = second->texture;
        command.flags |= textureUsageBits(second->flags, true);
        command.pending1 = second->texture == nullptr;
    }
}

// The last steps of the quad pipeline: clips the quad to the current clip, then either marks the command
// empty or writes the four vertices (colours over `reference`) and sets the bounds.
template <class Vertex>
void finishQuad(const Canvas& canvas, CanvasCommand& command, TexturedQuad& quad, Vertex* out,
                const RectF& reference);

template <class Vertex> void retargetVertices(Vertex* vertices, std::size_t count, const Retarget& retarget) {
    for (std::size_t i = 0; i < count; ++i) {
        retarget.apply(vertices[i].x, vertices[i].y);
        if constexpr (requires { vertices[i].w; }) {
            vertices[i].z = 0.0f;
            vertices[i].w = 1.0f;
        }
    }
}

// Applies a pending coordinate conversion once a texture is bound at that unit.
template <class Vertex>
void convertPending(Vertex* vertices, std::size_t count, const CanvasCommand& command, std::uint8_t& pending0,
                    std::uint8_t& pending1) {
    if (pending0 && command.texture0) {
        if constexpr (std::is_same_v<Vertex, V2T1C>)
            convertPendingCoordinates(vertices, count, command.texture0);
        else if constexpr (std::is_same_v<Vertex, V2T2C>)
            convertPendingCoordinates(vertices, count, command.texture0, 0);
        pending0 = 0;
    }
    if constexpr (std::is_same_v<Vertex, V2T2C>) {
        if (pending1 && command.texture1) {
            convertPendingCoordinates(vertices, count, command.texture1, 1);
            pending1 = 0;
        }
    }
}

// A command with four inline vertices.
template <class Derived, class Vertex> class InlineQuadCommand : public CanvasCommand {
public:
    void execute(BatchRenderer& renderer) override {
        convertPending(vertices, 4, *this, pending0, pending1);
        renderer.drawVertices(*this, vertices, sizeof(vertices));
    }
    CanvasCommand* clone(Canvas& canvas, Arena& arena, const RectF& rect) const override {
        auto* copy = arena.make<Derived>(static_cast<const Derived&>(*this));
        if (!copy)
            return nullptr;
        const Retarget retarget = makeRetarget(canvas, *this, rect);
        retargetVertices(copy->vertices, 4, retarget);
        finishCopy(canvas, *copy, *this, rect, retarget);
        return copy;
    }

    Vertex vertices[4] = {};
    std::uint8_t pending0 = 0;
    std::uint8_t pending1 = 0;

protected:
    InlineQuadCommand() { vertexFormat = static_cast<std::uint8_t>(VertexFormatOf<Vertex>::value); }
};

// A command with an arena vector of whole quads.
template <class Derived, class Vertex> class VectorQuadCommand : public CanvasCommand {
public:
    void execute(BatchRenderer& renderer) override {
        convertPending(vertices.data(), vertices.size(), *this, pending0, pending1);
        renderer.drawVertices(*this, vertices.data(),
                              static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex)));
    }
    CanvasCommand* clone(Canvas& canvas, Arena& arena, const RectF& rect) const override {
        auto* copy = arena.make<Derived>(static_cast<const Derived&>(*this));
        if (!copy)
            return nullptr;
        copy->vertices = ArenaVector<Vertex>(vertices.begin(), vertices.end(), ArenaAllocator<Vertex>(arena));
        const Retarget retarget = makeRetarget(canvas, *this, rect);
        retargetVertices(copy->vertices.data(), copy->vertices.size(), retarget);
        finishCopy(canvas, *copy, *this, rect, retarget);
        return copy;
    }

    ArenaVector<Vertex> vertices;
    std::uint8_t pending0 = 0;
    std::uint8_t pending1 = 0;

protected:
    explicit VectorQuadCommand(Arena& arena)
        : vertices(ArenaAllocator<Vertex>(arena)) {
        vertexFormat = static_cast<std::uint8_t>(VertexFormatOf<Vertex>::value);
    }
};

} // namespace F2::renderer::canvas

namespace F2::renderer::canvas {

template <class Vertex>
void finishQuad(const Canvas& canvas, CanvasCommand& command, TexturedQuad& quad, Vertex* out,
                const RectF& reference) {
    quad.clip(canvas.clipRectF());
    if (quad.rect.isEmpty()) {
        command.flags |= kCommandEmpty;
        return;
    }
    quad.emit(canvas, out, reference);
    command.bounds = roundOut(quad.rect);
}

} // namespace F2::renderer::canvas

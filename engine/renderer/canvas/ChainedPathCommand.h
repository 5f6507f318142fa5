#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"
#include "engine/renderer/canvas/CommandSupport.h"
#include "engine/renderer/canvas/CommandsList.h"

#include <cstdint>

namespace F2::renderer::canvas {

// What the fill and stroke pieces of a path share: indexed vertices in the arena, drawn head first and then
// chain piece by chain piece with the head's state, and copied piece by piece.
template <class Derived, class Vertex> class ChainedPathCommand : public ChainableCommand {
public:
    // What a piece's 16-bit indices reach; longer geometry is cut into several pieces.
    static constexpr std::uint32_t maxPieceVertices = 65536;

    void execute(BatchRenderer& renderer) override {
        for (ChainableCommand* piece = this; piece; piece = piece->chainFirst) {
            auto* p = static_cast<ChainedPathCommand*>(piece);
            renderer.drawIndexedTriangles(*this, p->vertices.data(),
                                          static_cast<std::uint32_t>(p->vertices.size() * sizeof(Vertex)),
                                          p->indices.data(), static_cast<std::uint32_t>(p->indices.size()));
        }
    }
    ChainableCommand* cloneOne(Canvas& canvas, Arena& arena, const RectF& rect) const override {
        auto* copy = arena.make<Derived>(static_cast<const Derived&>(*this));
        if (!copy)
            return nullptr;
        copy->indices =
            ArenaVector<std::uint16_t>(indices.begin(), indices.end(), ArenaAllocator<std::uint16_t>(arena));
        copy->vertices = ArenaVector<Vertex>(vertices.begin(), vertices.end(), ArenaAllocator<Vertex>(arena));
        copy->chainFirst = copy->chainLast = nullptr;
        const Retarget retarget = makeRetarget(canvas, *this, rect);
        retargetVertices(copy->vertices.data(), copy->vertices.size(), retarget);
        finishCopy(canvas, *copy, *this, rect, retarget);
        return copy;
    }

    ArenaVector<std::uint16_t> indices;
    ArenaVector<Vertex> vertices;

protected:
    explicit ChainedPathCommand(Arena& arena)
        : indices(ArenaAllocator<std::uint16_t>(arena))
        , vertices(ArenaAllocator<Vertex>(arena)) {
        vertexFormat = static_cast<std::uint8_t>(VertexFormatOf<Vertex>::value);
    }
};

} // namespace F2::renderer::canvas

#pragma once

#include "engine/renderer/canvas/CommandSupport.h"

namespace F2::renderer::canvas {
struct QuadStream;
}

namespace F2::renderer::canvas::commands {

// A whole stream of textured quads (the glyphs of a text run) as one command: every quad goes through the
// current transform and is clipped on the CPU.
template <class Vertex>
class DrawQuadsStreamCommand final : public VectorQuadCommand<DrawQuadsStreamCommand<Vertex>, Vertex> {
public:
    DrawQuadsStreamCommand(Canvas& canvas, Arena& arena, const QuadStream& stream, api::IImage* texture0,
                           api::IImage* texture1 = nullptr);

    // The most quads one arena block holds; the rest of a longer stream is left out.
    static constexpr std::size_t kMaxQuads = (Arena::blockSize - 64) / (4 * sizeof(Vertex));
};

extern template class DrawQuadsStreamCommand<V2T1C>;

} // namespace F2::renderer::canvas::commands

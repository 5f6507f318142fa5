#pragma once

#include "engine/renderer/canvas/TexturedQuad.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace F2::renderer::canvas {

// A growable array of textured quads whose rectangles are in logical canvas units (the glyphs of a text
// run). Streams come from the canvas's pool and go back to it when their handle is let go.
struct QuadStream {
    std::vector<TexturedQuad> quads;
};

class QuadStreamPool;

// Empties the stream (keeping its capacity) and returns it to the pool's free list.
struct QuadStreamReleaser {
    std::shared_ptr<QuadStreamPool> pool;
    void operator()(QuadStream* stream) const;
};

using QuadStreamHandle = std::unique_ptr<QuadStream, QuadStreamReleaser>;

// Quad vectors reused across frames: acquire hands out the free vector that fits best.
class QuadStreamPool : public std::enable_shared_from_this<QuadStreamPool> {
public:
    // Room for at least n quads, n rounded up to a multiple of 64.
    QuadStreamHandle acquire(std::size_t n);
    void release(QuadStream* stream);

    std::size_t streamCount() const { return m_streams.size(); }
    std::size_t freeCount() const { return m_free.size(); }

private:
    std::deque<std::unique_ptr<QuadStream>> m_streams;
    std::vector<QuadStream*> m_free;
};

} // namespace F2::renderer::canvas

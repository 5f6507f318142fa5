#include "engine/renderer/canvas/QuadStream.h"

#include <utility>

namespace F2::renderer::canvas {

void QuadStreamReleaser::operator()(QuadStream* stream) const {
    if (pool && stream)
        pool->release(stream);
}

QuadStreamHandle QuadStreamPool::acquire(std::size_t n) {
    n = (n + 63) / 64 * 64;
    QuadStream* chosen = nullptr;
    if (m_free.empty()) {
        m_streams.push_back(std::make_unique<QuadStream>());
        chosen = m_streams.back().get();
        chosen->quads.reserve(n);
    } else {
        std::size_t best = m_free.size();
        for (std::size_t i = 0; i < m_free.size(); ++i) {
            const std::size_t capacity = m_free[i]->quads.capacity();
            if (capacity >= n && (best == m_free.size() || capacity < m_free[best]->quads.capacity()))
                best = i;
        }
        if (best == m_free.size()) {
            best = m_free.size() - 1;
            m_free[best]->quads.reserve(n);
        }
        chosen = m_free[best];
        std::swap(m_free[best], m_free.back());
        m_free.pop_back();
    }
    return QuadStreamHandle(chosen, QuadStreamReleaser{shared_from_this()});
}

void QuadStreamPool::release(QuadStream* stream) {
    stream->quads.clear();
    m_free.push_back(stream);
}

} // namespace F2::renderer::canvas

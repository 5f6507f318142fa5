#include "engine/renderer/canvas/IndexListSplitter.h"

#include <algorithm>

namespace F2::renderer::canvas {

namespace {

constexpr std::uint32_t kSmallestLimit = 4;
constexpr std::uint32_t kSixteenBits = 65536;

} // namespace

template <class Index>
bool IndexListSplitter<Index>::start(const Index* indices, std::uint32_t count, std::uint32_t vertexCount,
                                     bool strip, Limits limits) {
    m_source = indices;
    m_count = 0;
    m_position = 0;
    m_strip = strip;
    m_limits = {std::clamp(limits.vertices, kSmallestLimit, kSixteenBits),
                std::max(limits.indices, kSmallestLimit)};
    for (std::uint32_t i = 0; i < count; ++i)
        if (indices[i] >= vertexCount)
            return false;
    if (m_stamp.size() < vertexCount) {
        m_stamp.resize(vertexCount, 0);
        m_local.resize(vertexCount);
    }
    m_count = count;
    return true;
}

template <class Index> bool IndexListSplitter<Index>::next() {
    if (m_count - m_position < 3)
        return false;
    if (++m_run == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_run = 1;
    }
    m_vertices.clear();
    m_indices.clear();
    if (m_strip)
        nextStripRun();
    else
        nextListRun();
    return true;
}

template <class Index> void IndexListSplitter<Index>::take(std::uint32_t vertex) {
    if (!seen(vertex)) {
        m_stamp[vertex] = m_run;
        m_local[vertex] = static_cast<std::uint16_t>(m_vertices.size());
        m_vertices.push_back(vertex);
    }
    m_indices.push_back(m_local[vertex]);
}

template <class Index> void IndexListSplitter<Index>::nextStripRun() {
    std::uint32_t p = m_position;
    bool lastWasNew = false;
    while (p < m_count && m_indices.size() < m_limits.indices) {
        const std::uint32_t vertex = m_source[p];
        const bool fresh = !seen(vertex);
        if (fresh && m_vertices.size() == m_limits.vertices)
            break;
        take(vertex);
        lastWasNew = fresh;
        ++p;
    }
    if (p == m_count) {
        m_position = p;
        return;
    }
    if ((p - m_position) % 2 != 0) {
        m_indices.pop_back();
        if (lastWasNew) {
            m_stamp[m_vertices.back()] = 0;
            m_vertices.pop_back();
        }
        --p;
    }
    // The next run starts with the last two indices of this one: the strip's next triangle needs both.
    m_position = p - 2;
}

template <class Index> void IndexListSplitter<Index>::nextListRun() {
    std::uint32_t p = m_position;
    while (m_count - p >= 3 && m_indices.size() + 3 <= m_limits.indices) {
        const std::uint32_t a = m_source[p];
        const std::uint32_t b = m_source[p + 1];
        const std::uint32_t c = m_source[p + 2];
        const std::size_t fresh =
            std::size_t{!seen(a)} + (!seen(b) && b != a) + (!seen(c) && c != a && c != b);
        if (m_vertices.size() + fresh > m_limits.vertices)
            break;
        take(a);
        take(b);
        take(c);
        p += 3;
    }
    m_position = p;
}

template class IndexListSplitter<std::uint16_t>;
template class IndexListSplitter<std::uint32_t>;

} // namespace F2::renderer::canvas

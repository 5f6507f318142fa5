#pragma once

#include <cstdint>
#include <vector>

namespace F2::renderer::canvas {

// Cuts an indexed triangle list or strip into runs that each address at most `vertices` distinct vertices
// with at most `indices` indices. A run's vertices are numbered from 0 in the order the run first uses
// them, so that its indices fit 16 bits whatever the source's. A strip's runs overlap by two indices and
// start at even positions, so every triangle keeps its winding. Scratch storage is kept between lists.
template <class Index> class IndexListSplitter {
public:
    struct Limits {
        std::uint32_t vertices;
        std::uint32_t indices;
    };

    // Starts on a list (limits below 4 count as 4). False, with no runs, when an index reaches vertexCount.
    bool start(const Index* indices, std::uint32_t count, std::uint32_t vertexCount, bool strip,
               Limits limits);
    // Makes the next run current; false when every triangle has been in a run.
    bool next();

    // Per vertex of the current run: its number in the source.
    const std::vector<std::uint32_t>& vertices() const { return m_vertices; }
    const std::vector<std::uint16_t>& indices() const { return m_indices; }

private:
    bool seen(std::uint32_t vertex) const { return m_stamp[vertex] == m_run; }
    void take(std::uint32_t vertex);
    void nextStripRun();
    void nextListRun();

    const Index* m_source = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_position = 0;
    bool m_strip = false;
    Limits m_limits{};
    std::uint32_t m_run = 0;
    std::vector<std::uint32_t> m_stamp; // per source vertex: the last run that used it
    std::vector<std::uint16_t> m_local; // per source vertex: its number in that run
    std::vector<std::uint32_t> m_vertices;
    std::vector<std::uint16_t> m_indices;
};

extern template class IndexListSplitter<std::uint16_t>;
extern template class IndexListSplitter<std::uint32_t>;

} // namespace F2::renderer::canvas

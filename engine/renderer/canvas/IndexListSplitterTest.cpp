#include "engine/renderer/canvas/IndexListSplitter.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace F2::renderer::canvas {
namespace {

using Triangle = std::array<std::uint32_t, 3>;

// A triangle as it winds, starting at its smallest vertex; none for one with a repeated vertex.
bool wound(std::uint32_t a, std::uint32_t b, std::uint32_t c, Triangle& out) {
    if (a == b || b == c || a == c)
        return false;
    out = {a, b, c};
    std::rotate(out.begin(), std::min_element(out.begin(), out.end()), out.end());
    return true;
}

// Every triangle of a list or strip with its winding (a strip's odd triangles turn the other way), counted.
template <class Index> std::map<Triangle, int> trianglesOf(const std::vector<Index>& indices, bool strip) {
    std::map<Triangle, int> triangles;
    Triangle t;
    const std::size_t step = strip ? 1 : 3;
    for (std::size_t i = 0; i + 2 < indices.size(); i += step) {
        const bool flipped = strip && i % 2 == 1;
        if (wound(indices[i + (flipped ? 1 : 0)], indices[i + (flipped ? 0 : 1)], indices[i + 2], t))
            ++triangles[t];
    }
    return triangles;
}

template <class Index> struct SplitCase {
    std::string name;
    std::vector<Index> indices;
    std::uint32_t vertexCount;
    bool strip;
    typename IndexListSplitter<Index>::Limits limits;
};

// The runs together make every triangle of the list once, with its winding, and each stays within limits.
template <class Index> void expectRunsRemake(const SplitCase<Index>& c, std::size_t expectedRuns) {
    SCOPED_TRACE(c.name);
    IndexListSplitter<Index> splitter;
    ASSERT_TRUE(splitter.start(c.indices.data(), static_cast<std::uint32_t>(c.indices.size()), c.vertexCount,
                               c.strip, c.limits));
    std::map<Triangle, int> remade;
    std::size_t runs = 0;
    while (splitter.next()) {
        ++runs;
        const auto& vertices = splitter.vertices();
        const auto& local = splitter.indices();
        EXPECT_LE(vertices.size(), c.limits.vertices);
        EXPECT_LE(local.size(), c.limits.indices);
        std::vector<std::uint32_t> source;
        for (std::uint16_t index : local) {
            ASSERT_LT(index, vertices.size());
            source.push_back(vertices[index]);
        }
        for (const auto& [triangle, count] : trianglesOf(source, c.strip))
            remade[triangle] += count;
    }
    EXPECT_EQ(runs, expectedRuns);
    EXPECT_EQ(remade, trianglesOf(c.indices, c.strip));
}

TEST(IndexListSplitterTest, RunsRemakeEveryTriangleWithItsWinding) {
    // A band: triangles between one side (0 ..) and the other (.. n - 1), far apart in the list.
    std::vector<std::uint16_t> band;
    for (std::uint16_t i = 0; i + 1 < 500; ++i) {
        const auto j = static_cast<std::uint16_t>(999 - i);
        band.insert(band.end(), {i, static_cast<std::uint16_t>(i + 1), j, static_cast<std::uint16_t>(i + 1),
                                 static_cast<std::uint16_t>(j - 1), j});
    }
    std::vector<std::uint16_t> strip(1000);
    for (std::uint16_t i = 0; i < 1000; ++i)
        strip[i] = i;
    // Degenerate joins and a fan that reaches back, as stroke strips have.
    std::vector<std::uint16_t> joined;
    for (std::uint16_t k = 0; k < 50; ++k) {
        const auto f = static_cast<std::uint16_t>(k * 8);
        if (!joined.empty())
            joined.insert(joined.end(), {joined.back(), f});
        joined.insert(joined.end(), {f, static_cast<std::uint16_t>(f + 1), static_cast<std::uint16_t>(f + 2),
                                     f, static_cast<std::uint16_t>(f + 3), static_cast<std::uint16_t>(f + 4),
                                     static_cast<std::uint16_t>(f + 5), static_cast<std::uint16_t>(f + 6),
                                     static_cast<std::uint16_t>(f + 7)});
    }
    expectRunsRemake(SplitCase<std::uint16_t>{"band", band, 1000, false, {100, 300}}, 11);
    expectRunsRemake(SplitCase<std::uint16_t>{"whole band in one run", band, 1000, false, {1000, 6000}}, 1);
    expectRunsRemake(SplitCase<std::uint16_t>{"strip", strip, 1000, true, {64, 1000}}, 17);
    expectRunsRemake(SplitCase<std::uint16_t>{"strip cut by indices", strip, 1000, true, {1000, 63}}, 17);
    expectRunsRemake(SplitCase<std::uint16_t>{"joined strips", joined, 400, true, {10, 16}}, 50);

    // Indices past 16 bits come out as 16-bit run indices.
    std::vector<std::uint32_t> wide;
    for (std::uint32_t i = 0; i + 2 < 200000; i += 2)
        wide.insert(wide.end(), {i, i + 1, i + 2, 199999 - i, 199998 - i, 199997 - i});
    expectRunsRemake(SplitCase<std::uint32_t>{"wide", wide, 200000, false, {65536, 4294967295u}}, 7);
}

TEST(IndexListSplitterTest, RefusesAnIndexPastTheVertices) {
    const std::vector<std::uint16_t> indices{0, 1, 2, 2, 1, 3};
    IndexListSplitter<std::uint16_t> splitter;
    EXPECT_FALSE(splitter.start(indices.data(), 6, 3, false, {100, 100}));
    EXPECT_FALSE(splitter.next());
    EXPECT_TRUE(splitter.start(indices.data(), 6, 4, false, {100, 100}));
    EXPECT_TRUE(splitter.next());
    EXPECT_EQ(splitter.vertices(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_FALSE(splitter.next());
}

} // namespace
} // namespace F2::renderer::canvas

#include "engine/renderer/canvas/PolygonTriangulator.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/canvas/testing/GeometryChecks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace F2::renderer::canvas {
namespace {

using test::expectExactCover;

std::vector<std::uint32_t> triangulate(const std::vector<PointF>& points, std::size_t* diagonals = nullptr) {
    Arena arena;
    PolygonTriangulator triangulator(arena, points.data(), static_cast<std::uint32_t>(points.size()));
    const auto& indices = triangulator.triangulate();
    if (diagonals)
        *diagonals = triangulator.diagonalCount();
    return {indices.begin(), indices.end()};
}

std::vector<PointF> reversed(std::vector<PointF> points) {
    return {points.rbegin(), points.rend()};
}

std::vector<PointF> regularPolygon(int n, float radius) {
    std::vector<PointF> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        points.push_back({float(radius * std::cos(a)), float(radius * std::sin(a))});
    }
    return points;
}

std::vector<PointF> star(int spikes, float outer, float inner, double turn) {
    std::vector<PointF> points;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = turn + std::numbers::pi * i / spikes;
        const float r = i % 2 ? inner : outer;
        points.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    return points;
}

// Notches up from the bottom (split vertices) and down from the top (merge vertices).
std::vector<PointF> doubleComb(int teeth) {
    std::vector<PointF> points;
    for (int i = 0; i <= 2 * teeth; ++i)
        points.push_back({float(5 * i), i % 2 ? 30.0f : 0.0f});
    for (int i = 2 * teeth; i >= 0; --i)
        points.push_back({float(5 * i), i % 2 ? 70.0f : 100.0f});
    return points;
}

std::vector<PointF> spiral(int turnsTimes16) {
    std::vector<PointF> outer, inner;
    for (int i = 0; i < turnsTimes16; ++i) {
        const double a = 2 * std::numbers::pi * i / 16;
        const double r = 10 + 3 * a;
        outer.push_back({float((r + 4) * std::cos(a)), float((r + 4) * std::sin(a))});
        inner.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    std::vector<PointF> points(outer.begin(), outer.end());
    points.insert(points.end(), inner.rbegin(), inner.rend());
    return points;
}

// Rectilinear steps: many vertices share a height, many edges are horizontal.
std::vector<PointF> staircase(int steps) {
    std::vector<PointF> points{{0, 0}};
    for (int i = 0; i < steps; ++i) {
        points.push_back({float(10 * (i + 1)), float(10 * i)});
        points.push_back({float(10 * (i + 1)), float(10 * (i + 1))});
    }
    points.push_back({0, float(10 * steps)});
    return points;
}

// Random radii around the centre, sorted by angle: simple, with every kind of vertex.
std::vector<PointF> randomStarShaped(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> radius(100, 1000);
    std::vector<PointF> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = radius(rng);
        points.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    return points;
}

struct CoverCase {
    std::string name;
    std::vector<PointF> points;
    int samples = 48;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class PolygonTriangulatorCoverTest : public ::testing::TestWithParam<CoverCase> {};

// Each polygon in both directions: n - 2 triangles that cover it exactly and run one way.
TEST_P(PolygonTriangulatorCoverTest, CoversThePolygonExactlyInBothDirections) {
    const CoverCase& c = GetParam();
    F2::test::LogCapture log;
    for (const auto& points : {c.points, reversed(c.points)}) {
        const auto indices = triangulate(points);
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        EXPECT_EQ(indices.size(), 3 * (points.size() - 2));
        expectExactCover(points, indices, c.samples);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, PolygonTriangulatorCoverTest,
    ::testing::Values(
        CoverCase{"Triangle", {{0, 0}, {10, 0}, {0, 10}}}, CoverCase{"Dodecagon", regularPolygon(12, 100)},
        CoverCase{"Star", star(7, 100, 35, 0.1)}, CoverCase{"StarWithLevelSpikes", star(8, 100, 35, 0.0)},
        CoverCase{"DoubleComb", doubleComb(12)}, CoverCase{"Spiral", spiral(64)},
        CoverCase{"Staircase", staircase(10)},
        // Collinear points along every side, horizontal ones included.
        CoverCase{"SquareWithCollinearPoints",
                  {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}},
        // A reflex vertex a hair above a long flat bottom, and thin slivers.
        CoverCase{"NearlyFlatNotch", {{0, 0}, {500, 1e-4f}, {1000, 0}, {1000, 10}, {0, 10}}},
        CoverCase{"Sliver", {{0, 0}, {1000, 0.001f}, {2000, 0}, {1000, 0.003f}}},
        CoverCase{"NearlyCollinearChain",
                  {{0, 0}, {100, 0}, {100, 1}, {75, 1.00001f}, {50, 0.99999f}, {25, 1.00001f}, {0, 1}}},
        CoverCase{"RandomStarShaped", randomStarShaped(300, 7), 32},
        CoverCase{"RandomStarShaped10000", randomStarShaped(10000, 11), 12},
        // More points than 16-bit indices reach.
        CoverCase{"RegularPolygonOf100000Points", regularPolygon(100000, 10000), 8}),
    [](const auto& info) { return info.param.name; });

TEST(PolygonTriangulatorTest, TriangleIndicesFollowTheInputDirection) {
    const std::vector<PointF> counterClockwise{{0, 0}, {10, 0}, {0, 10}};
    EXPECT_EQ(triangulate(counterClockwise), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(triangulate(reversed(counterClockwise)), (std::vector<std::uint32_t>{2, 1, 0}));
}

TEST(PolygonTriangulatorTest, ConvexPolygonNeedsNoDiagonal) {
    std::size_t diagonals = 99;
    EXPECT_EQ(triangulate(regularPolygon(20, 50), &diagonals).size(), 3u * 18);
    EXPECT_EQ(diagonals, 0u);
    triangulate(doubleComb(3), &diagonals);
    EXPECT_GT(diagonals, 0u);
}

struct FailureCase {
    std::string name;
    std::vector<PointF> points;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PolygonTriangulatorFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PolygonTriangulatorFailureTest, LogsAndYieldsNothing) {
    const FailureCase& c = GetParam();
    F2::test::LogCapture log;
    EXPECT_TRUE(triangulate(c.points).empty());
    EXPECT_TRUE(log.hasError(c.message)) << (log.errors().empty() ? "no error" : log.errors().front());
}

INSTANTIATE_TEST_SUITE_P(Inputs, PolygonTriangulatorFailureTest,
                         ::testing::Values(FailureCase{"TwoPoints",
                                                       {{0, 0}, {1, 1}},
                                                       "Trying to triangulate a set with less than 3 point"},
                                           FailureCase{"CollinearPoints",
                                                       {{0, 0}, {1, 1}, {2, 2}},
                                                       "Trying to triangulate a collinear set of points"},
                                           FailureCase{"SymmetricBowTie",
                                                       {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
                                                       "Trying to triangulate a collinear set of points"},
                                           FailureCase{"NotANumber",
                                                       {{0, 0}, {NAN, 0}, {0, 1}},
                                                       "Trying to triangulate a collinear set of points"},
                                           FailureCase{"DuplicateBelowTheTop",
                                                       {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}},
                                                       "Failed to partition. No duplicated points please!\n"},
                                           FailureCase{"DuplicateAtTheTop",
                                                       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}},
                                                       "Failed to partition. Please check your input "
                                                       "polygon:\n1)orientations?\n2)duplicated points?\n"}),
                         [](const auto& info) { return info.param.name; });

TEST(PolygonTriangulatorTest, RefusesContoursWhoseArraysPassAnArenaBlock) {
    F2::test::LogCapture log;
    EXPECT_TRUE(triangulate(regularPolygon(PolygonTriangulator::maxPoints + 1, 100000)).empty());
    EXPECT_TRUE(log.hasError("Trying to triangulate a set of 131072 points, more than 131071"));
}

// Contours that touch themselves break the sweep's assumptions: the result is either an exact cover or
// nothing with a logged reason, never a hang or an index outside the input.
TEST(PolygonTriangulatorTest, SelfTouchingContoursCoverOrFailCleanly) {
    const std::vector<std::vector<PointF>> contours{
        {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}},    // two lobes sharing a vertex
        {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}},            // a vertex on another edge
        {{0, 0}, {6, 0}, {6, 6}, {3, 3}, {0, 6}, {3, 3.0f}}, // a notch whose tip repeats
    };
    for (const auto& contour : contours) {
        for (const auto& points : {contour, reversed(contour)}) {
            F2::test::LogCapture log;
            const auto indices = triangulate(points);
            if (indices.empty())
                EXPECT_FALSE(log.errors().empty());
            else
                expectExactCover(points, indices);
        }
    }
}

TEST(PolygonTriangulatorTest, SelfCrossingContoursTerminate) {
    const std::vector<std::vector<PointF>> contours{
        {{0, 0}, {4, 3}, {4, 0}, {0, 1}},                       // a lopsided bow-tie
        star(5, 100, 100, 0),                                   // every second point of a decagon...
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, -5}, {5, 20}}, // edges crossing several times
    };
    std::vector<PointF> pentagram;
    const auto decagon = star(5, 100, 100, 0);
    for (int i = 0; i < 5; ++i)
        pentagram.push_back(decagon[(4 * i) % 10]);
    for (const auto& contour : {contours[0], contours[2], pentagram}) {
        for (const auto& points : {contour, reversed(contour)}) {
            F2::test::LogCapture log;
            for (std::uint32_t index : triangulate(points))
                EXPECT_LT(index, points.size());
        }
    }
}

TEST(PolygonTriangulatorTest, ResultIsKeptForLaterCalls) {
    Arena arena;
    const auto points = doubleComb(4);
    PolygonTriangulator triangulator(arena, points.data(), static_cast<std::uint32_t>(points.size()));
    const auto& first = triangulator.triangulate();
    const std::vector<std::uint32_t> copy(first.begin(), first.end());
    EXPECT_EQ(&triangulator.triangulate(), &first);
    EXPECT_EQ(std::vector<std::uint32_t>(first.begin(), first.end()), copy);
}

} // namespace
} // namespace F2::renderer::canvas

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/canvas/ClipPolygonToRect.h"
#include "engine/renderer/canvas/FillContourSplitter.h"
#include "engine/renderer/canvas/PolygonTriangulator.h"
#include "engine/renderer/canvas/testing/GeometryChecks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace F2::renderer::canvas {
namespace {

struct SplitResult {
    std::uint32_t loops;
    std::vector<PointF> loop; // the points of loop 0, or every point left when there is none
};

SplitResult split(const std::vector<PointF>& contour) {
    Arena arena;
    ArenaVector<PointF> points(contour.begin(), contour.end(), ArenaAllocator<PointF>(arena));
    FillContourSplitter splitter(arena, points);
    const std::uint32_t loops = splitter.splitLoops();
    const auto range = splitter.loop(0);
    return {loops, {points.begin() + range.first, points.begin() + range.first + range.count}};
}

const std::vector<PointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

struct SplitCase {
    std::string name;
    std::vector<PointF> contour;
    std::vector<PointF> loop; // empty: no loop
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class FillContourSplitterTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FillContourSplitterTest, CleansTheContour) {
    const SplitCase& c = GetParam();
    const SplitResult result = split(c.contour);
    EXPECT_EQ(result.loops, c.loop.empty() ? 0u : 1u);
    if (!c.loop.empty()) {
        EXPECT_EQ(result.loop, c.loop);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contours, FillContourSplitterTest,
    ::testing::Values(SplitCase{"MiddlePointTooCloseToTheLine", {{0, 0}, {5, 0.1f}, {10, 0}}, {}},
                      SplitCase{
                          "MiddlePointFarEnough", {{0, 0}, {5, 0.2f}, {10, 0}}, {{0, 0}, {5, 0.2f}, {10, 0}}},
                      SplitCase{"RepeatedCorner", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, square},
                      SplitCase{"RepeatedAcrossTheEnd", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, square},
                      SplitCase{"CornerRepeatedWithinRounding",
                                {{0, 0}, {10, 0}, {10.0001f, 10}, {10, 10}, {0, 10}},
                                {{0, 0}, {10, 0}, {10.0001f, 10}, {0, 10}}},
                      SplitCase{"Spike", {{0, 0}, {10, 0}, {10, 10}, {50, 50}, {10, 10}, {0, 10}}, square},
                      SplitCase{"SpikeAcrossTheEnd",
                                {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {-40, -40}, {0, 0}},
                                {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
                      SplitCase{"CollinearPointsOnTheSides",
                                {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10.03f}, {0, 10}, {0, 5}},
                                square},
                      SplitCase{"FourCollinearPoints", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(FillContourSplitterTest, LoopCoversTheVectorWhileThereIsNoLoop) {
    Arena arena;
    ArenaVector<PointF> points({{0, 0}, {1, 1}}, ArenaAllocator<PointF>(arena));
    FillContourSplitter splitter(arena, points);
    EXPECT_EQ(splitter.splitLoops(), 0u);
    EXPECT_EQ(splitter.loop(0).first, 0u);
    EXPECT_EQ(splitter.loop(0).count, 2u);
}

// The road of a large fill: clean and split the contour, then triangulate the loop. A circle drawn with
// repeated points, collinear runs and a spike still fills exactly.
TEST(FillContourSplitterTest, CleanedLoopTriangulatesExactly) {
    std::vector<PointF> contour;
    for (int i = 0; i < 360; ++i) {
        const double a = std::numbers::pi * i / 180;
        const PointF p{float(200 + 150 * std::cos(a)), float(200 + 150 * std::sin(a))};
        contour.push_back(p);
        if (i % 30 == 0)
            contour.push_back(p);
        if (i == 100) {
            contour.push_back({900, 900});
            contour.push_back(p);
        }
    }
    for (int i = 1; i < 20; ++i)
        contour.insert(contour.begin(), {float(350 - i * 0.5f * 0), float(200 - i * 1.0f)});
    Arena arena;
    ArenaVector<PointF> points(contour.begin(), contour.end(), ArenaAllocator<PointF>(arena));
    FillContourSplitter splitter(arena, points);
    ASSERT_EQ(splitter.splitLoops(), 1u);
    const auto loop = splitter.loop(0);
    EXPECT_LT(loop.count, 360u);
    const std::vector<PointF> polygon(points.begin() + loop.first, points.begin() + loop.first + loop.count);
    F2::test::LogCapture log;
    PolygonTriangulator triangulator(arena, polygon.data(), loop.count);
    const auto& indices = triangulator.triangulate();
    EXPECT_TRUE(log.errors().empty());
    test::expectExactCover(polygon, {indices.begin(), indices.end()});
    // Cleaning thins the circle to chords that stay within a fraction of a pixel of it.
    EXPECT_NEAR(std::fabs(test::signedArea2(polygon)) / 2, std::numbers::pi * 150 * 150, 300.0);
}

std::vector<PointF> clip(const std::vector<PointF>& contour, RectF rect) {
    Arena arena;
    const auto result =
        clipPolygonToRect(arena, contour.data(), static_cast<std::uint32_t>(contour.size()), rect);
    return {result.begin(), result.end()};
}

bool within(const std::vector<PointF>& points, RectF rect) {
    for (const PointF& p : points) {
        if (p.x < rect.left || p.x > rect.right || p.y < rect.top || p.y > rect.bottom)
            return false;
    }
    return true;
}

TEST(ClipPolygonToRectTest, ContourOutsideClipsToNothing) {
    EXPECT_TRUE(clip(square, {20, 20, 40, 40}).empty());
    // Lying on a side is outside.
    EXPECT_TRUE(clip(square, {10, 0, 40, 40}).empty());
}

TEST(ClipPolygonToRectTest, CrossingOneSideGainsTwoPoints) {
    const auto result = clip(square, {5, -100, 100, 100});
    EXPECT_EQ(result.size(), 4u);
    EXPECT_TRUE(within(result, {5, 0, 10, 10}));
    EXPECT_DOUBLE_EQ(std::fabs(test::signedArea2(result)) / 2, 50.0);
    const auto inside = clip(square, {-1, -1, 11, 11});
    EXPECT_EQ(inside, square);
}

TEST(ClipPolygonToRectTest, FarPointsAreBroughtIntoTheRectangle) {
    const RectF rect{0, 0, 1000, 800};
    const std::vector<PointF> triangle{{0.5f, 0}, {1e9f, 400}, {0.5f, 800}};
    const auto result = clip(triangle, rect);
    ASSERT_GE(result.size(), 4u);
    EXPECT_TRUE(within(result, rect));
    // The wedge between x = 0.5 and x = 1000 of a triangle a billion pixels long.
    EXPECT_NEAR(std::fabs(test::signedArea2(result)) / 2, 999.5 * 800, 1.0);
}

} // namespace
} // namespace F2::renderer::canvas

#include "engine/renderer/canvas/FillContourSplitter.h"
#include "engine/renderer/canvas/PathStroker.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/renderer/canvas/PolygonTriangulator.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace F2::renderer::canvas;

constexpr int pointCount = 10000;

// A price line over 1900 pixels: a seeded random walk, one point every 0.19 px.
std::vector<PointF> priceLine() {
    std::mt19937 rng(42);
    std::normal_distribution<float> step(0.0f, 3.0f);
    std::vector<PointF> points;
    float y = 500;
    for (int i = 0; i < pointCount; ++i) {
        y = std::clamp(y + step(rng), 100.0f, 900.0f);
        points.push_back({10 + 1900.0f * i / pointCount, y});
    }
    return points;
}

// The area under the price line, closed along the bottom of the chart: 10,002 points.
std::vector<PointF> areaFill() {
    std::vector<PointF> points = priceLine();
    points.push_back({1910, 1000});
    points.push_back({10, 1000});
    return points;
}

// Random radii around a centre: a simple contour with reflex vertices everywhere.
std::vector<PointF> starShaped() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> radius(100, 500);
    std::vector<PointF> points;
    for (int i = 0; i < pointCount; ++i) {
        const double a = 2 * std::numbers::pi * i / pointCount;
        const double r = radius(rng);
        points.push_back({float(960 + r * std::cos(a)), float(540 + r * std::sin(a))});
    }
    return points;
}

void triangulate(benchmark::State& state, const std::vector<PointF>& points) {
    Arena arena;
    std::size_t triangles = 0;
    for (auto _ : state) {
        arena.rewind();
        PolygonTriangulator triangulator(arena, points.data(), static_cast<std::uint32_t>(points.size()));
        triangles = triangulator.triangulate().size() / 3;
        benchmark::DoNotOptimize(triangles);
    }
    if (triangles != points.size() - 2)
        state.SkipWithError("triangulation failed");
    state.counters["triangles"] = double(triangles);
    state.SetItemsProcessed(state.iterations() * points.size());
}

void BM_TriangulateAreaFill(benchmark::State& state) {
    triangulate(state, areaFill());
}
BENCHMARK(BM_TriangulateAreaFill)->Unit(benchmark::kMillisecond);

void BM_TriangulateStarShaped(benchmark::State& state) {
    triangulate(state, starShaped());
}
BENCHMARK(BM_TriangulateStarShaped)->Unit(benchmark::kMillisecond);

// The fill builder's road for a large path: clean and split the contour, then triangulate the loop.
void BM_CleanAndTriangulateAreaFill(benchmark::State& state) {
    const std::vector<PointF> source = areaFill();
    Arena arena;
    std::size_t triangles = 0;
    for (auto _ : state) {
        arena.rewind();
        ArenaVector<PointF> points(source.begin(), source.end(), ArenaAllocator<PointF>(arena));
        FillContourSplitter splitter(arena, points);
        triangles = 0;
        for (std::uint32_t i = 0, loops = splitter.splitLoops(); i < loops; ++i) {
            const auto loop = splitter.loop(i);
            PolygonTriangulator triangulator(arena, points.data() + loop.first, loop.count);
            triangles += triangulator.triangulate().size() / 3;
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = double(triangles);
    state.SetItemsProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_CleanAndTriangulateAreaFill)->Unit(benchmark::kMillisecond);

// A 10,000-point price line stroked 2 px wide: joins at every point, with and without dashes.
void stroke(benchmark::State& state, const Pen& pen) {
    const std::vector<PointF> points = priceLine();
    const RectF clip{0, 0, 1920, 1080};
    Arena arena;
    std::size_t vertices = 0;
    for (auto _ : state) {
        arena.rewind();
        PathStroker stroker(arena, clip, pen, 1.0f, 1.5f, points.data(),
                            static_cast<std::uint32_t>(points.size()), false);
        StrokeGeometry geometry(arena);
        stroker.expand(geometry);
        vertices = geometry.vertices.size();
        benchmark::DoNotOptimize(geometry.indices.data());
    }
    state.counters["vertices"] = double(vertices);
    state.SetItemsProcessed(state.iterations() * points.size());
}

Pen pen(int cap, int join, std::vector<float> dashes) {
    Pen p;
    p.width = 2;
    p.style = dashes.empty() ? 1 : 5;
    p.capStyle = cap;
    p.joinStyle = join;
    p.dashPattern = std::move(dashes);
    return p;
}

void BM_StrokeMiterJoins(benchmark::State& state) {
    stroke(state, pen(0, 0, {}));
}
BENCHMARK(BM_StrokeMiterJoins)->Unit(benchmark::kMillisecond);

void BM_StrokeRoundJoins(benchmark::State& state) {
    stroke(state, pen(2, 2, {}));
}
BENCHMARK(BM_StrokeRoundJoins)->Unit(benchmark::kMillisecond);

void BM_StrokeDashedMiterJoins(benchmark::State& state) {
    stroke(state, pen(0, 0, {4, 2}));
}
BENCHMARK(BM_StrokeDashedMiterJoins)->Unit(benchmark::kMillisecond);

void BM_StrokeDashedRoundCaps(benchmark::State& state) {
    stroke(state, pen(2, 1, {4, 1, 1, 1}));
}
BENCHMARK(BM_StrokeDashedRoundCaps)->Unit(benchmark::kMillisecond);

} // namespace

#include "engine/renderer/canvas/PathStroker.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/canvas/Pen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace F2::renderer::canvas {
namespace {

using Kind = PathStroker::StrokePointKind;

constexpr float minLineWidth = 1.5f;
const RectF everywhere{-1e6f, -1e6f, 1e6f, 1e6f};

enum Cap { Butt = 0, Square = 1, RoundCap = 2 };
enum Join { Miter = 0, Bevel = 1, RoundJoin = 2 };

Pen makePen(float width, int cap, int join, std::vector<float> dashes = {}, float offset = 0,
            bool fit = false) {
    Pen pen;
    pen.width = width;
    pen.style = dashes.size() > 1 ? 5 : 1;
    pen.capStyle = cap;
    pen.joinStyle = join;
    pen.dashPattern = std::move(dashes);
    pen.dashOffset = offset;
    pen.fitDashes = fit;
    return pen;
}

struct Stroke {
    std::vector<StrokeVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<PathStroker::StrokePoint> records;
    float paddedWidth = 0;
};

Stroke stroke(const std::vector<PointF>& points, const Pen& pen, bool closed = false, RectF clip = everywhere,
              float scale = 1.0f) {
    Arena arena;
    PathStroker stroker(arena, clip, pen, scale, minLineWidth, points.data(),
                        static_cast<std::uint32_t>(points.size()), closed);
    StrokeGeometry geometry(arena);
    stroker.expand(geometry);
    EXPECT_TRUE(geometry.strip);
    return {{geometry.vertices.begin(), geometry.vertices.end()},
            {geometry.indices.begin(), geometry.indices.end()},
            {stroker.records().begin(), stroker.records().end()},
            geometry.paddedWidth};
}

PointF at(const StrokeVertex& v) {
    return {v.x, v.y};
}

float distance(PointF a, PointF b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ---- An independent picture of what a stroke must cover -------------------------------------------

struct Segment {
    PointF a, b;
};

// The drawn parts of the path: all of it, or the dashes laid along it from the pattern (pattern lengths
// in units of the dash unit, the offset reduced to one period).
std::vector<Segment> drawnParts(const std::vector<PointF>& points, bool closed,
                                const std::vector<float>& dashes, float unit, float offset) {
    std::vector<Segment> segments;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
        segments.push_back({points[i], points[(i + 1) % n]});
    if (dashes.size() < 2)
        return segments;
    double period = 0;
    for (float d : dashes)
        period += unit * d;
    double start = -std::fmod(double(unit) * offset, period); // where entry 0 of the current round began
    if (start > 0)
        start -= period;
    std::vector<std::pair<double, double>> on;
    double total = 0;
    for (const Segment& s : segments)
        total += distance(s.a, s.b);
    for (double round = start; round < total; round += period) {
        double at = round;
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            const double end = at + unit * dashes[i];
            if (i % 2 == 0)
                on.push_back({at, end});
            at = end;
        }
    }
    std::vector<Segment> parts;
    double along = 0;
    for (const Segment& s : segments) {
        const double len = distance(s.a, s.b);
        for (auto [from, to] : on) {
            const double lo = std::max(from, along), hi = std::min(to, along + len);
            if (hi <= lo)
                continue;
            auto point = [&](double t) {
                const double f = (t - along) / len;
                return PointF{float(s.a.x + (s.b.x - s.a.x) * f), float(s.a.y + (s.b.y - s.a.y) * f)};
            };
            parts.push_back({point(lo), point(hi)});
        }
        along += len;
    }
    return parts;
}

// Distance from p to the segment, and whether its foot falls inside the segment at least `margin` from
// both ends.
float segmentDistance(PointF p, const Segment& s, float margin, bool& footInside) {
    const float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2 : 0;
    const float len = std::sqrt(len2);
    footInside = len > 0 && t * len > margin && (1 - t) * len > margin;
    t = std::clamp(t, 0.0f, 1.0f);
    return distance(p, {s.a.x + t * dx, s.a.y + t * dy});
}

struct CoverageReport {
    int missed = 0; // samples well inside the stroke that no triangle covers
    int stray = 0;  // samples well outside the stroke that a triangle covers
    PointF firstMissed{}, firstStray{};
};

// Rasterises the strip on a grid of quarter pixels and compares it with the drawn parts: within b - 0.35
// of a part, with the foot inside it and `endMargin` from its ends, must be covered; farther than
// `allowance` from every part must not be.
CoverageReport compare(const Stroke& s, const std::vector<Segment>& parts, float allowance, float endMargin) {
    const float b = s.paddedWidth / 2;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Segment& p : parts) {
        for (PointF q : {p.a, p.b}) {
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        }
    }
    for (const StrokeVertex& v : s.vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    const float step = 0.25f;
    const int w = int((maxX - minX) / step) + 2, h = int((maxY - minY) / step) + 2;
    std::vector<unsigned char> covered(std::size_t(w) * h, 0);
    auto sample = [&](int i, int j) {
        return PointF{minX + (i + 0.3183f) * step, minY + (j + 0.2718f) * step};
    };
    for (std::size_t k = 0; k + 2 < s.indices.size(); ++k) {
        const PointF a = at(s.vertices[s.indices[k]]), b2 = at(s.vertices[s.indices[k + 1]]),
                     c = at(s.vertices[s.indices[k + 2]]);
        const float area = (b2.x - a.x) * (c.y - a.y) - (b2.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-6f)
            continue;
        const int i0 = std::max(0, int((std::min({a.x, b2.x, c.x}) - minX) / step) - 1);
        const int i1 = std::min(w - 1, int((std::max({a.x, b2.x, c.x}) - minX) / step) + 1);
        const int j0 = std::max(0, int((std::min({a.y, b2.y, c.y}) - minY) / step) - 1);
        const int j1 = std::min(h - 1, int((std::max({a.y, b2.y, c.y}) - minY) / step) + 1);
        for (int i = i0; i <= i1; ++i) {
            for (int j = j0; j <= j1; ++j) {
                const PointF p = sample(i, j);
                const float d1 = (b2.x - a.x) * (p.y - a.y) - (b2.y - a.y) * (p.x - a.x);
                const float d2 = (c.x - b2.x) * (p.y - b2.y) - (c.y - b2.y) * (p.x - b2.x);
                const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
                if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0))
                    covered[std::size_t(j) * w + i] = 1;
            }
        }
    }
    CoverageReport report;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const PointF p = sample(i, j);
            float nearest = 1e30f;
            bool mustCover = false;
            for (const Segment& part : parts) {
                bool footInside = false;
                const float d = segmentDistance(p, part, endMargin, footInside);
                nearest = std::min(nearest, d);
                mustCover = mustCover || (footInside && d < b - 0.35f);
            }
            const bool isCovered = covered[std::size_t(j) * w + i];
            if (mustCover && !isCovered && report.missed++ == 0)
                report.firstMissed = p;
            if (nearest > allowance && isCovered && report.stray++ == 0)
                report.firstStray = p;
        }
    }
    return report;
}

struct CoverCase {
    std::string name;
    std::vector<PointF> points;
    bool closed;
    Pen pen;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<PointF> zigzag(int teeth, float run, float rise) {
    std::vector<PointF> points;
    for (int i = 0; i <= teeth; ++i)
        points.push_back({10 + run * i, 10 + (i % 2 ? rise : 0)});
    return points;
}

// A dense price line (many points a pixel) as the canvas hands it on once points less than a pixel apart
// are dropped: near-vertical zigzags with hairpin turns.
std::vector<PointF> jitteryLine(int n) {
    std::vector<PointF> points;
    std::uint32_t seed = 7;
    float y = 30;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        y = std::clamp(y + (float(seed >> 8) / 16777216.0f - 0.5f) * 3.0f, 22.0f, 38.0f);
        const PointF p{10 + 0.012f * i, y};
        if (points.empty() || std::fabs(p.x - points.back().x) > 0.9999999f ||
            std::fabs(p.y - points.back().y) > 0.9999999f)
            points.push_back(p);
    }
    return points;
}

std::vector<PointF> circle(int n, float r) {
    std::vector<PointF> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        points.push_back({float(60 + r * std::cos(a)), float(60 + r * std::sin(a))});
    }
    return points;
}

class PathStrokerCoverTest : public ::testing::TestWithParam<CoverCase> {};

// The strip covers the stroke of the drawn parts and nothing beyond its caps and joins, in both
// directions of the path.
TEST_P(PathStrokerCoverTest, CoversTheDrawnPartsOnly) {
    const CoverCase& c = GetParam();
    const float unit = std::max(c.pen.width, minLineWidth);
    const auto parts = drawnParts(c.points, c.closed, c.pen.dashPattern, unit, c.pen.dashOffset);
    const float b = (std::max(c.pen.width, minLineWidth) + 0.5f) / 2;
    const float allowance = (c.pen.capStyle == Square ? b * std::sqrt(2.0f) : b) + 0.75f;
    // A round join fillets the outer corner with a radius of the padded width around the inner offset
    // point, which leaves the band's outer edge within a padded width or two of the corner.
    const float endMargin = c.pen.joinStyle == RoundJoin ? 2 * (2 * b) : 0.35f;
    const std::vector<PointF> backwards(c.points.rbegin(), c.points.rend());
    const bool dashed = c.pen.dashPattern.size() > 1;
    for (int direction = 0; direction < 2; ++direction) {
        const Stroke s = stroke(direction ? backwards : c.points, c.pen, c.closed);
        ASSERT_FALSE(s.vertices.empty());
        for (std::uint16_t index : s.indices)
            ASSERT_LT(index, s.vertices.size());
        if (dashed && direction)
            continue; // the pattern starts from the other end
        const CoverageReport report = compare(s, parts, allowance, endMargin);
        EXPECT_EQ(report.missed, 0) << "first at " << report.firstMissed.x << "," << report.firstMissed.y;
        EXPECT_EQ(report.stray, 0) << "first at " << report.firstStray.x << "," << report.firstStray.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, PathStrokerCoverTest,
    ::testing::Values(
        CoverCase{"ZigzagBevelButt", zigzag(8, 12, 20), false, makePen(4, Butt, Bevel)},
        CoverCase{"ZigzagRoundJoinsRoundCaps", zigzag(8, 12, 20), false, makePen(5, RoundCap, RoundJoin)},
        CoverCase{"ThinZigzagAtMinimumWidth", zigzag(8, 12, 20), false, makePen(0.5f, Butt, Bevel)},
        CoverCase{"ClosedCircleBevel", circle(40, 40), true, makePen(3, Butt, Bevel)},
        CoverCase{
            "ClosedSquareRound", {{10, 10}, {90, 10}, {90, 90}, {10, 90}}, true, makePen(6, Butt, RoundJoin)},
        // Repeated and collinear points along the way, the closing point equal to the first.
        CoverCase{"DuplicateAndCollinearPoints",
                  {{10, 10}, {10, 10}, {30, 10}, {50, 10}, {50, 10}, {50, 40}, {50, 60}, {10, 60}, {10, 10}},
                  true,
                  makePen(4, Butt, Bevel)},
        // Turns a hair away from straight, and sharp ones that are not yet reversals.
        CoverCase{"NearlyStraightTurns",
                  {{10, 10}, {40, 10.001f}, {70, 10}, {100, 10.0005f}, {130, 10.0f}},
                  false,
                  makePen(3, Butt, Bevel)},
        CoverCase{
            "SharpTurns", {{10, 10}, {80, 14}, {10, 18}, {80, 40}, {12, 44}}, false, makePen(3, Butt, Bevel)},
        CoverCase{"ShortSegmentsAtWideCorners",
                  {{10, 10}, {60, 10}, {61, 11}, {61.5f, 12}, {61.5f, 60}},
                  false,
                  makePen(8, Butt, Bevel)},
        CoverCase{"DashedZigzag", zigzag(8, 12, 20), false, makePen(2, Butt, Bevel, {4, 2})},
        CoverCase{"DashedSquareCaps", zigzag(6, 15, 15), false, makePen(2, Square, Bevel, {3, 4}, 1.5f)},
        CoverCase{"DashedRoundCapsOddPattern", circle(30, 40), true,
                  makePen(2, RoundCap, RoundJoin, {5, 2, 1})},
        // Long dashes on a closed path whose end falls into a gap: no strip across the gap at the seam.
        CoverCase{"DashedClosedEndingInAGap",
                  {{10, 10}, {90, 10}, {90, 90}, {10, 90}},
                  true,
                  makePen(2, Butt, Bevel, {30, 12})},
        CoverCase{"DashesAlignedWithCorners",
                  {{10, 10}, {26, 10}, {26, 26}, {42, 26}, {42, 42}},
                  false,
                  makePen(2, Butt, Bevel, {4, 4})},
        CoverCase{"NegativeDashOffset", zigzag(5, 20, 10), false, makePen(2, Butt, Bevel, {3, 2}, -7.0f)}),
    [](const auto& info) { return info.param.name; });

// Hairpins kept as corners have their normal along the incoming segment, which then runs along the cut line
// of a bevel or miter: no cut point may land far from the corner.
TEST(PathStrokerTest, HairpinCornersStayNearThePath) {
    const std::vector<PointF> line = jitteryLine(2500);
    for (int join : {Miter, Bevel}) {
        const Pen pen = makePen(1.5f, Butt, join);
        const Stroke s = stroke(line, pen);
        const float reach = s.paddedWidth * (pen.miterLimit + 1.0f);
        for (const StrokeVertex& v : s.vertices) {
            float nearest = 1e30f;
            for (PointF p : line)
                nearest = std::min(nearest, distance(at(v), p));
            ASSERT_LE(nearest, reach) << "vertex at " << v.x << ", " << v.y;
        }
    }
}

TEST(PathStrokerTest, TwoPointsWithButtAndSquareCaps) {
    const std::vector<PointF> line{{10, 10}, {110, 10}};
    const Stroke butt = stroke(line, makePen(2, Butt, Bevel));
    EXPECT_EQ(butt.paddedWidth, 2.5f);
    ASSERT_EQ(butt.vertices.size(), 4u);
    EXPECT_EQ(butt.indices, (std::vector<std::uint16_t>{0, 1, 2, 3}));
    const PointF expected[] = {{10, 8.75f}, {10, 11.25f}, {110, 8.75f}, {110, 11.25f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(butt.vertices[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(std::min(butt.vertices[i].y, 20 - butt.vertices[i].y),
                    std::min(expected[i].y, 20 - expected[i].y), 1e-4);
        EXPECT_EQ(butt.vertices[i].across, 2.5f);
    }
    EXPECT_EQ(butt.vertices[0].along, -1.0f);
    EXPECT_EQ(butt.vertices[3].along, 101.0f);
    const Stroke square = stroke(line, makePen(2, Square, Bevel));
    EXPECT_NEAR(square.vertices[0].x, 8.75f, 1e-4);
    EXPECT_NEAR(square.vertices[2].x, 111.25f, 1e-4);
}

TEST(PathStrokerTest, WidthBelowTheMinimumIsDrawnAtTheMinimum) {
    const Stroke s = stroke({{0, 0}, {50, 0}}, makePen(1, Butt, Bevel));
    ASSERT_EQ(s.vertices.size(), 4u);
    for (const StrokeVertex& v : s.vertices)
        EXPECT_EQ(v.across, minLineWidth + 0.5f);
    // Scaled, the same pen is wider than the minimum.
    EXPECT_EQ(stroke({{0, 0}, {50, 0}}, makePen(1, Butt, Bevel), false, everywhere, 3).paddedWidth, 3.5f);
}

TEST(PathStrokerTest, ClosedPathEndsTheStripOnItsFirstCorner) {
    const Stroke s = stroke({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, makePen(2, Butt, Miter), true);
    ASSERT_GE(s.indices.size(), 2u);
    EXPECT_EQ(s.indices[s.indices.size() - 2], 0);
    EXPECT_EQ(s.indices.back(), 1);
    // Right angles under miter limit 10: plain miter pairs, reaching b * sqrt(2) out from each corner.
    EXPECT_EQ(s.vertices.size(), 8u);
    EXPECT_NEAR(distance(at(s.vertices[1]), {10, 10}), 1.25f * std::sqrt(2.0f), 1e-4);
}

TEST(PathStrokerTest, SharpBevelCornerIsCut) {
    const std::vector<PointF> sharp{{0, 0}, {100, 0}, {0, 50}};
    EXPECT_EQ(stroke(sharp, makePen(2, Butt, Bevel)).vertices.size(), 2u + 3u + 2u);
    // The same corner with a miter pen stays a pair (its limit is 10 padded widths)...
    EXPECT_EQ(stroke(sharp, makePen(2, Butt, Miter)).vertices.size(), 2u + 2u + 2u);
    // ...until the corner is so sharp that the miter would reach past it.
    EXPECT_EQ(stroke({{0, 0}, {100, 0}, {0, 10}}, makePen(2, Butt, Miter)).vertices.size(), 2u + 3u + 2u);
}

TEST(PathStrokerTest, ReversalHasAFlatTipBeyondTheTurn) {
    // Out to (60, 0) and back to (20, 0): the tip reaches min(60, 40, 2.5 * 10) beyond the turn.
    const Stroke s = stroke({{0, 0}, {60, 0}, {20, 0}}, makePen(2, Butt, Bevel));
    ASSERT_EQ(s.records.size(), 3u);
    EXPECT_TRUE(s.records[1].kind == Kind::Reversal || s.records[1].kind == Kind::TurningReversal);
    ASSERT_EQ(s.vertices.size(), 6u);
    for (int k : {2, 3}) {
        EXPECT_NEAR(s.vertices[k].x, 85.0f, 1e-3);
        EXPECT_EQ(s.vertices[k].across, 2.5f);
    }
    EXPECT_NEAR(std::fabs(s.vertices[2].y - s.vertices[3].y), 2.5f, 1e-4);
}

TEST(PathStrokerTest, FittedDashesEndAtThePathEnd) {
    // 103 px with the pattern {4, 1} of unit 2 (a 10 px period): stretched to 11 dashes, the last one
    // ending exactly at the end of the path.
    const std::vector<PointF> line{{0, 0}, {103, 0}};
    const Stroke s = stroke(line, makePen(2, Butt, Bevel, {4, 1}, 0, true));
    ASSERT_FALSE(s.records.empty());
    EXPECT_EQ(s.records.back().kind, Kind::EndCap);
    EXPECT_NEAR(s.records.back().x, 103.0f, 1e-3);
    EXPECT_EQ(s.records.front().kind, Kind::StartCap);
    EXPECT_NEAR(s.records.front().x, 0.0f, 1e-6);
    int dashes = 0;
    for (const auto& r : s.records)
        dashes += r.kind == Kind::StartCap;
    EXPECT_EQ(dashes, 11);
}

TEST(PathStrokerTest, DashesOutsideTheClipAddNoRecords) {
    // A dashed line from x = 0 to 1000 with a clip over x in [400, 500]: only dashes near the clip remain.
    const RectF clip{400, -50, 500, 50};
    const Stroke s = stroke({{0, 0}, {1000, 0}}, makePen(2, Butt, Bevel, {4, 1}), false, clip);
    ASSERT_FALSE(s.records.empty());
    for (const auto& r : s.records) {
        EXPECT_GE(r.x, 400 - 8 - 1.0f);
        EXPECT_LE(r.x, 500 + 8 + 1.0f);
    }
    EXPECT_TRUE(stroke({{0, 0}, {1000, 0}}, makePen(2, Butt, Bevel, {4, 1}), false, {2000, 0, 2100, 10})
                    .vertices.empty());
}

TEST(PathStrokerTest, ShortSegmentCornersSplitAtMostTwice) {
    // Segments far shorter than a 20 px stroke: every join adds at most four records.
    const std::vector<PointF> points{{0, 0}, {100, 0}, {100.5f, 0.6f}, {101, 0}, {200, 0.3f}};
    const Stroke s = stroke(points, makePen(20, Butt, Bevel));
    EXPECT_GT(s.records.size(), points.size());
    EXPECT_LE(s.records.size(), 2 + 3 * 4u);
}

// Patterns that no walk can finish (too fine for float, or of thousands of entries), far offsets: the
// layout ends, and the strip never addresses more vertices than 16-bit indices reach.
TEST(PathStrokerTest, ExtremeDashPatternsStayBounded) {
    std::vector<PointF> longPath;
    for (int i = 0; i < 10000; ++i)
        longPath.push_back({float(i * 3), float((i % 7) * 2)});
    std::vector<float> thousands;
    for (int i = 0; i < 4000; ++i)
        thousands.push_back(1.0f + (i * 37 % 11));
    const std::vector<Pen> pens{
        makePen(2, Butt, Bevel, {1e-7f, 1e-7f}), makePen(2, RoundCap, RoundJoin, {0.01f, 0.01f}),
        makePen(2, Butt, Bevel, thousands),      makePen(2, Butt, Bevel, {4, 1}, 1e12f),
        makePen(2, Butt, Bevel, {1e30f, 1}),     makePen(2, Butt, Bevel, {0, 0}),
        makePen(2, Butt, Bevel, {-1, 4}),        makePen(2, Butt, Bevel, {NAN, 4}),
    };
    for (const Pen& pen : pens) {
        F2::test::LogCapture log;
        const Stroke s = stroke(longPath, pen);
        EXPECT_LE(s.vertices.size(), PathStroker::maxVertices);
        for (std::uint16_t index : s.indices)
            ASSERT_LT(index, s.vertices.size());
    }
    // A pattern without a usable length strokes solid.
    EXPECT_EQ(stroke({{0, 0}, {100, 0}}, makePen(2, Butt, Bevel, {0, 0})).vertices.size(), 4u);
}

// Every piece of a stroke, at most `pieceVertices` vertices each (0: as many as 16-bit indices reach).
std::vector<Stroke> pieces(const std::vector<PointF>& points, const Pen& pen, bool closed,
                           std::size_t pieceVertices = 0) {
    Arena arena;
    PathStroker stroker(arena, everywhere, pen, 1.0f, minLineWidth, points.data(),
                        static_cast<std::uint32_t>(points.size()), closed);
    if (pieceVertices)
        stroker.setMaxPieceVerticesForTesting(pieceVertices);
    std::vector<Stroke> out;
    for (bool more = true; more;) {
        StrokeGeometry geometry(arena);
        more = stroker.expand(geometry);
        out.push_back({{geometry.vertices.begin(), geometry.vertices.end()},
                       {geometry.indices.begin(), geometry.indices.end()},
                       {},
                       geometry.paddedWidth});
    }
    return out;
}

// The triangles of the strips that have three different vertices, each as its vertices in a fixed order.
std::multiset<std::array<float, 12>> trianglesOf(const std::vector<Stroke>& strips) {
    auto key = [](const StrokeVertex& v) { return std::array<float, 4>{v.x, v.y, v.along, v.across}; };
    std::multiset<std::array<float, 12>> triangles;
    for (const Stroke& s : strips) {
        for (std::size_t i = 0; i + 2 < s.indices.size(); ++i) {
            std::array<std::array<float, 4>, 3> t{key(s.vertices[s.indices[i]]),
                                                  key(s.vertices[s.indices[i + 1]]),
                                                  key(s.vertices[s.indices[i + 2]])};
            if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
                continue;
            std::sort(t.begin(), t.end());
            std::array<float, 12> flat;
            for (int k = 0; k < 12; ++k)
                flat[std::size_t(k)] = t[std::size_t(k / 4)][std::size_t(k % 4)];
            triangles.insert(flat);
        }
    }
    return triangles;
}

// A stroke cut into pieces draws the triangles of the one strip it would be: each piece goes on from the
// last two vertices of the one before, and a closed stroke's last piece ends on copies of its first two.
TEST(PathStrokerTest, PiecesDrawTheTrianglesOfOneStrip) {
    std::vector<PointF> zigzag, circle;
    for (int i = 0; i < 300; ++i) {
        zigzag.push_back({float(i * 5), float((i % 2) * 40)});
        const double a = 2 * std::numbers::pi * i / 300;
        circle.push_back({float(200 * std::cos(a)), float(200 * std::sin(a))});
    }
    struct Case {
        const char* name;
        const std::vector<PointF>& points;
        Pen pen;
        bool closed;
    };
    const Case cases[] = {
        {"miter joins", zigzag, makePen(6, Butt, Miter), false},
        {"bevel joins, cut", zigzag, makePen(6, Square, Bevel), false},
        {"round joins and caps", zigzag, makePen(6, RoundCap, RoundJoin), false},
        {"dashes with round caps", zigzag, makePen(2, RoundCap, Bevel, {4, 2}), false},
        {"closed", circle, makePen(3, Butt, Miter), true},
        {"closed and dashed", circle, makePen(3, Butt, Miter, {5, 1}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F2::test::LogCapture log;
        const std::vector<Stroke> whole = pieces(c.points, c.pen, c.closed);
        ASSERT_EQ(whole.size(), 1u);
        const std::vector<Stroke> cut = pieces(c.points, c.pen, c.closed, 64);
        EXPECT_GE(cut.size(), 5u);
        for (const Stroke& piece : cut) {
            EXPECT_LE(piece.vertices.size(), 64u);
            for (std::uint16_t index : piece.indices)
                ASSERT_LT(index, piece.vertices.size());
        }
        EXPECT_EQ(trianglesOf(cut), trianglesOf(whole));
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST(PathStrokerTest, StrokesBeyondSixteenBitIndicesComeInPieces) {
    std::vector<PointF> points;
    for (int i = 0; i < 20000; ++i)
        points.push_back({float(i * 5), float((i % 2) * 40)});
    F2::test::LogCapture log;
    const std::vector<Stroke> strips = pieces(points, makePen(6, RoundCap, RoundJoin), false);
    for (const Stroke& s : strips) {
        EXPECT_LE(s.vertices.size(), PathStroker::maxVertices);
        EXPECT_GT(s.vertices.size(), 2u);
        for (std::uint16_t index : s.indices)
            ASSERT_LT(index, s.vertices.size());
    }
    EXPECT_GT(strips.size(), 2u);
    // The last piece reaches the end of the path, where the round cap goes half the width beyond it.
    float reach = 0;
    for (const StrokeVertex& v : strips.back().vertices)
        reach = std::max(reach, v.x);
    EXPECT_NEAR(reach, points.back().x + 3.25f, 0.05f);
    EXPECT_TRUE(log.errors().empty());
}

TEST(PathStrokerTest, ArcSegmentsIsOddAndAtLeastThree) {
    EXPECT_EQ(arcSegments(2.5f, std::numbers::pi_v<float>), 5u);
    EXPECT_EQ(arcSegments(40, std::numbers::pi_v<float>), 65u);
    EXPECT_EQ(arcSegments(1, 0.01f), 3u);
    EXPECT_EQ(arcSegments(1, NAN), 3u);
    EXPECT_EQ(arcSegments(1e30f, 1e30f), 3u);
}

} // namespace
} // namespace F2::renderer::canvas

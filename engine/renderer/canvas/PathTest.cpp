#include "engine/renderer/canvas/Path.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/canvas/DrawPathInteriorCommand.h"
#include "engine/renderer/canvas/DrawPathStrokeCommand.h"
#include "engine/renderer/canvas/testing/RecordCanvasFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2::renderer::canvastest {
namespace {

using namespace canvas;
using Fill = commands::DrawPathInteriorCommand<V2C>;
using Stroke = commands::DrawPathStrokeCommand<V2T1C>;

template <class Vertex> PointF pixelOf(const Vertex& v, const Canvas& c) {
    const auto [w, h] = c.targetSize();
    return {std::round((v.x + 1.0f) * w * 0.5f * 100.0f) / 100.0f,
            std::round((1.0f - v.y) * h * 0.5f * 100.0f) / 100.0f};
}

class PathTest : public RecordCanvasFixture {
protected:
    Canvas& canvasWithPen(float width = 1.0f, std::uint32_t width2 = 1000, std::uint32_t height = 800) {
        Canvas& c = makeCanvas(width2, height);
        c.setPen(Pen(0xFFFFFFFFu, width, Pen::Solid, Pen::ButtCap, Pen::MiterJoin));
        c.setBrush(Brush::solid(0xFF0000FFu));
        return c;
    }
    // The commands of the screen's list, and the pieces chained behind each.
    static std::vector<std::pair<CanvasCommand*, int>> commandsOf(const Canvas& c) {
        std::vector<std::pair<CanvasCommand*, int>> out;
        for (CanvasCommand* command : listed(c)) {
            int pieces = 1;
            for (auto* p = static_cast<ChainableCommand*>(command)->chainFirst; p; p = p->chainFirst)
                ++pieces;
            out.emplace_back(command, pieces);
        }
        return out;
    }
};

TEST_F(PathTest, PathsNeedABeginAndEnoughPoints) {
    Canvas& c = canvasWithPen();
    c.drawRect({10, 10, 20, 20});
    c.endPath();
    EXPECT_TRUE(c.commandLists().empty()) << "no path this frame";

    c.beginPath();
    c.moveTo({10, 10});
    c.lineTo({20, 10});
    c.endPath();
    auto commands = commandsOf(c);
    ASSERT_EQ(commands.size(), 1u) << "two points: a stroke only";
    EXPECT_EQ(commands[0].first->vertexFormat, static_cast<std::uint8_t>(VertexFormat::V2T1C));

    c.beginFrame();
    c.beginPath();
    c.moveTo({10, 10});
    c.lineTo({20, 10});
    c.lineTo({20, 20});
    c.endPath(); // open, yet filled as well
    commands = commandsOf(c);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].first->vertexFormat, static_cast<std::uint8_t>(VertexFormat::V2C)) << "fill first";
    EXPECT_EQ(commands[1].first->vertexFormat, static_cast<std::uint8_t>(VertexFormat::V2T1C));
}

TEST_F(PathTest, PointsCloserThanAPixelOnlyEndTheContour) {
    Canvas& c = canvasWithPen();
    c.beginPath();
    c.moveTo({0, 0});
    c.lineTo({10, 0});
    c.lineTo({10, 10});
    c.lineTo({10.5f, 10.3f});
    c.closePath();
    c.endPath();
    auto* fill = static_cast<Fill*>(listed(c).at(0));
    ASSERT_EQ(fill->vertices.size(), 3u);
    EXPECT_EQ(pixelOf(fill->vertices[2], c), (PointF{10.5f, 10.3f}));
}

TEST_F(PathTest, SkippedPointsCountAgainstTheStroke) {
    for (int points : {3, 4}) {
        SCOPED_TRACE(points);
        Canvas& c = canvasWithPen();
        c.beginPath();
        c.moveTo({0, 0});
        c.lineTo({50, 0});
        c.lineTo({50, 50});
        if (points == 4)
            c.lineTo({0, 50});
        c.closePath(1, 1);
        c.endPath();
        EXPECT_EQ(listed(c).size(), points == 4 ? 2u : 1u) << "a stroke only when more than 1 + 1 + 1 points";
    }
}

TEST_F(PathTest, CompatibleFillsChainUnlessAStrokeLiesBetween) {
    Canvas& c = canvasWithPen();
    c.setPen(Pen::defaultPen(0));
    c.beginPath();
    c.drawRect({0, 0, 10, 10});
    c.drawRect({20, 0, 30, 10});
    c.endPath();
    auto commands = commandsOf(c);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].second, 2);
    EXPECT_EQ(commands[0].first->bounds, (PixelRect{0, 0, 30, 10}));

    c.beginFrame();
    c.beginPath();
    c.drawRect({0, 0, 10, 10});
    c.setPen(Pen(0xFFFFFFFFu, 2.0f, Pen::Solid, 0, 0));
    c.setBrush(Brush(Brush::solid(0xFF0000FFu)));
    c.state().brush.kind = Brush::NoFill;
    c.drawLine({15, 5}, {25, 5}); // a stroke over the next rectangle
    c.setPen(Pen::defaultPen(0));
    c.state().brush.kind = Brush::Solid;
    c.drawRect({20, 0, 30, 10});
    c.endPath();
    commands = commandsOf(c);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].first->vertexFormat, static_cast<std::uint8_t>(VertexFormat::V2C));
    EXPECT_EQ(commands[1].first->vertexFormat, static_cast<std::uint8_t>(VertexFormat::V2T1C));
    EXPECT_EQ(commands[2].first->bounds.left, 20u);
}

TEST_F(PathTest, ArcsAndRoundedRectanglesLieOnTheirEllipses) {
    Canvas& c = canvasWithPen();
    c.setPen(Pen::defaultPen(0));
    c.beginPath();
    c.drawArc({150, 150}, 100, 100, 7.0f, 0.5f);
    c.drawRoundRect({300, 300, 400, 350}, 80, 80); // radii cut to half the sides: an ellipse
    c.endPath();
    auto* arc = static_cast<Fill*>(listed(c).at(0));
    ASSERT_GE(arc->vertices.size(), 3u);
    auto near = [](PointF a, PointF b) {
        return std::fabs(a.x - b.x) < 0.02f && std::fabs(a.y - b.y) < 0.02f;
    };
    EXPECT_PRED2(near, pixelOf(arc->vertices.front(), c),
                 (PointF{150 + 100 * std::cos(0.5f), 150 - 100 * std::sin(0.5f)}));
    const float end = 7.0f - 6.2831855f;
    EXPECT_PRED2(near, pixelOf(arc->vertices.back(), c),
                 (PointF{150 + 100 * std::cos(end), 150 - 100 * std::sin(end)}));

    const ChainableCommand* ellipse = static_cast<ChainableCommand*>(arc)->chainFirst;
    ASSERT_NE(ellipse, nullptr);
    for (const V2C& v : static_cast<const Fill*>(ellipse)->vertices) {
        const PointF p = pixelOf(v, c);
        const float e = std::pow((p.x - 350) / 50, 2.0f) + std::pow((p.y - 325) / 25, 2.0f);
        EXPECT_NEAR(e, 1.0f, 0.01f) << p.x << ", " << p.y;
    }
}

TEST_F(PathTest, FourPointFillsSplitAlongTheInsideDiagonal) {
    struct Case {
        const char* name;
        std::vector<PointF> points;
        std::vector<std::uint16_t> indices;
        std::size_t vertices;
    };
    const Case cases[] = {
        {"convex", {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {0, 1, 2, 0, 2, 3}, 4},
        {"P1 on P3's side of P0-P2", {{0, 0}, {30, 10}, {40, 40}, {20, 10}}, {0, 1, 3, 1, 2, 3}, 4},
        {"crossing itself", {{0, 0}, {40, 40}, {40, 0}, {0, 40}}, {4, 1, 2, 4, 3, 0}, 5},
        {"crossing the other way", {{0, 0}, {40, 0}, {0, 40}, {40, 40}}, {4, 2, 3, 4, 0, 1}, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas& c = canvasWithPen();
        c.setPen(Pen::defaultPen(0));
        c.beginPath();
        c.moveTo(k.points[0]);
        for (std::size_t i = 1; i < k.points.size(); ++i)
            c.lineTo(k.points[i]);
        c.closePath();
        c.endPath();
        auto* fill = static_cast<Fill*>(listed(c).at(0));
        EXPECT_EQ(std::vector<std::uint16_t>(fill->indices.begin(), fill->indices.end()), k.indices);
        ASSERT_EQ(fill->vertices.size(), k.vertices);
        if (k.vertices == 5)
            EXPECT_EQ(pixelOf(fill->vertices[4], c), (PointF{20, 20}));
        EXPECT_FALSE(fill->clip.isSet()) << "inside the clip: no scissor";
    }
}

TEST_F(PathTest, OneSegmentStrokesAreAQuadOfThePaddedWidth) {
    struct Case {
        const char* name;
        float width;
        std::int32_t cap;
        PointF from, to;
        std::vector<PointF> corners;
    };
    const Case cases[] = {
        {"butt",
         2.0f,
         Pen::ButtCap,
         {10, 10},
         {110, 10},
         {{10, 8.75f}, {10, 11.25f}, {110, 8.75f}, {110, 11.25f}}},
        {"square",
         2.0f,
         Pen::SquareCap,
         {10, 10},
         {110, 10},
         {{8.75f, 8.75f}, {8.75f, 11.25f}, {111.25f, 8.75f}, {111.25f, 11.25f}}},
        {"thin: drawn 2 wide",
         0.5f,
         Pen::ButtCap,
         {10, 10},
         {110, 10},
         {{10, 9}, {10, 11}, {110, 9}, {110, 11}}},
        {"zero length", 2.0f, Pen::ButtCap, {10, 10}, {10, 10}, {{10, 10}, {10, 10}, {10, 10}, {10, 10}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas& c = canvasWithPen();
        c.setPen(Pen(0x80FFFFFFu, k.width, Pen::Solid, k.cap, Pen::MiterJoin));
        c.state().opacity = 0.5f;
        c.beginPath();
        c.drawLine(k.from, k.to);
        c.endPath();
        auto* stroke = static_cast<Stroke*>(listed(c).at(0));
        EXPECT_EQ(stroke->topology, 2);
        ASSERT_EQ(stroke->vertices.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(pixelOf(stroke->vertices[i], c), k.corners[i]) << i;
        EXPECT_EQ(stroke->vertices[0].s, 32767) << "along < 0: the edge at +1";
        EXPECT_EQ(stroke->vertices[3].s, -32768) << "along > 0: the edge at -1";
        EXPECT_EQ(stroke->vertices[0].color, 0x40FFFFFFu) << "pen alpha times the opacity";
    }
}

TEST_F(PathTest, PathsOutsideTheClipBuildNothingAndFarPointsAreClipped) {
    Canvas& c = canvasWithPen();
    c.beginPath();
    c.drawRect({2000, 2000, 2100, 2100});
    c.endPath();
    EXPECT_TRUE(listed(c).empty());

    c.setPen(Pen::defaultPen(0));
    c.beginPath();
    c.moveTo({10, 10});
    c.lineTo({1e9f, 10});
    c.lineTo({500, 400});
    c.closePath();
    c.endPath();
    auto* fill = static_cast<Fill*>(listed(c).at(0));
    for (const V2C& v : fill->vertices) {
        const PointF p = pixelOf(v, c);
        EXPECT_LE(p.x, 1000.0f);
        EXPECT_GE(p.x, 0.0f);
    }
    EXPECT_FALSE(fill->clip.isSet()) << "clipped geometry lies inside the clip";
}

// Strokes of equal state in one path share a command; a stroke of several pieces (more vertices than 16-bit
// indices reach) brings every one of them along.
TEST_F(PathTest, LongStrokesJoinAPendingStrokeWithAllTheirPieces) {
    Canvas& c = canvasWithPen();
    c.state().brush.kind = Brush::NoFill;
    auto zigzag = [&c](float x) {
        c.moveTo({x, 10});
        for (int i = 1; i < 40000; ++i)
            c.lineTo({x + float(i % 2) * 20, 10 + float(i) * 0.015f});
    };
    // The pieces and vertices of the one command listed.
    auto listedStroke = [&c] {
        const auto commands = listed(c);
        std::pair<int, std::size_t> counts{0, 0};
        if (commands.size() != 1)
            return counts;
        for (auto* p = static_cast<ChainableCommand*>(commands[0]); p; p = p->chainFirst) {
            ++counts.first;
            counts.second += static_cast<Stroke*>(p)->vertices.size();
        }
        return counts;
    };
    c.beginPath();
    zigzag(100);
    c.endPath();
    const auto left = listedStroke();
    EXPECT_GT(left.first, 1);
    c.beginFrame();
    c.beginPath();
    zigzag(500);
    c.endPath();
    const auto right = listedStroke();
    c.beginFrame();
    c.beginPath();
    zigzag(100);
    zigzag(500);
    c.endPath();
    const auto both = listedStroke();
    EXPECT_EQ(both.first, left.first + right.first);
    EXPECT_EQ(both.second, left.second + right.second);
}

// Each array the point vector leaves behind stays in the arena until the frame ends: growing it by doubling
// keeps a long path within a few blocks. A path past what one block holds keeps its first points.
TEST_F(PathTest, ALongPathGrowsInFewStepsAndStopsAtTheArenasLimit) {
    Canvas& c = makeCanvas(1000, 800);
    const std::size_t blocks = c.arena().blockCount();
    c.beginPath();
    c.moveTo({0, 0});
    for (int i = 1; i < 100000; ++i)
        c.lineTo({float(i % 2 * 10), 0.0f});
    ASSERT_NE(c.path(), nullptr);
    EXPECT_EQ(c.path()->points().size(), 100000u);
    EXPECT_LE(c.arena().blockCount(), blocks + 1) << "100,000 points of 8 bytes in 4 MiB blocks";

    test::LogCapture log;
    for (std::size_t i = 100000; i < Path::kMaxPoints + 10; ++i)
        c.lineTo({float(i % 2 * 10), 0.0f});
    EXPECT_EQ(c.path()->points().size(), Path::kMaxPoints);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Path of more than 524287 points; the points after them "
                                                     "are not drawn"});
}

} // namespace
} // namespace F2::renderer::canvastest

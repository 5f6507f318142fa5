#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"
#include "engine/renderer/canvas/PointF.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/renderer/canvas/StrokeGeometry.h"

#include <cstdint>
#include <vector>

namespace F2::renderer::canvas {

struct Pen;

// Turns a polyline in target pixels and a pen into one triangle strip: width (never below the canvas's
// minimum line width), dashes, caps at open ends and dash ends, joins at corners. A strip that needs more
// vertices than 16-bit indices reach comes out in pieces. One stroker per stroke command: constructed (the
// records are laid out), expanded piece by piece, dropped with the frame.
class PathStroker {
public:
    enum class StrokePointKind : std::int32_t {
        StartCap = 0,
        EndCap = 1,
        Corner = 2,
        TurningCorner = 3,
        Join = 4, // a request only: resolves to one of the corner or reversal kinds
        Reversal = 5,
        TurningReversal = 6,
    };

    // One point of the stroke: the two edges lie at `plus` and `minus` along the unit vector (nx, ny).
    struct StrokePoint {
        float x;
        float y;
        float nx;
        float ny;
        StrokePointKind kind;
        float plus;
        float minus;
    };

    // A piece of the strip addresses at most this many vertices with its 16-bit indices.
    static constexpr std::size_t maxVertices = 65536;
    // The most records one stroke lays out (as many as a path holds points); the rest of the path is not
    // drawn, with a log line.
    static constexpr std::size_t maxRecords = 524288;

    PathStroker(Arena& arena, const RectF& clip, const Pen& pen, float scale, float minLineWidth,
                const PointF* points, std::uint32_t count, bool closed);

    // Expands the records into the next piece of the strip, at most maxVertices vertices. True when the
    // stroke goes on in another piece: the next call fills a fresh geometry that starts with the last two
    // vertices of this one, so that the pieces drawn one after the other make the same triangles as one
    // strip would.
    bool expand(StrokeGeometry& output);

    void setMaxPieceVerticesForTesting(std::size_t vertices) { m_pieceVertices = vertices; }

    const ArenaDeque<StrokePoint>& records() const { return m_records; }

private:
    void layoutDashes();
    void layoutSolid();
    void layoutDashed(float unit, float offset);
    bool dashUnit(float& unit, float& offset) const;
    void addJoin(StrokePointKind kind, PointF p, PointF c, PointF q, int depth);
    bool culled(PointF a, PointF b, float unit) const;
    bool full() const { return m_records.size() >= maxRecords; }

    std::size_t vertexBound(const StrokePoint& record) const;
    void emitCap(const StrokePoint& record, StrokeGeometry& out);
    void neighbours(std::size_t j, PointF& prev, PointF& next) const;
    void emitCorner(std::size_t j, StrokeGeometry& out);
    void emitCutCorner(const StrokePoint& record, PointF prev, PointF next, float limit, StrokeGeometry& out);
    void emitRoundJoin(const StrokePoint& record, PointF prev, PointF next, StrokeGeometry& out);
    void emitReversal(std::size_t j, StrokeGeometry& out);
    void emitPair(PointF minusPoint, PointF plusPoint, float across, StrokeGeometry& out);

    RectF m_clip;
    std::vector<float> m_dashPattern;
    float m_dashOffset;
    float m_miterLimit;
    float m_width;
    std::int32_t m_capStyle;
    std::int32_t m_joinStyle;
    bool m_fitDashes;
    bool m_closed;

    float m_drawnWidth;  // W
    float m_paddedWidth; // Wp
    float m_halfWidth;   // b
    float m_dashUnit;    // U

    ArenaVector<PointF> m_points;
    ArenaDeque<StrokePoint> m_records;
    float m_runningLength = 1.0f;
    bool m_closeStrip = false;
    bool m_failed = false;

    std::size_t m_pieceVertices = maxVertices;
    std::size_t m_nextRecord = 0; // where the next piece starts
    StrokeVertex m_carry[2] = {}; // the last two vertices of the strip so far
    StrokeVertex m_head[2] = {};  // the first two, for a closed strip to end on
};

// Points on an arc of `angle` radians at radius w/2: one per pixel of arc plus one, odd, at least 3.
std::uint32_t arcSegments(float w, float angle);

} // namespace F2::renderer::canvas

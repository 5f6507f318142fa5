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
// minimum line width), dashes, caps at open ends and dash ends, joins at corners. One stroker per stroke
// command: constructed (the records are laid out), expanded once, dropped with the frame.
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

    // A stroke strip addresses at most this many vertices with its 16-bit indices.
    static constexpr std::size_t maxVertices = 65536;

    PathStroker(Arena& arena, const RectF& clip, const Pen& pen, float scale, float minLineWidth,
                const PointF* points, std::uint32_t count, bool closed);

    void expand(StrokeGeometry& output);

    const ArenaDeque<StrokePoint>& records() const { return m_records; }

private:
    void layoutDashes();
    void layoutSolid();
    void layoutDashed(float unit, float offset);
    bool dashUnit(float& unit, float& offset) const;
    void addJoin(StrokePointKind kind, PointF p, PointF c, PointF q, int depth);
    bool culled(PointF a, PointF b, float unit) const;
    bool full() const { return m_records.size() >= maxVertices / 2; }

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
};

// Points on an arc of `angle` radians at radius w/2: one per pixel of arc plus one, odd, at least 3.
std::uint32_t arcSegments(float w, float angle);

} // namespace F2::renderer::canvas

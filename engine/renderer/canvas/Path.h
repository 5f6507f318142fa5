#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"
#include "engine/renderer/canvas/PointF.h"
#include "engine/renderer/canvas/RectF.h"

#include <cstddef>
#include <cstdint>

namespace F2::renderer {
class Canvas;
}

namespace F2::renderer::canvas {

class ChainableCommand;

// The canvas's one path: points are mapped to target pixels as they are added and thinned to at least a
// pixel apart; finishing a contour turns it into at most a fill and a stroke command. Lives in the frame's
// arena and is reused contour after contour.
class Path {
public:
    static constexpr float kThinning = 0.9999999f;
    // The most points a contour keeps: its vector must fit one arena block. Later points are dropped, with a
    // log line.
    static constexpr std::size_t kMaxPoints = (Arena::blockSize - alignof(PointF)) / sizeof(PointF);

    Path(Canvas& canvas, Arena& arena);

    void reset();
    // Adds a logical point through the current transform.
    void addPoint(PointF p);
    // Ends the contour: builds the fill (brush fills, three points or more) and the stroke (pen strokes,
    // more points than the two skip counts leave out). Nothing while already finished.
    void finish(bool closed, std::uint32_t skipStart, std::uint32_t skipEnd);
    void buildFillCommand();
    void buildStrokeCommand(std::uint32_t skipStart, std::uint32_t skipEnd);

    const ArenaVector<PointF>& points() const { return m_points; }
    bool empty() const { return m_points.empty(); }
    bool isFinished() const { return m_finished; }
    bool isClosed() const { return m_closed; }
    const RectF& bounds() const { return m_bounds; }
    ChainableCommand* fillCommand() const { return m_fill; }
    ChainableCommand* strokeCommand() const { return m_stroke; }

private:
    void keep(PointF p);

    Canvas* m_canvas;
    Arena* m_arena;
    ArenaVector<PointF> m_points;
    ChainableCommand* m_fill = nullptr;
    ChainableCommand* m_stroke = nullptr;
    RectF m_bounds;
    PointF m_firstPoint;
    PointF m_lastKeptPoint;
    PointF m_pendingPoint;
    bool m_pendingValid = false;
    bool m_finished = false;
    bool m_closed = false;
    bool m_overflowLogged = false;
};

} // namespace F2::renderer::canvas

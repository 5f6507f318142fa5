#include "engine/renderer/canvas/Path.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/ClipPolygonToRect.h"
#include "engine/renderer/canvas/DrawPathInteriorCommand.h"
#include "engine/renderer/canvas/DrawPathStrokeCommand.h"
#include "engine/renderer/canvas/FillContourSplitter.h"
#include "engine/renderer/canvas/IndexListSplitter.h"
#include "engine/renderer/canvas/PathStroker.h"
#include "engine/renderer/canvas/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace F2::renderer::canvas {

namespace {

using PathFill = commands::DrawPathInteriorCommand<V2C>;
using PathStroke = commands::DrawPathStrokeCommand<V2T1C>;

constexpr float kDirectionEpsilon = 1.1920929e-07f;

RectF boundsOf(const PointF* points, std::size_t count) {
    RectF r;
    for (std::size_t i = 0; i < count; ++i)
        r.extend(points[i]);
    return r;
}

// The clip holds the bounds wholly: the command then needs no scissor and stays mergeable.
bool needsClip(const RectF& clip, const RectF& bounds) {
    const bool ordered = clip.left <= clip.right && clip.top <= clip.bottom;
    return !(ordered && clip.left <= bounds.left && clip.top <= bounds.top && clip.right >= bounds.right &&
             clip.bottom >= bounds.bottom);
}

} // namespace

Path::Path(Canvas& canvas, Arena& arena)
    : m_canvas(&canvas)
    , m_arena(&arena)
    , m_points(ArenaAllocator<PointF>(arena)) {
    m_points.reserve(64);
}

void Path::reset() {
    m_points.clear();
    m_fill = nullptr;
    m_stroke = nullptr;
    m_bounds = RectF::empty();
    m_pendingValid = false;
    m_finished = false;
    m_closed = false;
    m_overflowLogged = false;
}

// The vector doubles when full: every array it leaves behind stays in the arena until the frame ends, so
// growing by a fixed step would cost the square of the path's length.
void Path::keep(PointF p) {
    if (m_points.size() == m_points.capacity()) {
        if (m_points.size() >= kMaxPoints) {
            if (!m_overflowLogged)
                getLogger().error("Path of more than {} points; the points after them are not drawn",
                                  kMaxPoints);
            m_overflowLogged = true;
            return;
        }
        m_points.reserve(std::min(kMaxPoints, std::max<std::size_t>(64, 2 * m_points.capacity())));
    }
    m_points.push_back(p);
}

void Path::addPoint(PointF p) {
    const PointF mapped = m_canvas->toPixels(m_canvas->currentTransform().map(p));
    m_bounds.extend(mapped);
    if (m_points.empty()) {
        m_firstPoint = m_lastKeptPoint = mapped;
        keep(mapped);
    } else if (std::fabs(mapped.x - m_lastKeptPoint.x) > kThinning ||
               std::fabs(mapped.y - m_lastKeptPoint.y) > kThinning) {
        m_lastKeptPoint = mapped;
        keep(mapped);
    } else {
        m_pendingPoint = mapped;
        m_pendingValid = true;
        return;
    }
    m_pendingValid = false;
}

void Path::finish(bool closed, std::uint32_t skipStart, std::uint32_t skipEnd) {
    if (m_finished)
        return;
    m_closed = closed;
    m_finished = true;
    std::size_t n = m_points.size();
    if (n == 0)
        return;
    if (m_pendingValid) {
        m_pendingValid = false;
        if (n > 1) {
            m_points.back() = m_pendingPoint;
        } else {
            keep(m_pendingPoint);
            ++n;
        }
    }
    const PaintState& state = m_canvas->state();
    if (state.brush.kind != 0 && n > 2)
        buildFillCommand();
    if (state.pen.style != 0 && n > std::size_t{skipStart} + skipEnd + 1)
        buildStrokeCommand(skipStart, skipEnd);
}

void Path::buildFillCommand() {
    Canvas& canvas = *m_canvas;
    Arena& arena = *m_arena;
    try {
        ArenaVector<PointF> working(m_points.begin(), m_points.end(), ArenaAllocator<PointF>(arena));
        const float limit =
            static_cast<float>(canvas.logicalWidth()) * static_cast<float>(canvas.logicalHeight());
        const RectF clip = canvas.clipRectF();
        // Only coordinates far outside the drawable area are clipped: it keeps huge values from the
        // triangulator.
        if (std::any_of(working.begin(), working.end(),
                        [&](PointF p) { return std::fabs(p.x) > limit || std::fabs(p.y) > limit; }))
            working =
                clipPolygonToRect(arena, working.data(), static_cast<std::uint32_t>(working.size()), clip);
        const RectF pathBounds = boundsOf(working.data(), working.size());
        if (pathBounds.intersected(clip).isEmpty())
            return;
        const bool clipped = needsClip(clip, pathBounds);
        const std::size_t n = working.size();
        PathFill* first = nullptr;
        if (n < 3)
            return;
        if (n <= 4) {
            first = arena.make<PathFill>(canvas, arena, pathBounds, working.data(),
                                         static_cast<std::uint32_t>(n));
        } else {
            FillContourSplitter splitter(arena, working);
            const std::uint32_t loops = splitter.splitLoops();
            auto chain = [&first](PathFill* piece) {
                if (!piece)
                    return false;
                if (!first)
                    first = piece;
                else
                    first->append(piece);
                return true;
            };
            for (std::uint32_t i = 0; i < loops; ++i) {
                const FillContourSplitter::Loop loop = splitter.loop(i);
                const PointF* points = working.data() + loop.first;
                PolygonTriangulator triangulator(arena, points, loop.count);
                const ArenaVector<std::uint32_t>& indices = triangulator.triangulate();
                if (indices.empty())
                    break;
                const auto indexCount = static_cast<std::uint32_t>(indices.size());
                if (loop.count <= PathFill::maxPieceVertices) {
                    if (!chain(arena.make<PathFill>(canvas, arena, pathBounds, points, loop.count,
                                                    indices.data(), indexCount)))
                        break;
                    continue;
                }
                // More points than a piece's indices reach: the triangles go into pieces that each hold the
                // vertices they use.
                IndexListSplitter<std::uint32_t> runs;
                runs.start(indices.data(), indexCount, loop.count, false,
                           {PathFill::maxPieceVertices, indexCount});
                while (runs.next()) {
                    if (!chain(arena.make<PathFill>(
                            canvas, arena, pathBounds, points,
                            static_cast<std::uint32_t>(runs.vertices().size()), runs.indices().data(),
                            static_cast<std::uint32_t>(runs.indices().size()), runs.vertices().data())))
                        break;
                }
            }
        }
        if (first && clipped)
            first->clip = CommandClip::from(canvas.clipRect());
        m_fill = first;
    } catch (const std::bad_alloc&) {
        getLogger().critical("Out of frame memory while filling a path of {} points", m_points.size());
    }
}

void Path::buildStrokeCommand(std::uint32_t skipStart, std::uint32_t skipEnd) {
    Canvas& canvas = *m_canvas;
    Arena& arena = *m_arena;
    const Pen& pen = canvas.state().pen;
    const std::size_t m = m_points.size() - skipStart - skipEnd;
    const PointF* first = m_points.data() + skipStart;
    try {
        ArenaVector<StrokeGeometry> pieces{ArenaAllocator<StrokeGeometry>(arena)};
        if (m == 2 && pen.capStyle != Pen::RoundCap && pen.dashPattern.size() <= 1) {
            // One segment: a quad, without the stroke expansion.
            StrokeGeometry& geometry = pieces.emplace_back(arena);
            const float n = std::max(canvas.currentScale() * pen.width, canvas.minLineWidth) + 0.5f;
            const float h = n / 2;
            const PointF p0 = first[0];
            const PointF p1 = first[1];
            const PointF d{p1.x - p0.x, p1.y - p0.y};
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            const PointF dir = len > kDirectionEpsilon ? PointF{d.x / len, d.y / len} : d;
            const PointF across{-dir.y * h, dir.x * h};
            const PointF cap = pen.capStyle == Pen::SquareCap ? PointF{dir.x * h, dir.y * h} : PointF{};
            geometry.vertices.push_back({p0.x - cap.x - across.x, p0.y - cap.y - across.y, -1.0f, n});
            geometry.vertices.push_back({p0.x - cap.x + across.x, p0.y - cap.y + across.y, 1.0f, n});
            geometry.vertices.push_back({p1.x + cap.x - across.x, p1.y + cap.y - across.y, -(len + 1.0f), n});
            geometry.vertices.push_back({p1.x + cap.x + across.x, p1.y + cap.y + across.y, len + 1.0f, n});
            geometry.indices.assign({0, 1, 2, 3});
            geometry.paddedWidth = n;
            geometry.strip = true;
        } else {
            PathStroker stroker(arena, canvas.clipRectF(), pen, canvas.currentScale(), canvas.minLineWidth,
                                first, static_cast<std::uint32_t>(m), m_closed && skipStart + skipEnd == 0);
            bool more = true;
            while (more)
                more = stroker.expand(pieces.emplace_back(arena));
        }
        ArenaVector<RectF> extents{ArenaAllocator<RectF>(arena)};
        extents.reserve(pieces.size());
        RectF extent;
        std::size_t total = 0;
        float length = 0.0f;
        for (const StrokeGeometry& piece : pieces) {
            RectF& e = extents.emplace_back();
            for (const StrokeVertex& v : piece.vertices) {
                e.extend({v.x, v.y});
                length = std::max(length, std::fabs(v.along));
            }
            extent = extent.united(e);
            total += piece.vertices.size();
        }
        const RectF clip = canvas.clipRectF();
        PathStroke* head = nullptr;
        std::size_t firstVertex = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            StrokeGeometry& piece = pieces[i];
            const std::size_t count = piece.vertices.size();
            const RectF visible = extents[i].intersected(clip);
            // A piece wholly outside the clip is left out: every piece is a strip of its own.
            if (count && !piece.indices.empty() && !visible.isEmpty()) {
                auto* stroke =
                    arena.make<PathStroke>(canvas, arena, visible, piece, !head && needsClip(clip, extent),
                                           firstVertex, total, length);
                if (!stroke)
                    break;
                if (!head)
                    head = stroke;
                else
                    head->append(stroke);
            }
            firstVertex += count;
        }
        m_stroke = head;
    } catch (const std::bad_alloc&) {
        getLogger().critical("Out of frame memory while stroking a path of {} points", m_points.size());
    }
}

} // namespace F2::renderer::canvas

#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CommandsList.h"
#include "engine/renderer/canvas/Path.h"

#include <cmath>

namespace F2::renderer {

using namespace canvas;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kRadiusEpsilon = 2.3841858e-7f;
constexpr float kArrival = 1.1920929e-7f;
// A tangent arc walks about one unit a step; no arc on a screen needs more.
constexpr int kMaxArcSteps = 1 << 20;

PointF onEllipse(PointF c, float rx, float ry, float angle) {
    return {c.x + rx * std::cos(angle), c.y - ry * std::sin(angle)};
}

} // namespace

void Canvas::beginPath() {
    if (!m_path)
        m_path = m_arena.make<Path>(*this, m_arena);
    else
        m_path->reset();
}

void Canvas::moveTo(PointF p) {
    commitPath();
    m_currentPoint.back() = p;
}

void Canvas::lineTo(PointF p) {
    if (!m_path)
        return;
    if (m_path->empty())
        m_path->addPoint(m_currentPoint.back());
    m_path->addPoint(p);
    m_currentPoint.back() = p;
}

void Canvas::commitPath() {
    if (!m_path || m_path->empty())
        return;
    if (!m_path->isFinished())
        m_path->finish(false, 0, 0);
    submitPath();
}

void Canvas::closePath(std::uint32_t skipStart, std::uint32_t skipEnd) {
    if (!m_path)
        return;
    m_path->finish(true, skipStart, skipEnd);
    submitPath();
}

void Canvas::endPath() {
    commitPath();
    if (m_pendingFill) {
        addCommand(m_pendingFill);
        m_pendingFill = nullptr;
    }
    if (m_pendingStroke) {
        addCommand(m_pendingStroke);
        m_pendingStroke = nullptr;
    }
}

void Canvas::submitPath() {
    auto* fill = m_path->fillCommand();
    auto* stroke = m_path->strokeCommand();
    if (fill) {
        fill->effectIndex = m_pathFillPass;
        ChainableCommand* pending = m_pendingFill;
        if (!pending) {
            m_pendingFill = fill;
        } else if (pending->sameBatchKey(*fill) && isBatchCompatible(*pending, *fill) &&
                   !(m_pendingStroke && overlaps(m_pendingStroke->bounds, fill->bounds))) {
            pending->append(fill);
        } else {
            // A stroke between the two keeps its place: the fills do not merge past it.
            addCommand(m_pendingFill);
            m_pendingFill = fill;
            if (m_pendingStroke) {
                addCommand(m_pendingStroke);
                m_pendingStroke = nullptr;
            }
        }
    }
    if (stroke) {
        stroke->effectIndex = m_pathStrokePass;
        ChainableCommand* pending = m_pendingStroke;
        if (!pending) {
            m_pendingStroke = stroke;
        } else if (pending->sameBatchKey(*stroke) && isBatchCompatible(*pending, *stroke)) {
            pending->append(stroke);
        } else {
            if (m_pendingFill) {
                addCommand(m_pendingFill);
                m_pendingFill = nullptr;
            }
            addCommand(m_pendingStroke);
            m_pendingStroke = stroke;
        }
    }
    m_path->reset();
}

void Canvas::drawLine(PointF a, PointF b) {
    moveTo(a);
    lineTo(b);
    commitPath();
}

void Canvas::drawRect(const RectF& r) {
    moveTo({r.left, r.top});
    lineTo({r.right, r.top});
    lineTo({r.right, r.bottom});
    lineTo({r.left, r.bottom});
    if (m_path) {
        m_path->finish(true, 0, 0);
        submitPath();
    }
}

void Canvas::appendArc(PointF centre, float rx, float ry, float a0, float a1) {
    if (!(rx > 0.0f) || !(ry > 0.0f))
        return;
    const float e = std::max(0.0f, (rx + ry - 2.0f * state().pen.width) * 3.0f);
    const float steps = std::ceil(e * (a1 - a0) / kTwoPi * 0.5f);
    // A sweep backwards, or one too large to count, is drawn with the fewest segments.
    const std::uint32_t n = steps >= 3.0f && steps < 1048576.0f ? static_cast<std::uint32_t>(steps) : 3u;
    for (std::uint32_t i = 1; i < n; ++i)
        lineTo(onEllipse(centre, rx, ry, a0 + static_cast<float>(i) * (a1 - a0) / static_cast<float>(n)));
    lineTo(onEllipse(centre, rx, ry, a1));
}

void Canvas::drawRoundRect(const RectF& r, float rx, float ry) {
    if (std::fabs(rx) < kRadiusEpsilon && std::fabs(ry) < kRadiusEpsilon) {
        moveTo({r.left, r.top});
        lineTo({r.right, r.top});
        lineTo({r.right, r.bottom});
        lineTo({r.left, r.bottom});
    } else {
        if (2.0f * rx >= r.width())
            rx = r.width() / 2.0f;
        if (r.height() <= 2.0f * ry)
            ry = r.height() / 2.0f;
        moveTo({r.left + rx, r.top});
        appendArc({r.left + rx, r.top + ry}, rx, ry, 1.5707964f, 3.1415927f);
        lineTo({r.left, r.bottom - ry});
        appendArc({r.left + rx, r.bottom - ry}, rx, ry, 3.1415927f, 4.712389f);
        lineTo({r.right - rx, r.bottom});
        appendArc({r.right - rx, r.bottom - ry}, rx, ry, 4.712389f, 6.2831855f);
        lineTo({r.right, r.top + ry});
        appendArc({r.right - rx, r.top + ry}, rx, ry, 0.0f, 1.5707964f);
    }
    if (m_path) {
        m_path->finish(true, 0, 0);
        submitPath();
    }
}

void Canvas::drawArc(PointF centre, float rx, float ry, float a, float b) {
    auto wrap = [](float angle) {
        if (!std::isfinite(angle))
            return 0.0f;
        while (angle > kTwoPi)
            angle -= kTwoPi;
        while (angle < -kTwoPi)
            angle += kTwoPi;
        return angle;
    };
    a = wrap(a);
    b = wrap(b);
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    moveTo(onEllipse(centre, rx, ry, lo));
    appendArc(centre, rx, ry, lo, hi);
    commitPath();
}

void Canvas::tangentArcTo(PointF t, PointF e) {
    const PointF p = m_currentPoint.back();
    const float tl = std::sqrt(t.x * t.x + t.y * t.y);
    const PointF u{t.x / tl, t.y / tl};
    const PointF pe{e.x - p.x, e.y - p.y};
    const float r = (pe.x * pe.x + pe.y * pe.y) / (2.0f * (u.y * pe.x - u.x * pe.y));
    if (!std::isfinite(r))
        return;
    const PointF c{p.x + r * u.y, p.y - r * u.x};
    const float sign = r > 0.0f ? 1.0f : -1.0f;
    PointF q = p;
    PointF d = u;
    for (int step = 0; step < kMaxArcSteps; ++step) {
        PointF v{q.x + d.x - c.x, q.y + d.y - c.y};
        const float vl = std::sqrt(v.x * v.x + v.y * v.y);
        v = {v.x / vl, v.y / vl};
        q = {c.x + std::fabs(r) * v.x, c.y + std::fabs(r) * v.y};
        d = {v.y * sign, -v.x * sign};
        lineTo(q);
        const float dx = q.x - e.x;
        const float dy = q.y - e.y;
        if (std::max(0.0f, dx * dx + dy * dy - 2.0f) < kArrival)
            break;
    }
    lineTo(e);
}

} // namespace F2::renderer

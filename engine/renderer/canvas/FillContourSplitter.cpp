#include "engine/renderer/canvas/FillContourSplitter.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Orient2d.h"

#include <algorithm>
#include <new>

namespace F2::renderer::canvas {

namespace {

constexpr double tinyFactor = 1.1920928955078125e-07; // 2^-23

// The squared distance is taken in float, as the points are, then widened.
double squaredDistance(const PointF& a, const PointF& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return static_cast<double>(dx * dx + dy * dy);
}

bool tiny(double d) {
    return d < (d + 1.0) * tinyFactor;
}

DoublePoint widen(const PointF& p) {
    return {p.x, p.y};
}

} // namespace

FillContourSplitter::FillContourSplitter(Arena& arena, ArenaVector<PointF>& points)
    : m_arena(arena)
    , m_points(points)
    , m_loops(ArenaAllocator<Loop>(arena))
    , m_stack(ArenaAllocator<PointF>(arena)) {
    exactInit();
    clean();
}

void FillContourSplitter::clean() {
    auto erase = [this](std::int64_t position) { m_points.erase(m_points.begin() + position); };
    auto n = static_cast<std::int64_t>(m_points.size());
    for (std::int64_t k = n - 3; k >= -2;) {
        n = static_cast<std::int64_t>(m_points.size());
        if (n < 3)
            return;
        if (k >= n - 2)
            k = n - 3;
        const std::int64_t ia = (k + n) % n;
        const std::int64_t ib = (k + 1 + n) % n;
        const std::int64_t ic = (k + 2 + n) % n;
        const PointF a = m_points[ia];
        const PointF b = m_points[ib];
        const PointF c = m_points[ic];
        const double ca = squaredDistance(a, c);
        if (tiny(ca)) {
            // Out to b and back: b and c go.
            erase(std::max(ib, ic));
            erase(std::min(ib, ic));
            --k;
        } else if (tiny(squaredDistance(b, c))) {
            erase(std::max(ib, ic));
        } else if (tiny(squaredDistance(a, b))) {
            erase(std::max(ia, ib));
        } else {
            const double t = orient2d(widen(a), widen(b), widen(c));
            if (4.0 * t * t / ca < 0.1)
                erase(ib);
            --k;
        }
    }
}

FillContourSplitter::Offer FillContourSplitter::offer(const PointF& p) {
    if (m_stack.size() < 3) {
        m_stack.push_back(p);
        return Offer::Pushed;
    }
    const PointF& t1 = m_stack.back();
    const PointF& t2 = m_stack[m_stack.size() - 2];
    const double d = squaredDistance(t2, p);
    if (tiny(d)) {
        m_stack.pop_back();
        return Offer::Popped;
    }
    const double g = orient2d(widen(t2), widen(t1), widen(p));
    if (4.0 * g * g / d < 0.01) {
        m_stack.back() = p;
        return Offer::Replaced;
    }
    m_stack.push_back(p);
    return Offer::Pushed;
}

std::uint32_t FillContourSplitter::splitLoops() {
    if (m_points.size() < 3)
        return 0;
    try {
        const ArenaVector<PointF> input(m_points);
        m_points.clear();
        m_stack.clear();
        for (const PointF& p : input) {
            switch (offer(p)) {
            case Offer::Pushed:
                m_points.push_back(p);
                break;
            case Offer::Popped:
                m_points.pop_back();
                break;
            case Offer::Replaced:
                m_points.back() = p;
                break;
            }
        }
        std::uint32_t first = 0;
        auto count = static_cast<std::uint32_t>(m_points.size());
        if (count > 0) {
            // The seam: the first point once more, then the second, against the end of the loop.
            switch (offer(m_points[first])) {
            case Offer::Popped:
                m_points.resize(m_points.size() - std::min<std::size_t>(2, m_points.size()));
                break;
            case Offer::Replaced:
                m_points.pop_back();
                break;
            case Offer::Pushed:
                break;
            }
            count = static_cast<std::uint32_t>(m_points.size()) - first;
            if (count > 2) {
                switch (offer(m_points[first + 1])) {
                case Offer::Popped:
                    first += 2;
                    count -= 2;
                    break;
                case Offer::Replaced:
                    first += 1;
                    count -= 1;
                    break;
                case Offer::Pushed:
                    break;
                }
            }
        }
        if (count > 2) {
            m_loops.push_back({first, count});
            return 1;
        }
        m_points.resize(m_points.size() - std::min<std::size_t>(count, m_points.size() - first));
        return 0;
    } catch (const std::bad_alloc&) {
        getLogger().critical("Out of frame memory while preparing a fill contour of {} points",
                             m_points.size());
        m_loops.clear();
        return 0;
    }
}

FillContourSplitter::Loop FillContourSplitter::loop(std::uint32_t i) const {
    if (m_loops.empty())
        return {0, static_cast<std::uint32_t>(m_points.size())};
    return m_loops[i];
}

} // namespace F2::renderer::canvas

#include "engine/renderer/canvas/PathStroker.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Orient2d.h"
#include "engine/renderer/canvas/Pen.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace F2::renderer::canvas {

namespace {

constexpr double turnLimit = 2.220446049250313e-16;        // 2^-52
constexpr float projectionSlack = 1.1920928955078125e-07f; // 2^-23
constexpr float pi = std::numbers::pi_v<float>;

PointF operator+(PointF a, PointF b) {
    return {a.x + b.x, a.y + b.y};
}
PointF operator-(PointF a, PointF b) {
    return {a.x - b.x, a.y - b.y};
}
PointF operator*(PointF a, float s) {
    return {a.x * s, a.y * s};
}
float dot(PointF a, PointF b) {
    return a.x * b.x + a.y * b.y;
}
float length(PointF a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
DoublePoint widen(PointF p) {
    return {p.x, p.y};
}
bool finite(PointF p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The left normal (-dy, dx) of unit length; the components are scaled by the larger one first so that
// very short and very long vectors keep their direction. (0, 0) for a zero vector.
PointF normal(PointF d) {
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    if (!(m > 0.0f))
        return {0.0f, 0.0f};
    const float x = d.x / m, y = d.y / m;
    const float len = std::sqrt(x * x + y * y);
    return {-y / len, x / len};
}

PointF unit(PointF d) {
    const float len = length(d);
    return len > 0.0f ? d * (1.0f / len) : PointF{0.0f, 0.0f};
}

PointF rotate(PointF v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where the line through a with direction da meets the line through b with direction db.
template <typename T> PointF intersect(PointF a, PointF da, PointF b, PointF db) {
    const T cross = T(da.x) * T(db.y) - T(da.y) * T(db.x);
    const T s = ((T(b.x) - T(a.x)) * T(db.y) - (T(b.y) - T(a.y)) * T(db.x)) / cross;
    return {static_cast<float>(T(a.x) + s * T(da.x)), static_cast<float>(T(a.y) + s * T(da.y))};
}

// Where the line through `from` with direction d meets the line through q perpendicular to n.
PointF meetCut(PointF from, PointF d, PointF q, PointF n) {
    const float s = dot(q - from, n) / dot(d, n);
    return from + d * s;
}

} // namespace

std::uint32_t arcSegments(float w, float angle) {
    const double c = std::ceil(double(angle) * w * 0.5) + 1.0;
    if (!std::isfinite(c) || c < 0.0 || c >= 4294967296.0)
        return 3;
    return std::max<std::uint32_t>(3, static_cast<std::uint32_t>(c) | 1u);
}

PathStroker::PathStroker(Arena& arena, const RectF& clip, const Pen& pen, float scale, float minLineWidth,
                         const PointF* points, std::uint32_t count, bool closed)
    : m_clip(clip)
    , m_dashPattern(pen.dashPattern)
    , m_dashOffset(pen.dashOffset)
    , m_miterLimit(pen.miterLimit)
    , m_width(pen.width)
    , m_capStyle(pen.capStyle)
    , m_joinStyle(pen.joinStyle)
    , m_fitDashes(pen.fitDashes != 0)
    , m_closed(closed)
    , m_points(ArenaAllocator<PointF>(arena))
    , m_records(ArenaAllocator<StrokePoint>(arena)) {
    m_drawnWidth = m_width * scale > minLineWidth ? m_width * scale : minLineWidth;
    m_paddedWidth = m_drawnWidth + 0.5f;
    m_halfWidth = m_paddedWidth / 2;
    m_dashUnit = std::max(m_width, minLineWidth) * scale;
    exactInit();
    try {
        // A point repeated in place would turn its join into a zero normal and pinch the stroke to nothing.
        m_points.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (m_points.empty() || !(points[i] == m_points.back()))
                m_points.push_back(points[i]);
        }
        if (closed && m_points.size() > 2 && m_points.back() == m_points.front())
            m_points.pop_back();
        if (m_points.size() < 2)
            m_points.assign(points, points + std::min<std::uint32_t>(count, 2));
        if (m_points.size() >= 2)
            layoutDashes();
        if (full())
            getLogger().error("Stroke of {} points needs more than {} stroke points; the rest is not drawn",
                              m_points.size(), maxRecords);
    } catch (const std::bad_alloc&) {
        getLogger().critical("Out of frame memory while laying out a stroke of {} points", count);
        m_failed = true;
    }
}

void PathStroker::addJoin(StrokePointKind kind, PointF p, PointF c, PointF q, int depth) {
    StrokePoint r{c.x, c.y, 0.0f, 0.0f, kind, m_halfWidth, -m_halfWidth};
    PointF n{0.0f, 0.0f};
    const float b = m_halfWidth;
    if (kind == StrokePointKind::StartCap) {
        n = normal(q - c);
    } else if (kind == StrokePointKind::EndCap) {
        n = normal(c - p);
    } else {
        const double t = orient2d(widen(p), widen(c), widen(q));
        const bool turning = t > turnLimit;
        const PointF d = q - p;
        const float l2 = dot(d, d);
        if (4.0f * b * b > l2 || 4.0 * t * t / l2 < 0.25) {
            const float projection = dot(c - p, q - p);
            if (-projectionSlack < projection && projection < l2 + projectionSlack) {
                r.kind = turning ? StrokePointKind::TurningCorner : StrokePointKind::Corner;
                n = normal(c - p);
            } else {
                // c is the tip of a path that doubles back.
                const PointF tip = c - (p + q) * 0.5f;
                const float len = length(tip);
                r.kind = turning ? StrokePointKind::TurningReversal : StrokePointKind::Reversal;
                n = tip * (1.0f / len);
                r.plus = len;
                r.minus = -len;
            }
        } else {
            const PointF nIn = normal(c - p);
            const PointF nOut = normal(q - c);
            const PointF mPlus = intersect<double>(c + nIn * b, c - p, c + nOut * b, q - c);
            const PointF mMinus = intersect<float>(c - nIn * b, c - p, c - nOut * b, q - c);
            const float inLen = length(c - p);
            const float outLen = length(q - c);
            const float inner = turning ? length(mPlus - c) : length(mMinus - c);
            if (inner > std::min(inLen, outLen) + b && depth < 2) {
                // The inner miter point lies beyond the shorter segment: split the longer one at the
                // shorter one's length so that each corner sees segments of comparable length.
                if (outLen > inLen) {
                    const PointF s = c + (q - c) * (inLen / outLen);
                    addJoin(kind, p, c, s, depth + 1);
                    addJoin(kind, c, s, q, depth + 1);
                    return;
                }
                if (inLen > outLen) {
                    const PointF s = c + (p - c) * (outLen / inLen);
                    addJoin(kind, p, s, c, depth + 1);
                    addJoin(kind, s, c, q, depth + 1);
                    return;
                }
            }
            r.kind = turning ? StrokePointKind::TurningCorner : StrokePointKind::Corner;
            const PointF outer = mPlus - c;
            const float len = length(outer);
            n = outer * (1.0f / len);
            r.plus = len;
            r.minus = -length(mMinus - c);
        }
    }
    r.nx = n.x;
    r.ny = n.y;
    m_records.push_back(r);
}

void PathStroker::layoutDashes() {
    if (m_dashPattern.size() > 1) {
        float unit = 0.0f, offset = 0.0f;
        if (dashUnit(unit, offset)) {
            layoutDashed(unit, offset);
            // A closed path whose first dash runs on from the seam, while the last one did not reach the
            // seam: the first dash needs its own start.
            if (m_closed && !m_closeStrip && !m_records.empty() &&
                m_records.front().kind != StrokePointKind::StartCap) {
                const std::size_t before = m_records.size();
                addJoin(StrokePointKind::StartCap, m_points[0], m_points[0], m_points[1], 0);
                if (m_records.size() > before) {
                    m_records.push_front(m_records.back());
                    m_records.pop_back();
                }
            }
            return;
        }
    }
    layoutSolid();
}

void PathStroker::layoutSolid() {
    const std::size_t n = m_points.size();
    const auto& p = m_points;
    if (m_closed)
        addJoin(StrokePointKind::Join, p[n - 1], p[0], p[1], 0);
    else
        addJoin(StrokePointKind::StartCap, p[0], p[0], p[1], 0);
    for (std::size_t i = 1; i + 1 < n && !full(); ++i)
        addJoin(StrokePointKind::Join, p[i - 1], p[i], p[i + 1], 0);
    if (m_closed)
        addJoin(StrokePointKind::Join, p[n - 2], p[n - 1], p[0], 0);
    else
        addJoin(StrokePointKind::EndCap, p[n - 2], p[n - 1], p[n - 1], 0);
    m_closeStrip = m_closed;
}

// The length of one pattern unit and the starting offset into the pattern. False for a pattern that
// cannot be walked (a negative or non-finite entry, nothing but zeros): such a pen strokes solid.
bool PathStroker::dashUnit(float& unit, float& offset) const {
    const std::size_t k = m_dashPattern.size();
    float sum = 0.0f;
    for (float d : m_dashPattern) {
        if (!std::isfinite(d) || d < 0.0f)
            return false;
        sum += d;
    }
    if (!(sum > 0.0f) || !std::isfinite(sum))
        return false;
    const float U = m_dashUnit;
    const auto& d = m_dashPattern;
    if (m_fitDashes) {
        const std::size_t n = m_points.size();
        const std::size_t segments = m_closed ? n : n - 1;
        float total = 0.0f;
        for (std::size_t i = 0; i < segments; ++i)
            total += length(m_points[(i + 1) % n] - m_points[i]);
        const float period = U * sum;
        const float e = k % 2 ? 0.0f : U * d[0];
        const float g = std::max(std::floor((total - e) / period), 0.0f);
        float h = g * period;
        bool stopped = false;
        std::size_t l = 0;
        // From g periods in, a couple of pattern rounds always reach the end; the bound only guards
        // against sums that no longer grow in float.
        for (std::size_t round = 0; h < total && round < 2 * k + 4; ++round) {
            const std::size_t l1 = l + 1 < k ? l + 1 : 0;
            if (h + U * d[l] + U * d[l1] >= total) {
                unit = U * total / (h + U * d[l]);
                stopped = true;
                break;
            }
            h += U * (d[l] + d[l1]);
            l = (l1 == 0 || l1 == k - 1) ? 0 : l1 + 1;
        }
        if (!stopped)
            unit = U * total / h;
        offset = 0.0f;
    } else {
        unit = U;
        offset = U * m_dashOffset;
    }
    if (!(unit > 0.0f) || !std::isfinite(unit) || !std::isfinite(offset))
        return false;
    // The pattern repeats: an offset outside one period (negative ones included) starts at the same phase.
    const float period = unit * sum;
    offset = std::fmod(offset, period);
    if (offset < 0.0f)
        offset += period;
    return true;
}

bool PathStroker::culled(PointF a, PointF b, float unit) const {
    const float grow = unit / 2;
    const float left = std::min(a.x, b.x) - grow, right = std::max(a.x, b.x) + grow;
    const float top = std::min(a.y, b.y) - grow, bottom = std::max(a.y, b.y) + grow;
    return !(right >= m_clip.left && left <= m_clip.right && bottom >= m_clip.top && top <= m_clip.bottom);
}

void PathStroker::layoutDashed(float u, float o) {
    const auto& d = m_dashPattern;
    const std::size_t k = d.size();
    const std::size_t n = m_points.size();
    const std::size_t segments = m_closed ? n : n - 1;
    float period = 0.0f;
    for (float entry : d)
        period += u * entry;

    std::size_t i = 0;
    float end = u * d[0];
    while (end <= o) {
        i = (i + 1) % k;
        end += u * d[i];
    }
    float pos = o;
    // Whether the current piece already has records (or, on a closed path, goes on from the seam). A
    // change of entry always ends the piece; so does a part of it that is culled, so that the next visible
    // part starts with its own cap instead of bridging from the last record.
    bool continuing = m_closed;
    std::size_t idle = 0;
    auto nextEntry = [&] {
        i = (i + 1) % k;
        end += u * d[i];
        continuing = false;
    };

    for (std::size_t s = 0; s < segments && !full(); ++s) {
        PointF a = m_points[s];
        const PointF b = m_points[(s + 1) % n];
        float len = length(b - a);
        if (!(len > 0.0f))
            continue;
        const bool lastOfOpen = !m_closed && s + 1 == segments;
        const bool seam = m_closed && s + 1 == segments;
        const PointF direction = b - a;
        if (culled(a, b, u)) {
            // Nothing of this segment is drawn: step the pattern over it.
            pos += len;
            if (end + period < pos)
                end += std::floor((pos - end) / period) * period;
            while (end <= pos && idle++ <= 2 * k)
                nextEntry();
            idle = 0;
            continuing = false;
            continue;
        }
        while (!full()) {
            while (end <= pos) {
                const float before = end;
                nextEntry();
                // Entries too short to move the end in float arithmetic: the pattern cannot be walked.
                if (end == before && ++idle > 2 * k)
                    return;
            }
            const float rest = end - pos;
            const bool draws = i % 2 == 0;
            if (len <= rest) {
                if (draws && !culled(a, b, u)) {
                    if (!continuing)
                        addJoin(StrokePointKind::StartCap, a, a, a + direction, 0);
                    if (lastOfOpen) {
                        addJoin(StrokePointKind::EndCap, b - direction, b, b, 0);
                    } else if (seam && !m_records.empty() &&
                               m_records.front().kind == StrokePointKind::StartCap) {
                        // The first piece has its own start, so this one cannot run on into it.
                        addJoin(StrokePointKind::EndCap, b - direction, b, b, 0);
                    } else {
                        addJoin(StrokePointKind::Join, a, b, m_points[(s + 2) % n], 0);
                        m_closeStrip = seam;
                    }
                    continuing = true;
                } else {
                    continuing = false;
                }
                pos += len;
                break;
            }
            const PointF x = a + (b - a) * (rest / len);
            if (draws && !culled(a, x, u)) {
                if (!continuing)
                    addJoin(StrokePointKind::StartCap, a, a, a + direction, 0);
                addJoin(StrokePointKind::EndCap, x - direction, x, x, 0);
            }
            idle = rest > 0.0f ? 0 : idle + 1;
            if (idle > 2 * k)
                return;
            pos += rest;
            a = x;
            len -= rest;
            nextEntry();
        }
    }
}

std::size_t PathStroker::vertexBound(const StrokePoint& record) const {
    switch (record.kind) {
    case StrokePointKind::StartCap:
    case StrokePointKind::EndCap:
        return m_capStyle == 2 ? arcSegments(m_paddedWidth, pi) : 2;
    case StrokePointKind::Corner:
    case StrokePointKind::TurningCorner:
        return m_joinStyle == 2 ? arcSegments(m_paddedWidth, pi) + 1 : 3;
    default:
        return 2;
    }
}

bool PathStroker::expand(StrokeGeometry& out) {
    out.vertices.clear();
    out.indices.clear();
    out.paddedWidth = m_paddedWidth;
    out.strip = true;
    if (m_failed || m_nextRecord >= m_records.size())
        return false;
    const bool first = m_nextRecord == 0;
    // A closed strip ends on copies of its first two vertices: the last piece keeps room for them.
    const std::size_t room = m_pieceVertices - (m_closeStrip && m_pieceVertices > 2 ? 2 : 0);
    try {
        std::size_t vertices = first ? 0 : 2;
        for (std::size_t j = m_nextRecord; j < m_records.size() && vertices < m_pieceVertices; ++j)
            vertices += vertexBound(m_records[j]);
        vertices = std::min(vertices, m_pieceVertices);
        out.vertices.reserve(vertices);
        out.indices.reserve(vertices * 2 + 4);
        if (first) {
            m_runningLength = 1.0f;
        } else {
            out.vertices.assign(m_carry, m_carry + 2);
            out.indices.assign({0, 1});
        }
        for (std::size_t j = m_nextRecord; j < m_records.size(); ++j) {
            const StrokePoint& r = m_records[j];
            // Past the reach of 16-bit indices the strip would wrap onto its first vertices.
            if (out.vertices.size() + vertexBound(r) > room) {
                if (out.vertices.size() <= (first ? 0u : 2u)) {
                    getLogger().error("Stroke of {} points has a join of more than {} vertices; the rest is "
                                      "not drawn",
                                      m_points.size(), room);
                    break;
                }
                const std::size_t n = out.indices.size();
                m_carry[0] = out.vertices[out.indices[n - 2]];
                m_carry[1] = out.vertices[out.indices[n - 1]];
                if (first) {
                    m_head[0] = out.vertices[0];
                    m_head[1] = out.vertices[1];
                }
                m_nextRecord = j;
                return true;
            }
            if (j > 0) {
                const StrokePoint& prev = m_records[j - 1];
                m_runningLength += length(PointF{r.x, r.y} - PointF{prev.x, prev.y});
            }
            switch (r.kind) {
            case StrokePointKind::StartCap:
            case StrokePointKind::EndCap:
                emitCap(r, out);
                break;
            case StrokePointKind::Corner:
            case StrokePointKind::TurningCorner:
                emitCorner(j, out);
                break;
            default:
                emitReversal(j, out);
                break;
            }
            if (j + 1 == m_records.size() && m_closeStrip && !out.vertices.empty()) {
                if (first) {
                    out.indices.push_back(0);
                    out.indices.push_back(1);
                } else {
                    const auto f = static_cast<std::uint16_t>(out.vertices.size());
                    out.vertices.push_back(m_head[0]);
                    out.vertices.push_back(m_head[1]);
                    out.indices.push_back(f);
                    out.indices.push_back(static_cast<std::uint16_t>(f + 1));
                }
            }
        }
    } catch (const std::bad_alloc&) {
        getLogger().critical("Out of frame memory while expanding a stroke of {} points", m_points.size());
        out.vertices.clear();
        out.indices.clear();
    }
    m_nextRecord = m_records.size();
    m_runningLength = 1.0f;
    return false;
}

void PathStroker::emitPair(PointF minusPoint, PointF plusPoint, float across, StrokeGeometry& out) {
    const auto f = static_cast<std::uint16_t>(out.vertices.size());
    out.vertices.push_back({minusPoint.x, minusPoint.y, -m_runningLength, across});
    out.vertices.push_back({plusPoint.x, plusPoint.y, m_runningLength, across});
    out.indices.push_back(f);
    out.indices.push_back(static_cast<std::uint16_t>(f + 1));
}

void PathStroker::emitCap(const StrokePoint& r, StrokeGeometry& out) {
    const bool start = r.kind == StrokePointKind::StartCap;
    const PointF c{r.x, r.y};
    const PointF n{r.nx, r.ny};
    const float across = r.plus - r.minus;
    PointF minusPoint = c + n * r.minus;
    PointF plusPoint = c + n * r.plus;
    const auto f = static_cast<std::uint16_t>(out.vertices.size());
    const std::uint32_t count = m_capStyle == 2 ? arcSegments(m_paddedWidth, pi) : 2;
    if (start && !out.vertices.empty()) {
        // Break the strip with degenerate triangles up to the cap's first index: for a round cap that is
        // its tip, and breaking to its first vertex instead would bridge the gap with a real triangle.
        out.indices.push_back(out.indices.back());
        out.indices.push_back(static_cast<std::uint16_t>(m_capStyle == 2 ? f + count / 2 : f));
    }
    if (m_capStyle == 1) {
        const PointF shift = PointF{n.y, -n.x} * (start ? -m_paddedWidth / 2 : m_paddedWidth / 2);
        minusPoint = minusPoint + shift;
        plusPoint = plusPoint + shift;
    }
    if (m_capStyle != 2) {
        emitPair(minusPoint, plusPoint, across, out);
        return;
    }
    const float step = (start ? -pi : pi) / float(count - 1);
    const std::uint32_t middle = count / 2;
    const PointF spoke = minusPoint - c;
    for (std::uint32_t v = 0; v < count; ++v) {
        const PointF p = v == 0           ? minusPoint
                         : v + 1 == count ? plusPoint
                                          : c + rotate(spoke, step * float(v));
        out.vertices.push_back({p.x, p.y, v <= middle ? -m_runningLength : m_runningLength, across});
    }
    const auto m = static_cast<std::uint16_t>(f + middle);
    if (start) {
        out.indices.push_back(m);
        for (std::uint32_t k = 1; k <= middle; ++k) {
            out.indices.push_back(static_cast<std::uint16_t>(m - k));
            out.indices.push_back(static_cast<std::uint16_t>(m + k));
        }
    } else {
        for (std::uint32_t k = middle; k >= 1; --k) {
            out.indices.push_back(static_cast<std::uint16_t>(m - k));
            out.indices.push_back(static_cast<std::uint16_t>(m + k));
        }
        out.indices.push_back(m);
    }
}

void PathStroker::neighbours(std::size_t j, PointF& prev, PointF& next) const {
    const std::size_t count = m_records.size();
    const StrokePoint& before = m_records[(j + count - 1) % count];
    const StrokePoint& after = m_records[(j + 1) % count];
    prev = {before.x, before.y};
    next = {after.x, after.y};
}

void PathStroker::emitCorner(std::size_t j, StrokeGeometry& out) {
    const StrokePoint& r = m_records[j];
    const PointF c{r.x, r.y};
    PointF prev, next;
    neighbours(j, prev, next);
    if (m_joinStyle == 2) {
        emitRoundJoin(r, prev, next, out);
        return;
    }
    const float cosine = dot(unit(prev - c), unit(next - c));
    const float g = std::sqrt(std::max(1.0f - cosine, 0.0f) * 0.5f) * m_paddedWidth * 0.5f;
    const float e = (r.kind == StrokePointKind::Corner ? -r.minus : r.plus) + g;
    const float limit = m_joinStyle == 0 ? std::max(m_paddedWidth * m_miterLimit, e) : e;
    emitCutCorner(r, prev, next, limit, out);
}

void PathStroker::emitCutCorner(const StrokePoint& r, PointF prev, PointF next, float limit,
                                StrokeGeometry& out) {
    const PointF c{r.x, r.y};
    const PointF n{r.nx, r.ny};
    const PointF minusPoint = c + n * r.minus;
    const PointF plusPoint = c + n * r.plus;
    if (limit + 0.5f >= r.plus - r.minus) {
        emitPair(minusPoint, plusPoint, m_paddedWidth, out);
        return;
    }
    const PointF in = c - prev;
    const PointF outgoing = next - c;
    const bool corner = r.kind == StrokePointKind::Corner;
    // The outer tip is cut by the line perpendicular to n at `limit` from the inner offset point.
    const PointF cut = corner ? minusPoint + n * limit : plusPoint - n * limit;
    const PointF from = corner ? plusPoint : minusPoint;
    const PointF x1 = meetCut(from, in, cut, n);
    const PointF x2 = meetCut(from, outgoing, cut, n);
    // A segment that runs along the cut line (a hairpin kept as a corner, whose normal is the incoming
    // segment's) meets it at a finite but far point; such a cut is as degenerate as an infinite one.
    const float reach = m_paddedWidth * (std::max(m_miterLimit, 1.0f) + 1.0f);
    if (!finite(x1) || !finite(x2) || length(x1 - from) > reach || length(x2 - from) > reach) {
        emitPair(minusPoint, plusPoint, m_paddedWidth, out);
        return;
    }
    const auto f = static_cast<std::uint16_t>(out.vertices.size());
    const float run = m_runningLength;
    if (corner) {
        const float across = limit - r.minus;
        out.vertices.push_back({minusPoint.x, minusPoint.y, -run, across});
        out.vertices.push_back({x1.x, x1.y, run, across});
        out.vertices.push_back({x2.x, x2.y, run, across});
        for (int k : {0, 1, 0, 2})
            out.indices.push_back(static_cast<std::uint16_t>(f + k));
    } else {
        const float across = r.plus + limit;
        out.vertices.push_back({x1.x, x1.y, -run, across});
        out.vertices.push_back({plusPoint.x, plusPoint.y, run, across});
        out.vertices.push_back({x2.x, x2.y, -run, across});
        for (int k : {0, 1, 2, 1})
            out.indices.push_back(static_cast<std::uint16_t>(f + k));
    }
}

void PathStroker::emitRoundJoin(const StrokePoint& r, PointF prev, PointF next, StrokeGeometry& out) {
    const PointF c{r.x, r.y};
    const PointF n{r.nx, r.ny};
    const bool corner = r.kind == StrokePointKind::Corner;
    const float sign = corner ? -1.0f : 1.0f;
    const float wp = m_paddedWidth;
    const PointF pivot = corner ? c + n * r.minus : c + n * r.plus;
    const PointF a = pivot - normal(c - prev) * (sign * wp);
    const PointF b = pivot - normal(next - c) * (sign * wp);
    const float theta = std::acos(std::clamp(dot(b - pivot, a - pivot) / (wp * wp), -1.0f, 1.0f));
    const std::uint32_t count = arcSegments(wp, theta);
    const float across = r.plus - r.minus;
    const float run = m_runningLength;
    const auto f = static_cast<std::uint16_t>(out.vertices.size());
    if (corner) {
        out.vertices.push_back({pivot.x, pivot.y, -run, across});
        out.vertices.push_back({a.x, a.y, run, across});
    } else {
        out.vertices.push_back({a.x, a.y, -run, across});
        out.vertices.push_back({pivot.x, pivot.y, run, across});
    }
    out.indices.push_back(f);
    out.indices.push_back(static_cast<std::uint16_t>(f + 1));
    const auto pivotIndex = static_cast<std::uint16_t>(corner ? f : f + 1);
    const float step = theta / float(count - 1) * (corner ? -1.0f : 1.0f);
    const PointF spoke = a - pivot;
    for (std::uint32_t v = 1; v < count; ++v) {
        const PointF p = v + 1 == count ? b : pivot + rotate(spoke, step * float(v));
        const auto index = static_cast<std::uint16_t>(out.vertices.size());
        out.vertices.push_back({p.x, p.y, corner ? run : -run, across});
        out.indices.push_back(corner ? pivotIndex : index);
        out.indices.push_back(corner ? index : pivotIndex);
    }
}

void PathStroker::emitReversal(std::size_t j, StrokeGeometry& out) {
    const StrokePoint& r = m_records[j];
    const PointF c{r.x, r.y};
    const PointF n{r.nx, r.ny};
    PointF prev, next;
    neighbours(j, prev, next);
    const float reach = std::min({length(prev - c), length(next - c), m_paddedWidth * m_miterLimit});
    const PointF tip = c + n * reach;
    const PointF side = PointF{n.y, -n.x} * m_halfWidth;
    const float m = r.kind == StrokePointKind::Reversal ? -1.0f : 1.0f;
    const float run = m_runningLength;
    const auto f = static_cast<std::uint16_t>(out.vertices.size());
    const PointF p1 = tip + side;
    const PointF p2 = tip - side;
    out.vertices.push_back({p1.x, p1.y, m * run, m_paddedWidth});
    out.vertices.push_back({p2.x, p2.y, -m * run, m_paddedWidth});
    if (r.kind == StrokePointKind::Reversal) {
        out.indices.push_back(f);
        out.indices.push_back(static_cast<std::uint16_t>(f + 1));
    } else {
        out.indices.push_back(static_cast<std::uint16_t>(f + 1));
        out.indices.push_back(f);
    }
}

} // namespace F2::renderer::canvas

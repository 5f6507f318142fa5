#include "engine/renderer/canvas/PolygonTriangulator.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Orient2d.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace F2::renderer::canvas {

namespace {

constexpr double collinearLimit = 2.220446049250313e-16; // 2^-52
constexpr double equalKeyNudge = 1e-8;

constexpr const char* orientationMessage =
    "Failed to partition. Please check your input polygon:\n1)orientations?\n2)duplicated points?\n";
constexpr const char* walkMessage =
    "Triangulation failed. Please check your input polygon:\n1)orientations?\n2)with "
    "duplicated points?\n3)is a simple one?\n";

DoublePoint at(const PolygonTriangulator::Vertex& v) {
    return {v.x, v.y};
}

} // namespace

bool PolygonTriangulator::above(const Vertex& a, const Vertex& b) {
    return a.y > b.y || (a.y == b.y && a.x < b.x);
}

bool PolygonTriangulator::SweepBelow::operator()(const Vertex& a, const Vertex& b) const {
    return above(b, a);
}

PolygonTriangulator::EventQueue PolygonTriangulator::queueOf(Arena& arena, std::size_t capacity) {
    ArenaVector<Vertex> storage{ArenaAllocator<Vertex>(arena)};
    storage.reserve(capacity);
    return EventQueue(SweepBelow{}, std::move(storage));
}

PolygonTriangulator::PolygonTriangulator(Arena& arena, const PointF* points, std::uint32_t count)
    : m_arena(arena)
    , m_vertices(ArenaAllocator<Vertex>(arena))
    , m_edges(ArenaAllocator<Edge>(arena))
    , m_events(SweepBelow{}, ArenaVector<Vertex>(ArenaAllocator<Vertex>(arena)))
    , m_status(arena)
    , m_adjacency(ArenaAllocator<ArenaVector<std::uint32_t>>(arena))
    , m_indices(ArenaAllocator<std::uint32_t>(arena)) {
    exactInit();
    try {
        prepare(points, count);
    } catch (const std::bad_alloc&) {
        getLogger().critical("Out of frame memory while preparing a triangulation of {} points", count);
        m_vertices.clear();
    }
}

void PolygonTriangulator::prepare(const PointF* points, std::uint32_t count) {
    if (count < 3) {
        getLogger().error("Trying to triangulate a set with less than 3 point");
        return;
    }
    if (count > maxPoints) {
        getLogger().error("Trying to triangulate a set of {} points, more than {}", count, maxPoints);
        return;
    }
    double s = 0.0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const PointF& a = points[i];
        const PointF& b = points[(i + 1) % count];
        const float term = (a.y + b.y) * (b.x - a.x);
        s += term;
    }
    // A non-finite sum (overflowing or non-finite coordinates) is refused like a flat one.
    if (!(std::fabs(s) >= collinearLimit) || !std::isfinite(s)) {
        getLogger().error("Trying to triangulate a collinear set of points");
        return;
    }
    m_reversed = s > 0.0;
    addContour(points, count);
    buildEdges();
    classifyVertices();
}

void PolygonTriangulator::addContour(const PointF* points, std::uint32_t count) {
    m_vertices.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const PointF& p = points[m_reversed ? count - 1 - i : i];
        m_vertices.push_back(Vertex{i, p.x, p.y, VertexType::Input, true});
    }
}

void PolygonTriangulator::buildEdges() {
    const auto n = static_cast<std::uint32_t>(m_vertices.size());
    m_adjacency.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        m_edges.push_back(Edge{i, EdgeType::Input, i, (i + 1) % n, 0.0, 0});
        m_adjacency.emplace_back(ArenaAllocator<std::uint32_t>(m_arena));
        m_adjacency.back().push_back(i);
    }
}

void PolygonTriangulator::classifyVertices() {
    const auto n = static_cast<std::uint32_t>(m_vertices.size());
    m_events = queueOf(m_arena, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        Vertex& v = m_vertices[i];
        const Vertex& prev = m_vertices[(i + n - 1) % n];
        const Vertex& next = m_vertices[(i + 1) % n];
        const double t = orient2d(at(prev), at(v), at(next));
        if (above(prev, v) && above(v, next))
            v.type = VertexType::RegularDown;
        else if (above(v, prev) && above(next, v))
            v.type = VertexType::RegularUp;
        else if (above(prev, v) && above(next, v))
            v.type = t > 0.0 ? VertexType::End : VertexType::Merge;
        else if (above(v, prev) && above(v, next))
            v.type = t > 0.0 ? VertexType::Start : VertexType::Split;
        m_events.push(v);
    }
}

const ArenaVector<std::uint32_t>& PolygonTriangulator::triangulate() {
    if (m_vertices.empty() || m_done || !m_indices.empty())
        return m_indices;
    m_done = true;
    try {
        m_indices.reserve(3 * (m_vertices.size() - 2));
        if (partition()) {
            triangulateMonotonePieces();
            if (!coversContour()) {
                getLogger().error(walkMessage);
                m_indices.clear();
            }
        }
    } catch (const std::bad_alloc&) {
        getLogger().critical("Out of frame memory while triangulating {} points", m_vertices.size());
    }
    return m_indices;
}

// A contour that touches itself (a vertex on another edge or vertex) passes every test of the sweep and
// the walk and still yields pieces that overlap or leave the contour. Sound triangles of the contour all
// turn counter-clockwise and add up to its area; anything else is not drawn.
bool PolygonTriangulator::coversContour() const {
    const std::size_t n = m_vertices.size();
    double contour = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = m_vertices[i];
        const Vertex& b = m_vertices[(i + 1) % n];
        contour += a.x * b.y - b.x * a.y;
    }
    double covered = 0.0;
    auto stored = [&](std::uint32_t index) -> const Vertex& {
        return m_vertices[m_reversed ? n - 1 - index : index];
    };
    for (std::size_t t = 0; t + 2 < m_indices.size(); t += 3) {
        const double area =
            orient2d(at(stored(m_indices[t])), at(stored(m_indices[t + 1])), at(stored(m_indices[t + 2])));
        if (area < 0.0)
            return false;
        covered += area;
    }
    return std::fabs(covered - contour) <= 1e-6 * std::fabs(contour);
}

void PolygonTriangulator::updateSweepKeys(double y) {
    for (EdgeSplayTree::Node* node : m_status.nodes()) {
        Edge& e = m_edges[node->edge];
        const Vertex& s = m_vertices[e.start];
        const Vertex& t = m_vertices[e.end];
        const double key = s.y != t.y ? (t.x - s.x) * (y - s.y) / (t.y - s.y) + s.x : std::min(s.x, t.x);
        node->key = key;
        e.key = key;
    }
}

void PolygonTriangulator::insertEdge(Edge& edge, double y) {
    const Vertex& s = m_vertices[edge.start];
    const Vertex& t = m_vertices[edge.end];
    double key = s.y != t.y ? (t.x - s.x) * (y - s.y) / (t.y - s.y) + s.x : std::min(s.x, t.x);
    if (!m_status.insert(key, edge.id)) {
        key += equalKeyNudge;
        if (!m_status.insert(key, edge.id))
            return;
    }
    edge.key = key;
}

void PolygonTriangulator::removeEdge(const Edge& edge) {
    m_status.remove(edge.key, edge.id);
}

bool PolygonTriangulator::isMergeHelper(const Edge& edge) const {
    return m_vertices[edge.helper].type == VertexType::Merge;
}

void PolygonTriangulator::addDiagonal(std::uint32_t a, std::uint32_t b) {
    const auto id = static_cast<std::uint32_t>(m_edges.size());
    m_edges.push_back(Edge{id, EdgeType::Diagonal, a, b, 0.0, 0});
    m_adjacency[a].push_back(id);
    m_adjacency[b].push_back(id);
    ++m_diagonalCount;
}

bool PolygonTriangulator::partition() {
    if (m_events.empty() || m_events.top().type != VertexType::Start) {
        getLogger().error(orientationMessage);
        return false;
    }
    while (!m_events.empty()) {
        const Vertex v = m_events.top();
        m_events.pop();
        updateSweepKeys(v.y);
        if (!handleVertex(v))
            return false;
    }
    return true;
}

// The edge left of v gets v as its helper, after a diagonal to its old helper when that was a merge vertex.
bool PolygonTriangulator::becomeHelperOfLeftEdge(const Vertex& v, const char* failure) {
    std::uint32_t left = 0;
    if (!m_status.edgeLeftOf(v.x, left)) {
        getLogger().error(failure);
        return false;
    }
    Edge& ej = m_edges[left];
    if (isMergeHelper(ej))
        addDiagonal(v.id, ej.helper);
    ej.helper = v.id;
    return true;
}

bool PolygonTriangulator::handleVertex(const Vertex& v) {
    const auto n = static_cast<std::uint32_t>(m_vertices.size());
    Edge& ePrev = m_edges[(v.id + n - 1) % n];
    Edge& eV = m_edges[v.id];
    std::uint32_t left = 0;
    switch (v.type) {
    case VertexType::Start:
        eV.helper = v.id;
        insertEdge(eV, v.y);
        return true;
    case VertexType::End:
        if (isMergeHelper(ePrev))
            addDiagonal(v.id, ePrev.helper);
        removeEdge(ePrev);
        return true;
    case VertexType::Split: {
        if (!m_status.edgeLeftOf(v.x, left)) {
            getLogger().error("Failed to partition. handleSplitVertex\n");
            return false;
        }
        Edge& ej = m_edges[left];
        addDiagonal(v.id, ej.helper);
        ej.helper = v.id;
        eV.helper = v.id;
        insertEdge(eV, v.y);
        return true;
    }
    case VertexType::Merge:
        if (isMergeHelper(ePrev))
            addDiagonal(v.id, ePrev.helper);
        removeEdge(ePrev);
        return becomeHelperOfLeftEdge(v, "Failed to partition. handleMergeVertex\n");
    case VertexType::RegularDown:
        if (isMergeHelper(ePrev))
            addDiagonal(v.id, ePrev.helper);
        removeEdge(ePrev);
        eV.helper = v.id;
        insertEdge(eV, v.y);
        return true;
    case VertexType::RegularUp:
        return becomeHelperOfLeftEdge(v, "Failed to partition. handleVertexUp\n");
    case VertexType::Input:
        break;
    }
    getLogger().error("Failed to partition. No duplicated points please!\n");
    return false;
}

void PolygonTriangulator::triangulateMonotonePieces() {
    const std::size_t edgeCount = m_edges.size();
    const std::size_t d = m_diagonalCount;
    if (edgeCount <= d)
        return;
    std::vector<bool> visited(edgeCount, false);
    std::size_t remaining = edgeCount;
    std::uint32_t i = 0;
    ArenaVector<std::uint32_t> piece{ArenaAllocator<std::uint32_t>(m_arena)};
    for (;;) {
        Edge* e = &m_edges[i];
        piece.push_back(e->start);
        const std::uint32_t s = e->start;
        // A simple polygon's pieces close within the edge count; anything longer is a walk that the
        // diagonals of a self-crossing contour keep from closing.
        std::size_t steps = 0;
        for (;;) {
            if (e->type != EdgeType::Diagonal) {
                visited[e->id] = true;
                --remaining;
                auto& out = m_adjacency[e->start];
                out.erase(std::remove(out.begin(), out.end(), e->id), out.end());
                if (e->id == i) {
                    while (i < edgeCount && visited[i])
                        ++i;
                }
            }
            if (e->end == s)
                break;
            piece.push_back(e->end);
            std::uint32_t next = 0;
            if (++steps > edgeCount || !selectNextEdge(*e, next)) {
                getLogger().error(walkMessage);
                return;
            }
            Edge& chosen = m_edges[next];
            if (chosen.start != e->end)
                std::swap(chosen.start, chosen.end);
            e = &chosen;
        }
        triangulateMonotone(piece);
        if (d >= remaining || i >= edgeCount)
            return;
        piece.clear();
    }
}

bool PolygonTriangulator::selectNextEdge(const Edge& arriving, std::uint32_t& next) {
    const std::uint32_t v = arriving.end;
    const auto& candidates = m_adjacency[v];
    if (candidates.empty())
        return false;
    if (candidates.size() == 1) {
        next = candidates.front();
        return next != 0;
    }
    const Vertex& a = m_vertices[arriving.start];
    const Vertex& vv = m_vertices[v];
    double bestLeft = -2.0;
    double bestOther = 2.0;
    std::uint32_t left = 0;
    std::uint32_t other = 0;
    for (std::uint32_t c : candidates) {
        if (c == arriving.id)
            continue;
        Edge& edge = m_edges[c];
        if (edge.start != v)
            std::swap(edge.start, edge.end);
        const Vertex& w = m_vertices[edge.end];
        const double t = orient2d(at(a), at(vv), at(w));
        const double wx = w.x - vv.x, wy = w.y - vv.y;
        const double ax = a.x - vv.x, ay = a.y - vv.y;
        const double cosine = (wx * ax + wy * ay) / std::sqrt((wx * wx + wy * wy) * (ax * ax + ay * ay));
        if (t > 0.0 && cosine > bestLeft) {
            bestLeft = cosine;
            left = c;
        } else if (cosine < bestOther) {
            bestOther = cosine;
            other = c;
        }
    }
    next = left != 0 ? left : other;
    return next != 0;
}

void PolygonTriangulator::triangulateMonotone(const ArenaVector<std::uint32_t>& piece) {
    const std::size_t m = piece.size();
    if (m < 3)
        return;
    EventQueue heap = queueOf(m_arena, m);
    for (std::size_t k = 0; k < m; ++k) {
        Vertex copy = m_vertices[piece[k]];
        copy.chain = above(copy, m_vertices[piece[(k + 1) % m]]);
        heap.push(copy);
    }
    ArenaVector<Vertex> stack{ArenaAllocator<Vertex>(m_arena)};
    stack.reserve(m);
    stack.push_back(heap.top());
    heap.pop();
    stack.push_back(heap.top());
    heap.pop();
    while (heap.size() > 1) {
        const Vertex u = heap.top();
        if (u.chain != stack.back().chain) {
            const Vertex top = stack.back();
            while (stack.size() > 1) {
                const Vertex t = stack.back();
                stack.pop_back();
                addTriangle(u.id, t.id, stack.back().id);
            }
            stack.pop_back();
            stack.push_back(top);
            stack.push_back(u);
        } else {
            while (stack.size() > 1) {
                const Vertex& t = stack.back();
                const Vertex& s = stack[stack.size() - 2];
                const double g = orient2d(at(u), at(s), at(t));
                if ((g > 0.0 && t.chain) || (g < 0.0 && !t.chain)) {
                    addTriangle(u.id, s.id, t.id);
                    stack.pop_back();
                } else {
                    break;
                }
            }
            stack.push_back(u);
        }
        heap.pop();
    }
    const Vertex u = heap.top();
    while (stack.size() > 1) {
        const Vertex t = stack.back();
        stack.pop_back();
        addTriangle(u.id, t.id, stack.back().id);
    }
}

void PolygonTriangulator::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (a > b)
        std::swap(a, b);
    if (b > c)
        std::swap(b, c);
    if (a > b)
        std::swap(a, b);
    if (m_reversed) {
        const auto last = static_cast<std::uint32_t>(m_vertices.size() - 1);
        a = last - a;
        b = last - b;
        c = last - c;
    }
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

} // namespace F2::renderer::canvas

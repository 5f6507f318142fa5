#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"
#include "engine/renderer/canvas/EdgeSplayTree.h"
#include "engine/renderer/canvas/PointF.h"

#include <cstdint>
#include <queue>

namespace F2::renderer::canvas {

// Splits one closed contour (either direction) into y-monotone pieces with a plane sweep and triangulates
// each piece. One object per contour; every container lives in the arena given at construction. Failures
// are logged at error level and leave the index list empty (or holding the pieces finished before the
// failure). One thread at a time.
class PolygonTriangulator {
public:
    enum class VertexType : std::uint32_t {
        Input = 1, // unclassified: coincides with a neighbour
        Start = 2,
        End = 3,
        Merge = 4,
        Split = 5,
        RegularUp = 6,
        RegularDown = 7,
    };
    enum class EdgeType : std::uint32_t { Input = 1, Diagonal = 2 };

    struct Vertex {
        std::uint32_t id;
        double x;
        double y;
        VertexType type;
        bool chain; // in the per-piece copies: the vertex lies on the piece's left chain
    };

    struct Edge {
        std::uint32_t id;
        EdgeType type;
        std::uint32_t start;
        std::uint32_t end;
        double key;
        std::uint32_t helper;
    };

    // The largest contour whose per-point arrays (vertex records, the sweep's event queue) each fit one
    // arena block.
    static constexpr std::uint32_t maxPoints = (Arena::blockSize - alignof(Vertex)) / sizeof(Vertex);

    PolygonTriangulator(Arena& arena, const PointF* points, std::uint32_t count);

    // Three indices per triangle, into the input points; every triangle runs counter-clockwise with y
    // pointing up (clockwise on screen). Computed on the first call, returned again afterwards.
    const ArenaVector<std::uint32_t>& triangulate();

    std::size_t diagonalCount() const { return m_diagonalCount; }

private:
    struct SweepBelow {
        bool operator()(const Vertex& a, const Vertex& b) const;
    };
    using EventQueue = std::priority_queue<Vertex, ArenaVector<Vertex>, SweepBelow>;

    // A queue whose storage is taken whole: growing it by doubling would ask the arena for more than a block
    // holds for the largest contours.
    static EventQueue queueOf(Arena& arena, std::size_t capacity);

    void prepare(const PointF* points, std::uint32_t count);
    void addContour(const PointF* points, std::uint32_t count);
    void buildEdges();
    void classifyVertices();

    bool partition();
    void updateSweepKeys(double y);
    void insertEdge(Edge& edge, double y);
    void removeEdge(const Edge& edge);
    bool isMergeHelper(const Edge& edge) const;
    void addDiagonal(std::uint32_t a, std::uint32_t b);
    bool handleVertex(const Vertex& v);
    bool becomeHelperOfLeftEdge(const Vertex& v, const char* failure);

    void triangulateMonotonePieces();
    bool coversContour() const;
    bool selectNextEdge(const Edge& arriving, std::uint32_t& next);
    void triangulateMonotone(const ArenaVector<std::uint32_t>& piece);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    static bool above(const Vertex& a, const Vertex& b);

    Arena& m_arena;
    ArenaVector<Vertex> m_vertices;
    ArenaDeque<Edge> m_edges;
    EventQueue m_events;
    EdgeSplayTree m_status;
    // Per vertex: its outgoing boundary edge until the piece walk consumes it, and every diagonal at it.
    ArenaVector<ArenaVector<std::uint32_t>> m_adjacency;
    std::size_t m_diagonalCount = 0;
    ArenaVector<std::uint32_t> m_indices;
    bool m_reversed = false;
    bool m_done = false;
};

} // namespace F2::renderer::canvas

#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"
#include "engine/renderer/canvas/PointF.h"

#include <cstdint>

namespace F2::renderer::canvas {

// Cleans a fill contour before triangulation: spikes, repeated points and points that lie almost on the
// line through their neighbours go, and what is left comes back as at most one loop, a range of the
// caller's point vector (which is changed in place). Everything lives in the arena.
class FillContourSplitter {
public:
    struct Loop {
        std::uint32_t first;
        std::uint32_t count;
    };

    // Runs the cleaning pass on `points`.
    FillContourSplitter(Arena& arena, ArenaVector<PointF>& points);

    // Rebuilds the vector without nearly collinear points and fills the loop table; returns the number of
    // loops (0 or 1). With fewer than three points left by the cleaning pass, returns 0 and leaves the
    // vector as it is.
    std::uint32_t splitLoops();

    // Loop i; {0, size of the point vector} while the loop table is empty.
    Loop loop(std::uint32_t i) const;

private:
    enum class Offer { Pushed, Popped, Replaced };

    void clean();
    Offer offer(const PointF& p);

    Arena& m_arena;
    ArenaVector<PointF>& m_points;
    ArenaVector<Loop> m_loops;
    ArenaDeque<PointF> m_stack;
};

} // namespace F2::renderer::canvas

#pragma once

namespace F2::renderer::canvas {

struct DoublePoint {
    double x;
    double y;
};

// Constants of the adaptive orientation test, measured once per process on the running arithmetic.
struct PredicateConstants {
    double epsilon;
    double splitter;
    double resulterrbound;
    double ccwerrboundA;
    double ccwerrboundB;
    double ccwerrboundC;
};

// Computes the constants on first call (thread-safe) and returns them afterwards. orient2d calls it
// itself, so no caller can reach the predicate with unset bounds.
const PredicateConstants& exactInit();

// Positive when pa, pb, pc make a left turn (counter-clockwise with y pointing up), negative for a right
// turn, exactly zero when the three points are collinear. Only the sign is exact; the magnitude
// approximates twice the signed area. Any thread.
double orient2d(DoublePoint pa, DoublePoint pb, DoublePoint pc);

// The exact stages, for nearly collinear points; called by orient2d only.
double orient2dAdapt(DoublePoint pa, DoublePoint pb, DoublePoint pc, double detsum);

// The exact sum of the expansions e and f (nonoverlapping, increasing magnitude) into h, which must hold
// elen + flen components; zero components are dropped. Returns the length of h.
int fastExpansionSumZeroElim(int elen, const double* e, int flen, const double* f, double* h);

} // namespace F2::renderer::canvas

// Adaptive-precision orientation after Shewchuk (1997). This file must be compiled without floating-point
// contraction or fast-math: the error-free transformations below depend on every product and sum being
// rounded exactly once.
#include "engine/renderer/canvas/Orient2d.h"

namespace F2::renderer::canvas {

namespace {

PredicateConstants measureConstants() {
    PredicateConstants c{};
    double half = 0.5;
    double epsilon = 1.0;
    double splitter = 1.0;
    volatile double check = 1.0;
    double lastcheck;
    bool everyOther = true;
    do {
        lastcheck = check;
        epsilon *= half;
        if (everyOther)
            splitter *= 2.0;
        everyOther = !everyOther;
        check = 1.0 + epsilon;
    } while (check != 1.0 && check != lastcheck);
    splitter += 1.0;
    c.epsilon = epsilon;
    c.splitter = splitter;
    c.resulterrbound = (3.0 + 8.0 * epsilon) * epsilon;
    c.ccwerrboundA = (3.0 + 16.0 * epsilon) * epsilon;
    c.ccwerrboundB = (2.0 + 12.0 * epsilon) * epsilon;
    c.ccwerrboundC = (9.0 + 64.0 * epsilon) * epsilon * epsilon;
    return c;
}

inline void fastTwoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bvirt = x - a;
    y = b - bvirt;
}

inline void twoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bvirt = x - a;
    const double avirt = x - bvirt;
    const double bround = b - bvirt;
    const double around = a - avirt;
    y = around + bround;
}

inline void twoDiffTail(double a, double b, double x, double& y) {
    const double bvirt = a - x;
    const double avirt = x + bvirt;
    const double bround = bvirt - b;
    const double around = a - avirt;
    y = around + bround;
}

inline void twoDiff(double a, double b, double& x, double& y) {
    x = a - b;
    twoDiffTail(a, b, x, y);
}

inline void split(double splitter, double a, double& hi, double& lo) {
    const double c = splitter * a;
    const double abig = c - a;
    hi = c - abig;
    lo = a - hi;
}

inline void twoProduct(double splitter, double a, double b, double& x, double& y) {
    x = a * b;
    double ahi, alo, bhi, blo;
    split(splitter, a, ahi, alo);
    split(splitter, b, bhi, blo);
    const double err1 = x - ahi * bhi;
    const double err2 = err1 - alo * bhi;
    const double err3 = err2 - ahi * blo;
    y = alo * blo - err3;
}

inline void twoOneDiff(double a1, double a0, double b, double& x2, double& x1, double& x0) {
    double i;
    twoDiff(a0, b, i, x0);
    twoSum(a1, i, x2, x1);
}

// (a1 + a0) - (b1 + b0) as the four-component expansion x3..x0.
inline void twoTwoDiff(double a1, double a0, double b1, double b0, double (&x)[4]) {
    double j, zero;
    twoOneDiff(a1, a0, b0, j, zero, x[0]);
    twoOneDiff(j, zero, b1, x[3], x[2], x[1]);
}

// a*b - c*d exactly, as a four-component expansion.
inline void crossTerm(double splitter, double a, double b, double c, double d, double (&u)[4]) {
    double s1, s0, t1, t0;
    twoProduct(splitter, a, b, s1, s0);
    twoProduct(splitter, c, d, t1, t0);
    twoTwoDiff(s1, s0, t1, t0, u);
}

} // namespace

const PredicateConstants& exactInit() {
    static const PredicateConstants constants = measureConstants();
    return constants;
}

int fastExpansionSumZeroElim(int elen, const double* e, int flen, const double* f, double* h) {
    int eindex = 0;
    int findex = 0;
    double enow = e[0];
    double fnow = f[0];
    double q;
    // The published loop reads one past the end of an expansion when it advances; these reads are guarded.
    auto nextE = [&] { enow = ++eindex < elen ? e[eindex] : 0.0; };
    auto nextF = [&] { fnow = ++findex < flen ? f[findex] : 0.0; };
    if ((fnow > enow) == (fnow > -enow)) {
        q = enow;
        nextE();
    } else {
        q = fnow;
        nextF();
    }
    int hindex = 0;
    double qnew, hh;
    if (eindex < elen && findex < flen) {
        if ((fnow > enow) == (fnow > -enow)) {
            fastTwoSum(enow, q, qnew, hh);
            nextE();
        } else {
            fastTwoSum(fnow, q, qnew, hh);
            nextF();
        }
        q = qnew;
        if (hh != 0.0)
            h[hindex++] = hh;
        while (eindex < elen && findex < flen) {
            if ((fnow > enow) == (fnow > -enow)) {
                twoSum(q, enow, qnew, hh);
                nextE();
            } else {
                twoSum(q, fnow, qnew, hh);
                nextF();
            }
            q = qnew;
            if (hh != 0.0)
                h[hindex++] = hh;
        }
    }
    while (eindex < elen) {
        twoSum(q, enow, qnew, hh);
        nextE();
        q = qnew;
        if (hh != 0.0)
            h[hindex++] = hh;
    }
    while (findex < flen) {
        twoSum(q, fnow, qnew, hh);
        nextF();
        q = qnew;
        if (hh != 0.0)
            h[hindex++] = hh;
    }
    if (q != 0.0 || hindex == 0)
        h[hindex++] = q;
    return hindex;
}

double orient2dAdapt(DoublePoint pa, DoublePoint pb, DoublePoint pc, double detsum) {
    const PredicateConstants& k = exactInit();
    const double acx = pa.x - pc.x;
    const double bcx = pb.x - pc.x;
    const double acy = pa.y - pc.y;
    const double bcy = pb.y - pc.y;

    double b[4];
    crossTerm(k.splitter, acx, bcy, acy, bcx, b);
    double det = b[0] + b[1] + b[2] + b[3];
    double errbound = k.ccwerrboundB * detsum;
    if (det >= errbound || -det >= errbound)
        return det;

    double acxtail, bcxtail, acytail, bcytail;
    twoDiffTail(pa.x, pc.x, acx, acxtail);
    twoDiffTail(pb.x, pc.x, bcx, bcxtail);
    twoDiffTail(pa.y, pc.y, acy, acytail);
    twoDiffTail(pb.y, pc.y, bcy, bcytail);
    if (acxtail == 0.0 && acytail == 0.0 && bcxtail == 0.0 && bcytail == 0.0)
        return det;

    errbound = k.ccwerrboundC * detsum + k.resulterrbound * (det >= 0.0 ? det : -det);
    det += (acx * bcytail + bcy * acxtail) - (acy * bcxtail + bcx * acytail);
    if (det >= errbound || -det >= errbound)
        return det;

    double u[4];
    double c1[8], c2[12], d[16];
    crossTerm(k.splitter, acxtail, bcy, acytail, bcx, u);
    const int c1length = fastExpansionSumZeroElim(4, b, 4, u, c1);
    crossTerm(k.splitter, acx, bcytail, acy, bcxtail, u);
    const int c2length = fastExpansionSumZeroElim(c1length, c1, 4, u, c2);
    crossTerm(k.splitter, acxtail, bcytail, acytail, bcxtail, u);
    const int dlength = fastExpansionSumZeroElim(c2length, c2, 4, u, d);
    return d[dlength - 1];
}

double orient2d(DoublePoint pa, DoublePoint pb, DoublePoint pc) {
    const double detleft = (pa.x - pc.x) * (pb.y - pc.y);
    const double detright = (pa.y - pc.y) * (pb.x - pc.x);
    const double det = detleft - detright;
    double detsum;
    if (detleft > 0.0) {
        if (detright <= 0.0)
            return det;
        detsum = detleft + detright;
    } else if (detleft < 0.0) {
        if (detright >= 0.0)
            return det;
        detsum = -detleft - detright;
    } else {
        return det;
    }
    const double errbound = exactInit().ccwerrboundA * detsum;
    if (det >= errbound || -det >= errbound)
        return det;
    return orient2dAdapt(pa, pb, pc, detsum);
}

} // namespace F2::renderer::canvas

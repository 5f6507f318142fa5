#include "engine/renderer/canvas/Orient2d.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2::renderer::canvas {
namespace {

int sign(double v) {
    return (v > 0) - (v < 0);
}
int sign(__int128 v) {
    return (v > 0) - (v < 0);
}

double naive(DoublePoint a, DoublePoint b, DoublePoint c) {
    return (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
}

// Coordinates that are whole multiples of 2^-53 (all of them below 2^10) give determinants that fit an
// 128-bit integer exactly.
__int128 units(double v) {
    return static_cast<__int128>(std::ldexp(v, 53));
}
int exactSign(DoublePoint a, DoublePoint b, DoublePoint c) {
    const __int128 det = (units(a.x) - units(c.x)) * (units(b.y) - units(c.y)) -
                         (units(a.y) - units(c.y)) * (units(b.x) - units(c.x));
    return sign(det);
}

TEST(Orient2dTest, ConstantsMatchDoubleArithmetic) {
    const PredicateConstants& c = exactInit();
    EXPECT_EQ(c.epsilon, std::ldexp(1.0, -53));
    EXPECT_EQ(c.splitter, 134217729.0);
    EXPECT_EQ(&c, &exactInit());
}

TEST(Orient2dTest, PlainTurnsAndExactZero) {
    EXPECT_GT(orient2d({0, 0}, {1, 0}, {0, 1}), 0.0);
    EXPECT_LT(orient2d({0, 0}, {0, 1}, {1, 0}), 0.0);
    EXPECT_EQ(orient2d({0, 0}, {1, 1}, {2, 2}), 0.0);
    EXPECT_EQ(orient2d({3, 3}, {3, 3}, {7, -1}), 0.0);
}

// Points moved off the line y = x by a few units in the last place, near the classic failure of the plain
// determinant: the predicate must agree with exact integer arithmetic everywhere, where the plain formula
// does not.
TEST(Orient2dTest, SignIsExactWhereThePlainDeterminantFails) {
    const double ulp = std::ldexp(1.0, -53);
    const DoublePoint q{12, 12};
    const DoublePoint r{24, 24};
    int naiveWrong = 0;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            const DoublePoint p{0.5 + i * ulp, 0.5 + j * ulp};
            const int expected = exactSign(p, q, r);
            ASSERT_EQ(sign(orient2d(p, q, r)), expected) << i << "," << j;
            // Swapping two points flips the sign; rotating the three keeps it.
            ASSERT_EQ(sign(orient2d(q, p, r)), -expected);
            ASSERT_EQ(sign(orient2d(q, r, p)), expected);
            ASSERT_EQ(sign(orient2d(r, p, q)), expected);
            naiveWrong += sign(naive(p, q, r)) != expected;
        }
    }
    EXPECT_GT(naiveWrong, 100);
}

// Exactly collinear points on y = 3x whose differences round differently: exactly zero, where the plain
// determinant is not.
TEST(Orient2dTest, ExactlyCollinearGivesZero) {
    const double ulp = std::ldexp(1.0, -53);
    int naiveNonZero = 0;
    for (int i = 0; i < 512; i += 2) {
        const DoublePoint p{0.5 + i * ulp, 1.5 + 3 * i * ulp};
        const DoublePoint q{12, 36};
        const DoublePoint r{24, 72};
        ASSERT_EQ(exactSign(p, q, r), 0);
        ASSERT_EQ(orient2d(p, q, r), 0.0) << i;
        ASSERT_EQ(orient2d(r, q, p), 0.0) << i;
        naiveNonZero += naive(p, q, r) != 0.0;
    }
    EXPECT_GT(naiveNonZero, 10);
}

TEST(Orient2dTest, ExpansionSumIsExactAndDropsZeros) {
    const double e[] = {std::ldexp(1.0, -60), 1.0};
    const double f[] = {-std::ldexp(1.0, -60), 0.0, 3.0};
    double h[5];
    const int length = fastExpansionSumZeroElim(2, e, 3, f, h);
    ASSERT_EQ(length, 1);
    EXPECT_EQ(h[0], 4.0);
}

} // namespace
} // namespace F2::renderer::canvas

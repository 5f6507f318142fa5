#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vizevod {

// std::max and std::min of two doubles (the same result, not-a-number and signed zeros
// included) without a branch. Where the larger of two is a coin toss, such as a candle's move up
// or down, a mispredicted branch costs more than the rest of a series' step.
inline double branchFreeMax(double a, double b) {
#if defined(__SSE2__)
    // maxsd x, y gives x > y ? x : y; std::max(a, b) is a < b ? b : a.
    return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(b), _mm_set_sd(a)));
#else
    return std::max(a, b);
#endif
}

inline double branchFreeMin(double a, double b) {
#if defined(__SSE2__)
    // minsd x, y gives x < y ? x : y; std::min(a, b) is b < a ? b : a.
    return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(b), _mm_set_sd(a)));
#else
    return std::min(a, b);
#endif
}

// condition ? a : b, by masks.
inline double branchFreeSelect(bool condition, double a, double b) {
    const uint64_t mask = uint64_t{0} - static_cast<uint64_t>(condition);
    return std::bit_cast<double>((std::bit_cast<uint64_t>(a) & mask) | (std::bit_cast<uint64_t>(b) & ~mask));
}

// std::sqrt without its branch to the library for a negative argument (which only sets errno):
// the same value, not-a-number included, and no call that makes a loop reload its state.
inline double squareRoot(double x) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x)));
#else
    return std::sqrt(x);
#endif
}

} // namespace vizevod

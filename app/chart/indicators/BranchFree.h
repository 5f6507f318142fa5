#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace vizevod {

// std::max, std::min and std::sqrt of doubles as single instructions: the same results,
// not-a-number and signed zeros included. Where the larger of two is a coin toss, such as a
// candle's move up or down, a mispredicted branch costs more than the rest of a series' step, and
// std::sqrt keeps a branch to the library (for errno) whose call makes a loop reload its state.
#if defined(__x86_64__) && defined(__GNUC__)

inline double branchFreeMax(double a, double b) {
    // maxsd src, dst leaves dst > src ? dst : src; std::max(a, b) is a < b ? b : a.
    asm("maxsd %1, %0" : "+x"(b) : "x"(a));
    return b;
}

inline double branchFreeMin(double a, double b) {
    // minsd src, dst leaves dst < src ? dst : src; std::min(a, b) is b < a ? b : a.
    asm("minsd %1, %0" : "+x"(b) : "x"(a));
    return b;
}

inline double squareRoot(double x) {
    asm("sqrtsd %0, %0" : "+x"(x));
    return x;
}

// a > b ? x : y through a compare mask, in four instructions that stay in the vector registers.
inline double selectIfGreater(double a, double b, double x, double y) {
    double mask = b;
    asm("cmpltsd %[a], %[mask]\n\t"
        "andpd %[mask], %[x]\n\t"
        "andnpd %[y], %[mask]\n\t"
        "orpd %[mask], %[x]"
        : [mask] "+&x"(mask), [x] "+&x"(x)
        : [a] "x"(a), [y] "x"(y));
    return x;
}

#else

inline double branchFreeMax(double a, double b) {
    return std::max(a, b);
}

inline double branchFreeMin(double a, double b) {
    return std::min(a, b);
}

inline double squareRoot(double x) {
    return std::sqrt(x);
}

inline double selectIfGreater(double a, double b, double x, double y) {
    return a > b ? x : y;
}

#endif

// condition ? a : b, by masks.
inline double branchFreeSelect(bool condition, double a, double b) {
    const uint64_t mask = uint64_t{0} - static_cast<uint64_t>(condition);
    return std::bit_cast<double>((std::bit_cast<uint64_t>(a) & mask) | (std::bit_cast<uint64_t>(b) & ~mask));
}

} // namespace vizevod

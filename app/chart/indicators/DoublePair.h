#pragma once

#include <cstring>

namespace vizevod {

// Two doubles side by side in one vector register. Each lane gets the same IEEE operation a
// scalar would, so a loop that handles two items at a time gives what it gives one at a time, bit
// for bit; the compiler's own vectorising at -O2 leaves loops of unknown length alone.
using DoublePair = double __attribute__((vector_size(16)));

inline DoublePair loadPair(const double* items) {
    DoublePair pair;
    std::memcpy(&pair, items, sizeof pair);
    return pair;
}

inline void storePair(double* items, DoublePair pair) {
    std::memcpy(items, &pair, sizeof pair);
}

} // namespace vizevod

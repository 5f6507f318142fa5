#pragma once

#include <cstdint>

namespace F2 {

// The spread mark-up for the leverages from..to (inclusive).
struct MarkupRisksItemData {
    std::int32_t from = 0;
    std::int32_t to = 0;
    double value = 0;
};

} // namespace F2

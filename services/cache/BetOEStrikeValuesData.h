#pragma once

#include <cstdint>
#include <optional>

namespace F2 {

// The strike views' values of a strike selection; all absent when made.
struct BetOEStrikeValuesData {
    std::optional<double> step;
    std::optional<double> second;
    std::optional<double> third;
    std::optional<double> span;
    std::int64_t count = 0;

    // With a positive step: the step, how many whole steps fit in the value, and that many steps' span.
    void setStep(double newStep, double value);
};

} // namespace F2

#include "services/cache/BetOEStrikeValuesData.h"

namespace F2 {

void BetOEStrikeValuesData::setStep(double newStep, double value) {
    if (!(newStep > 0))
        return;
    step = newStep;
    count = static_cast<std::int64_t>(value / newStep);
    span = static_cast<double>(count) * newStep;
}

} // namespace F2

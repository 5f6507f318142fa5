#include "app/chart/engine/HeikinAshiCalculator.h"

#include "app/chart/engine/ChartData.h"

#include <algorithm>
#include <cmath>

namespace vizevod {

HeikinAshiCalculator& HeikinAshiCalculator::instance() {
    static HeikinAshiCalculator calculator;
    return calculator;
}

void HeikinAshiCalculator::onChanged(ChartData& data, int32_t from, int32_t) {
    const int32_t count = data.size();
    if (count == 0)
        return;
    int32_t seed = from > 0 ? std::min(from, count) - 1 : 0;
    while (seed > 0 && !(data.at(seed).valid() && !std::isnan(data.at(seed).haOpen)))
        --seed;
    const Candle* previous = &data.at(seed);
    for (int32_t k = seed + 1; k < count; ++k) {
        const Candle& candle = data.at(k);
        if (!candle.valid())
            continue;
        const double x = std::isnan(previous->haOpen) ? previous->open : previous->haOpen;
        data.setHeikinAshiOpen(
            k, ((previous->close + previous->open + previous->min + previous->max) * 0.25 + x) * 0.5);
        previous = &candle;
    }
}

} // namespace vizevod

#pragma once

#include "app/chart/engine/ChartDataListener.h"

namespace vizevod {

// Works out the Heikin-Ashi open of the candles of a store from the changed position on.
// One process-wide instance; a store puts it first among its listeners while Heikin-Ashi is on.
class HeikinAshiCalculator final : public ChartDataListener {
public:
    static HeikinAshiCalculator& instance();

    void onAttached(ChartData&) override {}
    void onDetached(ChartData&) override {}
    void onChanged(ChartData& data, int32_t from, int32_t count) override;
    void onCleared(ChartData&) override {}
};

} // namespace vizevod

#pragma once

#include <cstdint>

namespace vizevod {

class ChartData;

// Told of a candle store's life; from and count are logical positions (0 = oldest entry).
class ChartDataListener {
public:
    virtual ~ChartDataListener() = default;
    virtual void onAttached(ChartData& data) = 0;
    virtual void onDetached(ChartData& data) = 0;
    virtual void onChanged(ChartData& data, int32_t from, int32_t count) = 0;
    virtual void onCleared(ChartData& data) = 0;
};

} // namespace vizevod

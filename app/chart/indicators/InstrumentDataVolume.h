#pragma once

#include "app/chart/indicators/InstrumentData.h"

namespace vizevod {

// The traded volume of each candle ("Volume"), read straight from the store.
class InstrumentDataVolume final : public InstrumentData {
public:
    InstrumentDataVolume(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t) const override { return 0x6B758E; }
    float lineWidth(int32_t) const override { return 2.0f; }
    int32_t placement() const override { return 2; }
    double heightFraction() const override { return 0.2; }

private:
    int32_t backwardReach() const override { return 0; }
    int32_t recompute(int32_t, int32_t, bool) override { return candleCount(); }
};

} // namespace vizevod

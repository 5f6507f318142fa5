#pragma once

#include "app/chart/indicators/InstrumentData.h"

#include <algorithm>

namespace vizevod {

// Fractal marks over the price ("Fractal"): code 1 where a candle's max is strictly above those of
// its neighbours on both sides, 0 where its min is strictly below theirs, 2 both, -1 neither.
class InstrumentDataFractal final : public InstrumentData {
public:
    InstrumentDataFractal(ChartData* chartData, const std::string& settings);

    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    int32_t lookback() const override { return m_period / 2; }
    int32_t placement() const override { return 1; }
    uint32_t upColor() const { return m_upColor; }
    uint32_t downColor() const { return m_downColor; }

private:
    int32_t half() const { return std::max(m_period / 2, 0); }
    int32_t backwardReach() const override { return half(); }
    int32_t forwardReach() const override { return half(); }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    IdStore<double> m_codes;
    uint32_t m_upColor = 0xFF00FF;
    uint32_t m_downColor = 0xFF0000FF;
    int32_t m_period = 5;
};

} // namespace vizevod

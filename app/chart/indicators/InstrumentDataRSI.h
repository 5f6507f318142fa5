#pragma once

#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentOverValues.h"

namespace vizevod {

// The Relative Strength Index ("RSI"): gains and losses smoothed with factor 2 / (period + 1).
class InstrumentDataRSI final : public InstrumentData, public InstrumentOverValues {
public:
    InstrumentDataRSI(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t) const override { return m_color; }
    float lineWidth(int32_t line) const override { return line == 0 ? m_width : 0.0f; }
    int32_t lookback() const override { return m_period; }
    void levels(std::vector<double>& out) const override;

private:
    int32_t backwardReach() const override { return 1; }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    int32_t m_period = 14;
    IdStore<double> m_values;
    IdStore<double> m_gains;
    IdStore<double> m_losses;
    uint32_t m_color = 0;
    float m_width = 1.0f;
};

} // namespace vizevod

#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"

namespace vizevod {

// The smoothed average of the true range ("ATR").
class InstrumentDataATR final : public InstrumentData {
public:
    InstrumentDataATR(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t) const override { return m_color; }
    float lineWidth(int32_t) const override { return m_width; }
    int32_t lookback() const override { return m_period; }

private:
    int32_t backwardReach() const override { return m_average.reach() + 1; }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    AveragingKernel m_average;
    uint32_t m_color = 0xAAFFFF;
    float m_width = 1.0f;
    int32_t m_period = 14;
};

} // namespace vizevod

#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentOverValues.h"

#include <algorithm>
#include <vector>

namespace vizevod {

// The Commodity Channel Index over the typical price ("CCI").
class InstrumentDataCCI final : public InstrumentData, public InstrumentOverValues {
public:
    InstrumentDataCCI(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t) const override { return m_color; }
    float lineWidth(int32_t) const override { return m_width; }
    int32_t lookback() const override { return m_period; }
    void levels(std::vector<double>& out) const override;

private:
    int32_t backwardReach() const override { return std::max(m_period, 1); }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    uint32_t m_color = 0xAAFFFF;
    float m_width = 1.0f;
    int32_t m_period = 14;
    // The average of the typical price. A window whose typical prices are all equal has the index
    // 0: the window sums leave rounding there, and the index would divide it by rounding.
    AveragingKernel m_average;
    IdStore<double> m_values;
    // The typical prices by position, for the mean deviation of a run.
    std::vector<double> m_typical;
};

} // namespace vizevod

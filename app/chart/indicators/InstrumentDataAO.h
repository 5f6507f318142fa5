#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"

#include <algorithm>
#include <vector>

namespace vizevod {

// The Awesome Oscillator ("AwesomeOscillator"): fast minus slow simple average of the median
// price, averaged over the candle and the one before it.
class InstrumentDataAO final : public InstrumentData {
public:
    InstrumentDataAO(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    int32_t lookback() const override { return std::max(m_fastPeriod, m_slowPeriod); }
    void levels(std::vector<double>& out) const override { out.push_back(0.0); }

private:
    int32_t backwardReach() const override {
        return std::max(m_fastAverage.reach(), m_slowAverage.reach()) + 1;
    }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    int32_t m_fastPeriod = 5;
    int32_t m_slowPeriod = 34;
    AveragingKernel m_fastAverage;
    AveragingKernel m_slowAverage;
    IdStore<double> m_values;
    // Twice the median price by position, for the averages of a run.
    std::vector<double> m_twiceMedian;
};

} // namespace vizevod

#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"

#include <array>

namespace vizevod {

// Bollinger Bands ("BB"): a simple average of the close with bands at a multiple of the population
// standard deviation of the closes of the same window.
class InstrumentDataBB final : public InstrumentData {
public:
    InstrumentDataBB(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override { return line >= 0 && line < 3 ? m_colors[line] : 0; }
    float lineWidth(int32_t line) const override { return line >= 0 && line < 3 ? m_widths[line] : 0.0f; }
    int32_t lookback() const override { return m_period; }
    int32_t lineCount() const override { return 3; }
    int32_t placement() const override { return 1; }

private:
    int32_t backwardReach() const override { return m_average.reach(); }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    AveragingKernel m_average;
    IdStore<double> m_deviations;
    double m_deviationCoeff = 2.0;
    int32_t m_period = 20;
    std::array<uint32_t, 3> m_colors{};
    std::array<float, 3> m_widths{};
};

} // namespace vizevod

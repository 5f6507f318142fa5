#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"

#include <array>

namespace vizevod {

// +DI, -DI and ADX ("ADX"): exponential averages of the true range, the directional movements
// and DX.
class InstrumentDataADX final : public InstrumentData {
public:
    InstrumentDataADX(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override { return line >= 0 && line < 3 ? m_colors[line] : 0; }
    float lineWidth(int32_t line) const override { return line >= 0 && line < 3 ? m_widths[line] : 0.0f; }
    int32_t lookback() const override { return m_period; }
    int32_t lineCount() const override { return 3; }

private:
    int32_t backwardReach() const override { return 2; }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;
    SeriesValue averageAt(const AveragingKernel& average, CandleId number) const;

    AveragingKernel m_trueRangeAverage;
    AveragingKernel m_adxAverage;
    AveragingKernel m_plusAverage;
    AveragingKernel m_minusAverage;
    std::array<uint32_t, 3> m_colors{};
    std::array<float, 3> m_widths{};
    int32_t m_period = 14;
};

} // namespace vizevod

#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"

#include <algorithm>
#include <array>

namespace vizevod {

// MACD ("MACD"): fast minus slow exponential average of the close, and its exponential average.
class InstrumentDataMACD final : public InstrumentData {
public:
    InstrumentDataMACD(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override { return line >= 0 && line < 3 ? m_colors[line] : 0; }
    float lineWidth(int32_t line) const override { return line >= 0 && line < 3 ? m_widths[line] : 0.0f; }
    int32_t lookback() const override { return std::max({m_fastPeriod, m_slowPeriod, m_signalPeriod}); }
    int32_t lineCount() const override { return 2; }
    void levels(std::vector<double>& out) const override { out.push_back(0.0); }

private:
    int32_t backwardReach() const override { return 1; }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    int32_t m_fastPeriod = 12;
    int32_t m_slowPeriod = 26;
    int32_t m_signalPeriod = 9;
    AveragingKernel m_fastAverage;
    AveragingKernel m_slowAverage;
    AveragingKernel m_signalAverage;
    std::array<uint32_t, 3> m_colors{};
    std::array<float, 3> m_widths{};
};

} // namespace vizevod

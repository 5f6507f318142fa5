#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"

#include <array>

namespace vizevod {

// Jaw, teeth and lips ("Alligator"): three smoothed averages of the close, each drawn shifted
// forward by its own number of candles.
class InstrumentDataAlligator final : public InstrumentData {
public:
    InstrumentDataAlligator(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override { return line >= 0 && line < 3 ? m_colors[line] : 0; }
    float lineWidth(int32_t line) const override { return line >= 0 && line < 3 ? m_widths[line] : 0.0f; }
    int32_t lineOffset(int32_t line) const override { return line >= 0 && line < 3 ? m_offsets[line] : 0; }
    int32_t lookback() const override;
    int32_t lineCount() const override { return 3; }
    int32_t placement() const override { return 1; }

private:
    int32_t backwardReach() const override;
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    std::array<int32_t, 3> m_periods{};
    std::array<int32_t, 3> m_offsets{};
    std::array<AveragingKernel, 3> m_averages;
    std::array<uint32_t, 3> m_colors{};
    std::array<float, 3> m_widths{};
};

} // namespace vizevod

#pragma once

#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/WindowExtremes.h"

#include <algorithm>
#include <array>

namespace vizevod {

// The Ichimoku lines over the price ("Ichimoku"). Values stay at the candle they are worked out
// for; the spans' forward and the Chikou span's backward shift are line offsets.
class InstrumentDataIchimoku final : public InstrumentData {
public:
    struct IchimokuLine {
        IdStore<double> values;
        uint32_t color = 0xFFFFFF00;
        float width = 0.0f;
        int32_t offset = 0;
    };

    InstrumentDataIchimoku(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override {
        return line >= 0 && line < 5 ? m_lines[line].color : 0xFFFFFF00;
    }
    float lineWidth(int32_t line) const override {
        return line >= 0 && line < 5 ? m_lines[line].width : 0.0f;
    }
    int32_t lineOffset(int32_t line) const override {
        return line >= 0 && line < 5 ? m_lines[line].offset : 0;
    }
    int32_t lookback() const override;
    int32_t lineCount() const override { return 5; }
    int32_t placement() const override { return 1; }
    uint32_t cloudColor(int32_t line) const;

private:
    int32_t backwardReach() const override { return std::max(lookback(), 1); }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    int32_t m_tenkanPeriod = 9;
    int32_t m_kijunPeriod = 26;
    int32_t m_senkouBPeriod = 52;
    uint32_t m_cloudAColor = 0x68A269CC;
    uint32_t m_cloudBColor = 0xFD7274CC;
    std::array<IchimokuLine, 5> m_lines;
    // Tenkan, kijun and senkou span B.
    std::array<WindowExtremes, 3> m_windows;
};

} // namespace vizevod

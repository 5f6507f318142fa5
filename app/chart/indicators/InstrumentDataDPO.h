#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"

namespace vizevod {

// The Detrended Price Oscillator ("DPO"): the close minus a simple average of the close over
// "dpo_period" / 2 + 1 candles, taken at the same candle.
class InstrumentDataDPO final : public InstrumentData {
public:
    InstrumentDataDPO(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t) const override { return m_color; }
    float lineWidth(int32_t) const override { return m_width; }
    int32_t lookback() const override { return m_averageCount; }
    void levels(std::vector<double>& out) const override { out.push_back(m_zeroLinePosition); }

    uint32_t zeroLineColor() const { return m_zeroLineColor; }
    double zeroLinePosition() const { return m_zeroLinePosition; }
    float zeroLineWidth() const { return m_zeroLineWidth; }
    bool zeroLineVisible() const { return m_zeroLineVisible; }

private:
    int32_t backwardReach() const override { return m_average.reach(); }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    AveragingKernel m_average;
    IdStore<double> m_values;
    uint32_t m_color = 0xFFFFFF00;
    float m_width = 0.0f;
    int32_t m_averageCount = 8;
    bool m_zeroLineVisible = true;
    uint32_t m_zeroLineColor = 0xFFFFFF00;
    float m_zeroLineWidth = 0.0f;
    double m_zeroLinePosition = 0.0;
};

} // namespace vizevod

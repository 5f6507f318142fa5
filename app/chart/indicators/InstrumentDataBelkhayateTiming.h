#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"

#include <algorithm>

namespace vizevod {

// Belkhayate Timing ("BelkhayateTiming"): every price of a candle as (price - middle) / width of
// the band between the simple averages of the maxima and of the minima.
class InstrumentDataBelkhayateTiming final : public InstrumentData {
public:
    InstrumentDataBelkhayateTiming(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override;
    float lineWidth(int32_t line) const override;
    int32_t lookback() const override { return m_period; }
    void levels(std::vector<double>& out) const override;

    int32_t displayType() const { return m_displayType; }
    int32_t range1() const { return static_cast<int32_t>(m_range1); }
    int32_t range2() const { return static_cast<int32_t>(m_range2); }
    uint32_t range1Color() const { return m_range1Color; }
    uint32_t range2Color() const { return m_range2Color; }
    // The candle with its prices replaced by the timing values; the empty record when it has none.
    Candle timingCandleAt(CandleId number) const;

private:
    int32_t backwardReach() const override { return std::max(m_highAverage.reach(), m_lowAverage.reach()); }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    int32_t m_period = 34;
    uint32_t m_rangeLineColor = 0x22C0FAFF;
    float m_rangeLineWidth = 1.0f;
    double m_range1 = 0.0;
    double m_range2 = 0.0;
    uint32_t m_range1Color = 0x22C0FAFF;
    uint32_t m_range2Color = 0x22C0FAFF;
    uint32_t m_zeroLineColor = 0x22C0FAFF;
    float m_zeroLineWidth = 1.0f;
    uint32_t m_color = 0x22C0FAFF;
    float m_width = 1.0f;
    int32_t m_displayType = 0;
    AveragingKernel m_highAverage;
    AveragingKernel m_lowAverage;
    // How many candles of the window have max above min: with none the band is flat. Counted
    // exactly, since averages summed along the way keep rounding from earlier candles.
    IdStore<double> m_unevenCount;
    // Not-a-number where the candle has no timing values.
    IdStore<double> m_open;
    IdStore<double> m_max;
    IdStore<double> m_min;
    IdStore<double> m_close;
};

} // namespace vizevod

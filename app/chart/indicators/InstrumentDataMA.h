#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/CandleView.h"
#include "app/chart/indicators/InstrumentData.h"

namespace vizevod {

// A moving average of a candle price drawn over the price series: "SSMA", "SMA", "WMA", "EMA".
class InstrumentDataMA : public InstrumentData {
public:
    InstrumentDataMA(ChartData* chartData, const std::string& settings);

    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t) const override { return m_color; }
    float lineWidth(int32_t) const override { return m_width; }
    int32_t lineOffset(int32_t) const override { return m_offset; }
    int32_t lookback() const override { return m_period; }
    int32_t placement() const override { return 1; }

    int32_t period() const { return m_period; }
    int32_t priceSource() const { return m_priceSource; }

protected:
    // For series that take over the computation and need no average of their own.
    InstrumentDataMA(ChartData* chartData, const std::string& settings, bool withAverage);
    int32_t backwardReach() const override { return m_average.reach(); }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    AveragingKernel m_average;
    uint32_t m_color = 0xFFFFFFFF;
    float m_width = 1.0f;
    int32_t m_period = 20;
    int32_t m_offset = 0;
    int32_t m_priceSource = SourceClose;

private:
    bool m_withAverage = true;
};

// The price minus the price `period` candles earlier, in a pane of its own ("Momentum").
class InstrumentDataMomentum final : public InstrumentDataMA {
public:
    InstrumentDataMomentum(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    int32_t placement() const override { return 0; }

protected:
    int32_t backwardReach() const override { return m_period; }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

private:
    IdStore<double> m_values;
};

} // namespace vizevod

#pragma once

#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentOverValues.h"
#include "app/chart/indicators/WindowExtremes.h"

#include <algorithm>

namespace vizevod {

// Williams %R ("WilliamsRange"): where the close lies in the window's max-min range, -100 to 0.
class InstrumentDataWilliamsRange final : public InstrumentData, public InstrumentOverValues {
public:
    InstrumentDataWilliamsRange(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override { return line == 0 ? m_color : 0; }
    float lineWidth(int32_t line) const override { return line == 0 ? m_width : 0.0f; }
    int32_t lookback() const override { return m_period; }
    void levels(std::vector<double>& out) const override;
    uint32_t rangeColor() const { return m_rangeColor; }

private:
    int32_t backwardReach() const override { return std::max(m_period, 1); }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    IdStore<double> m_values;
    WindowExtremes m_window;
    int32_t m_period = 14;
    uint32_t m_color = 0x22C0FAFF;
    uint32_t m_rangeColor = 0x22C0FA33;
    float m_width = 1.0f;
    int32_t m_valueType = 0;
};

} // namespace vizevod

#pragma once

#include "app/chart/indicators/AveragingKernel.h"
#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentOverValues.h"
#include "app/chart/indicators/WindowExtremes.h"

#include <algorithm>
#include <array>

namespace vizevod {

// The slow stochastic oscillator ("Stochastic"): raw %K from the close's place in the window's
// max-min range, %K its simple average, %D the simple average of %K.
class InstrumentDataStochastic : public InstrumentData, public InstrumentOverValues {
public:
    InstrumentDataStochastic(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override;
    float lineWidth(int32_t line) const override;
    int32_t lookback() const override { return std::max(m_periodK, m_periodD); }
    int32_t lineCount() const override { return 2; }
    void levels(std::vector<double>& out) const override;

protected:
    // For KDJ, which reads its own settings and adds J = 3K - 2D.
    InstrumentDataStochastic(ChartData* chartData, const std::string& settings, bool withJ);
    void readStochasticSettings(const std::string& settings, const char* prefix);
    SeriesValue averageAt(const AveragingKernel& average, CandleId number) const;
    int32_t backwardReach() const override;
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    int32_t m_periodK = 13;
    int32_t m_smoothing = 3;
    int32_t m_periodD = 3;
    AveragingKernel m_averageD;
    AveragingKernel m_averageK;
    WindowExtremes m_window;
    IdStore<double> m_raw;
    std::array<uint32_t, 2> m_colors{};
    std::array<float, 2> m_widths{};
};

// KDJ ("KDJ"): the stochastic lines and J = 3K - 2D.
class InstrumentDataKDJ final : public InstrumentDataStochastic {
public:
    InstrumentDataKDJ(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t line) const override;
    float lineWidth(int32_t line) const override;
    int32_t lineCount() const override { return 3; }

private:
    uint32_t m_jColor = 0x22AAFF;
    float m_jWidth = 1.0f;
};

} // namespace vizevod

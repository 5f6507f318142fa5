#pragma once

#include "app/chart/indicators/InstrumentData.h"

namespace vizevod {

// Parabolic stop and reverse ("ParabolicSAR"), drawn over the price. The value at position k is
// the stop for candle k, worked out from the candles before it.
class InstrumentDataParabolic final : public InstrumentData {
public:
    InstrumentDataParabolic(ChartData* chartData, const std::string& settings);

    void updateRange(CandleId first, CandleId last) override;
    void setSettings(const std::string& settings) override;
    SeriesValue value(int32_t line, CandleId number) const override;
    uint32_t lineColor(int32_t) const override { return m_color; }
    int32_t placement() const override { return 1; }

private:
    int32_t backwardReach() const override { return 1; }
    // The stop after candle k is written while candle k is walked.
    int32_t forwardReach() const override { return 1; }
    int32_t recompute(int32_t from, int32_t dirtyEnd, bool full) override;

    // The walk's state after a candle: trend, factor, extremes, the last max and min walked.
    struct WalkState {
        bool up = true;
        double factor = 0.0;
        double extremeHigh = 0.0;
        double extremeLow = 0.0;
        double previousHigh = 0.0;
        double previousLow = 0.0;
        bool operator==(const WalkState& other) const;
    };
    static double walk(WalkState& state, double& value, double high, double low, double acceleration,
                       double maxAcceleration);
    static constexpr int32_t kCheckpointShift = 6;
    static constexpr uint32_t kCheckpointSpacing = 1u << kCheckpointShift;

    double m_acceleration = 0.02;
    double m_maxAcceleration = 0.2;
    IdStore<double> m_values;
    // The state after every candle whose id is one before a multiple of the spacing: a walk goes on
    // from there.
    IdStore<WalkState, kCheckpointShift> m_checkpoints;
    uint32_t m_color = 0x22C0FAFF;
};

} // namespace vizevod

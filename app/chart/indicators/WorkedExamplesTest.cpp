// Small worked examples of the formulas, through the manager as the chart uses the series.
#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace vizevod;

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct Bar {
    double open, high, low, close;
};

struct Example {
    const char* settings;
    std::vector<Bar> bars; // a bar with open NaN is a candle without data
    int32_t line;
    std::vector<double> expected; // NaN: no valid value
};

Bar close(double c) {
    return {c, c + 1, c - 1, c};
}

std::vector<Bar> closes(std::initializer_list<double> values) {
    std::vector<Bar> bars;
    for (double v : values)
        bars.push_back(close(v));
    return bars;
}

class WorkedExample : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExample, GivesTheWorkedValues) {
    const Example& example = GetParam();
    InstrumentManager manager;
    auto data = std::make_shared<ChartData>(&manager, 1, 5);
    ASSERT_TRUE(manager.addInstrument(data.get(), 1, example.settings));
    data->beginBatch();
    for (size_t k = 0; k < example.bars.size(); ++k) {
        const Bar& bar = example.bars[k];
        if (std::isnan(bar.open))
            continue; // leaves a placeholder between its neighbours
        Candle c;
        c.id = static_cast<CandleId>(100 + k);
        c.open = bar.open;
        c.max = bar.high;
        c.min = bar.low;
        c.close = bar.close;
        c.sizeAndValid = 60 | kCandleValidBit;
        data->mergeCandle(c);
    }
    data->endBatch();
    const InstrumentData& series = *manager.instrument(data.get(), 1);
    for (size_t k = 0; k < example.expected.size(); ++k) {
        const SeriesValue v = series.value(example.line, static_cast<CandleId>(100 + k));
        if (std::isnan(example.expected[k])) {
            EXPECT_FALSE(v.valid) << "position " << k << " gives " << v.value;
        } else {
            EXPECT_TRUE(v.valid) << "position " << k;
            EXPECT_NEAR(v.value, example.expected[k], 1e-9) << "position " << k;
        }
    }
}

const Bar kGap{kNone, kNone, kNone, kNone};

INSTANTIATE_TEST_SUITE_P(
    Formulas, WorkedExample,
    ::testing::Values(
        Example{R"({"type":"SMA","count":3})", closes({1, 2, 3, 4}), 0, {1, 1.5, 2, 3}},
        Example{R"({"type":"WMA","count":3})", closes({1, 2, 3}), 0, {1, 1.6, 14.0 / 6}},
        Example{R"({"type":"EMA","count":3})", closes({2, 4, 8}), 0, {2, 3, 5.5}},
        Example{R"({"type":"SSMA","count":3})", closes({3, 6, 9, 12}), 0, {3, 4.5, 6, 8}},
        Example{R"({"type":"EMA","count":3})",
                {close(2), close(4), kGap, close(8), close(10)},
                0,
                {2, 3, kNone, 8, 9}},
        Example{R"({"type":"SMA","count":0})", closes({5, 7}), 0, {5, 7}},
        Example{R"({"type":"BB","count":3})",
                closes({1, 2, 3}),
                0,
                {1, 1.5 + 2 * 0.5, 2 + 2 * std::sqrt(2.0 / 3)}},
        Example{R"({"type":"AwesomeOscillator","ao_period_fast":1,"ao_period_slow":1})",
                closes({1, 5, 2}),
                0,
                {0, 0, 0}},
        Example{R"({"type":"ATR","atr_period":1})",
                {{10, 12, 9, 11}, {11, 15, 10, 14}, {14, 14, 8, 9}},
                0,
                {3, 5, 6}},
        Example{R"({"type":"Momentum","count":2})", closes({1, 4, 9, 16}), 0, {kNone, kNone, 8, 12}},
        Example{R"({"type":"DPO","dpo_period":1})", {close(3), kGap, close(5)}, 0, {0, kNone, 0}},
        Example{R"({"type":"RSI","count":3})", closes({1, 2, 3}), 0, {100, 100, 100}},
        Example{R"({"type":"RSI","count":1})", closes({0.00001, 0.000012, 0.000011}), 0, {100, 100, 0}},
        Example{R"({"type":"WilliamsRange","wir_period":2})",
                {{1, 4, 2, 3}, {3, 6, 3, 6}, {6, 6, 6, 6}},
                0,
                {kNone, 0, -0}},
        Example{R"({"type":"Fractal","frac_period":5})",
                {{1, 1, 0.5, 1}, {1, 2, 0.6, 1}, {1, 5, 0.4, 1}, {1, 2, 0.6, 1}, {1, 1, 0.5, 1}},
                0,
                {-1, -1, 2, -1, -1}},
        Example{R"({"type":"Fractal","frac_period":3})",
                {{5, 6, 4, 5}, kGap, {5, 6, 4, 5}, {3, 7, 3, 3}},
                0,
                {-1, -1, -1, -1}},
        Example{R"({"type":"ParabolicSAR"})", {{10, 12, 10, 11}, {11, 13, 11, 12}}, 0, {10, 10}},
        Example{R"({"type":"ParabolicSAR"})", {{12, 14, 11, 12}, {11, 12, 10, 11}}, 0, {14, 14}},
        Example{R"({"type":"Ichimoku","ichimoku_tenkanSen_period":2})",
                {{100, 100, 100, 100}, kGap, {100, 100, 100, 100}},
                0,
                {100, 100, 100}},
        Example{R"({"type":"Ichimoku","ichimoku_tenkanSen_period":1})",
                {close(4), kGap, close(6)},
                0,
                {4, kNone, 6}},
        Example{R"({"type":"BelkhayateTiming","bt_timing_period":1})",
                {{1, 10, 0, 10}, {5, 5, 5, 5}},
                0,
                {0.5, kNone}},
        Example{R"({"type":"CCI","cci_period":3})", {{5, 5, 5, 5}, {5, 5, 5, 5}}, 0, {0, 0}},
        Example{R"({"type":"KDJ","kdj_period_dK":1,"kdj_smooth":1,"kdj_period_dD":2})",
                {{1, 10, 0, 9}, {1, 10, 0, 7}},
                2,
                {90, 3 * 70 - 2 * 80}}));

} // namespace

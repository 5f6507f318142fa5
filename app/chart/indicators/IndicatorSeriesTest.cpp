// Every native series against a plain working of its formulas, and against a series calculated
// afresh, through one sequence of changes of its candle store.
#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentManager.h"
#include "app/chart/indicators/InstrumentSet.h"
#include "app/chart/indicators/testing/ReferenceIndicators.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace vizevod;

namespace {

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double unit(uint64_t x) {
    return static_cast<double>(mix(x) >> 11) / 9007199254740992.0;
}

// Candle id's prices: a wave with noise, runs of flat candles (max = min) now and then, and
// version > 0 for corrections and live ticks.
Candle sourceCandle(CandleId id, int version = 0, double scale = 1.0) {
    const uint64_t key =
        static_cast<uint64_t>(static_cast<uint32_t>(id)) * 131 + static_cast<uint64_t>(version);
    Candle c;
    c.id = id;
    c.from = static_cast<int64_t>(id) * 60 * kNanosPerSecond;
    c.sizeAndValid = 60 | kCandleValidBit;
    c.volume = (unit(key + 7) - 0.2) * 1000;
    if ((id % 53 + 53) % 53 < 6) {
        c.open = c.close = c.min = c.max = 100 * scale;
        return c;
    }
    const double level = 100 + 8 * std::sin(id * 0.037) + 3 * std::sin(id * 0.31);
    c.open = level + (unit(key) - 0.5) * 2;
    c.close = level + (unit(key + 1) - 0.5) * 2;
    c.max = std::max(c.open, c.close) + unit(key + 2) * 1.5;
    c.min = std::min(c.open, c.close) - unit(key + 3) * 1.5;
    c.open *= scale;
    c.close *= scale;
    c.max *= scale;
    c.min *= scale;
    return c;
}

bool isHole(CandleId id) {
    return mix(static_cast<uint64_t>(static_cast<uint32_t>(id)) ^ 0x5555) % 13 == 0;
}

::testing::AssertionResult matches(const std::string& settings, const ChartData& data,
                                   const InstrumentData& series) {
    const auto lines = vizevod::testing::referenceLines(settings, vizevod::testing::referenceCandles(data));
    if (lines.empty())
        return ::testing::AssertionFailure() << "no reference for " << settings;
    const auto fresh = createSeries(settings, const_cast<ChartData*>(&data), {});
    const CandleId firstId = data.firstId();
    for (size_t line = 0; line < lines.size(); ++line) {
        for (int32_t p = 0; p < data.size(); ++p) {
            const CandleId number = firstId + p;
            const SeriesValue v = series.value(static_cast<int32_t>(line), number);
            const SeriesValue f = fresh->value(static_cast<int32_t>(line), number);
            const double r = lines[line][static_cast<size_t>(p)];
            if (v.valid != f.valid || !sameValue(v.value, f.value))
                return ::testing::AssertionFailure()
                       << "line " << line << " position " << p << ": kept " << v.value << " (" << v.valid
                       << "), a fresh calculation gives " << f.value << " (" << f.valid << ")";
            const bool expectValid = std::isfinite(r);
            const bool close = !expectValid || std::fabs(v.value - r) <= 1e-9 * (1 + std::fabs(r));
            if (v.valid != expectValid || !close)
                return ::testing::AssertionFailure()
                       << "line " << line << " position " << p << ": " << v.value << " (" << v.valid
                       << "), the formulas give " << r;
        }
    }
    return ::testing::AssertionSuccess();
}

class SeriesHarness : public ::testing::TestWithParam<std::string> {
protected:
    void addHistory(CandleId first, CandleId last, bool withHoles = true) {
        m_data->beginBatch();
        for (CandleId id = first; id <= last; ++id) {
            if (!withHoles || !isHole(id) || id == first || id == last)
                m_data->mergeCandle(sourceCandle(id));
        }
        m_data->endBatch();
    }
    void start(CandleSize size = 5) {
        m_data = std::make_shared<ChartData>(&m_manager, 1, size);
        ASSERT_TRUE(m_manager.addInstrument(m_data.get(), 7, GetParam()));
    }
    InstrumentData& series() { return *m_manager.instrument(m_data.get(), 7); }
    ::testing::AssertionResult check() { return matches(GetParam(), *m_data, series()); }

    InstrumentManager m_manager;
    std::shared_ptr<ChartData> m_data;
};

TEST_P(SeriesHarness, FollowsEveryChangeOfTheStore) {
    start();
    addHistory(1000, 1399);
    ASSERT_TRUE(check()) << "history";
    for (int version = 1; version <= 4; ++version) {
        Candle tick = sourceCandle(1399, version);
        m_data->addCandle(tick);
        ASSERT_TRUE(check()) << "tick " << version;
    }
    // Resumed runs start from state kept for the live candle: a change just behind it must not
    // leave that state stale.
    m_data->addCandle(sourceCandle(1398, 2));
    ASSERT_TRUE(check()) << "correction behind the live candle";
    m_data->addCandle(sourceCandle(1399, 5));
    ASSERT_TRUE(check()) << "tick after the correction";
    m_data->addCandle(sourceCandle(1400));
    ASSERT_TRUE(check()) << "new candle";
    m_data->addCandle(sourceCandle(1404));
    ASSERT_TRUE(check()) << "new candle after a gap";
    m_data->addCandle(sourceCandle(1250, 9));
    ASSERT_TRUE(check()) << "correction";
    addHistory(850, 999);
    ASSERT_TRUE(check()) << "history in front";
    int filled = 0;
    for (CandleId id = 1001; id < 1399 && filled < 4; id += 37) {
        for (CandleId hole = id; hole < id + 37; ++hole) {
            if (m_data->findById(hole).found())
                continue;
            m_data->addCandle(sourceCandle(hole));
            ++filled;
            ASSERT_TRUE(check()) << "hole " << hole << " filled";
            break;
        }
    }
    m_data->invalidate(1300);
    ASSERT_TRUE(check()) << "candle 1300 invalidated";
    m_data->invalidate(1404);
    ASSERT_TRUE(check()) << "newest candle invalidated";

    ASSERT_TRUE(m_data->setHeikinAshi(true));
    ASSERT_TRUE(check()) << "Heikin-Ashi";
    m_data->addCandle(sourceCandle(1400, 5));
    ASSERT_TRUE(check()) << "Heikin-Ashi tick";
    for (CandleId hole = 1100; hole < 1200; ++hole) {
        if (!m_data->findById(hole).found()) {
            m_data->addCandle(sourceCandle(hole));
            break;
        }
    }
    ASSERT_TRUE(check()) << "Heikin-Ashi fill";
    addHistory(800, 849, false);
    ASSERT_TRUE(check()) << "Heikin-Ashi history in front";
    m_data->setHeikinAshi(false);
    ASSERT_TRUE(check()) << "plain again";
}

TEST_P(SeriesHarness, StaysWithItsCandlesWhenTheRingDropsThem) {
    start();
    addHistory(1, ChartData::kCapacity);
    ASSERT_EQ(m_data->size(), ChartData::kCapacity);
    ASSERT_TRUE(check()) << "full ring";
    m_data->addCandle(sourceCandle(ChartData::kCapacity + 1));
    ASSERT_TRUE(check()) << "one candle dropped";
    m_data->addCandle(sourceCandle(ChartData::kCapacity + 1, 3));
    ASSERT_TRUE(check()) << "tick";
    m_data->addCandle(sourceCandle(ChartData::kCapacity + 5));
    ASSERT_TRUE(check()) << "four more dropped";
    m_data->addCandle(sourceCandle(-3));
    ASSERT_TRUE(check()) << "history in front drops the newest";
}

TEST_P(SeriesHarness, ANewCandleSizeGetsTheSameSeries) {
    start(5);
    addHistory(1000, 1200);
    auto other = std::make_shared<ChartData>(&m_manager, 1, 6);
    InstrumentData* copy = m_manager.instrument(other.get(), 7);
    ASSERT_NE(copy, nullptr);
    other->beginBatch();
    for (CandleId id = 500; id < 620; ++id) {
        if (!isHole(id * 3))
            other->mergeCandle(sourceCandle(id, 0, 0.5));
    }
    other->endBatch();
    EXPECT_TRUE(matches(GetParam(), *other, *copy));
    m_data.reset();
    EXPECT_EQ(m_manager.instrument(other.get(), 7), copy);
    other->addCandle(sourceCandle(620, 0, 0.5));
    EXPECT_TRUE(matches(GetParam(), *other, *copy));
}

INSTANTIATE_TEST_SUITE_P(
    NativeKinds, SeriesHarness,
    ::testing::Values(
        R"({"type":"SMA","count":5})", R"({"type":"SMA","count":300,"ma_value":"max"})",
        R"({"type":"WMA","count":6})", R"({"type":"WMA","count":270})", R"({"type":"EMA","count":4})",
        R"({"type":"SSMA","count":7,"ma_value":"open"})", R"({"type":"SSMA","count":260})",
        R"({"type":"Momentum","count":3,"ma_value":"min"})", R"({"type":"ADX","adx_period":5})",
        R"({"type":"ATR","atr_period":6})",
        R"({"type":"AwesomeOscillator","ao_period_fast":3,"ao_period_slow":8})",
        R"({"type":"Alligator","count1":6,"count2":4,"count3":3,"offset1":4,"offset2":3,"offset3":2})",
        R"({"type":"BB","count":6,"deviationCoeff":1.5})", R"({"type":"RSI","count":5})",
        R"({"type":"CCI","cci_period":6})", R"({"type":"WilliamsRange","wir_period":6})",
        R"({"type":"Stochastic","sto_period_dK":6,"sto_smooth":3,"sto_period_dD":4})",
        R"({"type":"KDJ","kdj_period_dK":5,"kdj_smooth":2,"kdj_period_dD":3})",
        R"({"type":"MACD","macd_fast_period":4,"macd_slow_period":9,"macd_sig_period":3})",
        R"({"type":"ParabolicSAR"})", R"({"type":"Fractal","frac_period":5})", R"({"type":"Volume"})",
        R"({"type":"DPO","dpo_period":9})", R"({"type":"BelkhayateTiming","bt_timing_period":6})",
        R"({"type":"Ichimoku","ichimoku_tenkanSen_period":4,"ichimoku_kijunSen_period":9,"ichimoku_senkouSpanB_period":15})"),
    [](const ::testing::TestParamInfo<std::string>& info) { return "Kind" + std::to_string(info.index); });

} // namespace

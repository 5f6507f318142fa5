// Every native series over 50,000 candles (a full calculation) and per live tick; beside Tulip
// Indicators for the kinds both have, when tools/fetch-tulip.sh has fetched its sources.
#include "app/chart/engine/ChartData.h"
#include "app/chart/indicators/InstrumentData.h"
#include "app/chart/indicators/InstrumentManager.h"
#include "app/chart/indicators/InstrumentSet.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef ZR_WITH_TULIP
extern "C" {
int ti_sma(int, const double* const*, const double*, double* const*);
int ti_ema(int, const double* const*, const double*, double* const*);
int ti_wma(int, const double* const*, const double*, double* const*);
int ti_rsi(int, const double* const*, const double*, double* const*);
int ti_macd(int, const double* const*, const double*, double* const*);
int ti_bbands(int, const double* const*, const double*, double* const*);
int ti_atr(int, const double* const*, const double*, double* const*);
int ti_adx(int, const double* const*, const double*, double* const*);
int ti_cci(int, const double* const*, const double*, double* const*);
int ti_stoch(int, const double* const*, const double*, double* const*);
int ti_psar(int, const double* const*, const double*, double* const*);
int ti_willr(int, const double* const*, const double*, double* const*);
int ti_ao(int, const double* const*, const double*, double* const*);
int ti_dpo(int, const double* const*, const double*, double* const*);
int ti_mom(int, const double* const*, const double*, double* const*);
}
#endif

using namespace vizevod;

namespace {

constexpr int32_t kCandles = ChartData::kCapacity;

struct Market {
    std::shared_ptr<ChartData> data = std::make_shared<ChartData>(1, 5);
    std::vector<double> high, low, close;

    Market() {
        std::mt19937_64 random(42);
        std::normal_distribution<double> step(0.0, 0.002);
        std::uniform_real_distribution<double> wick(0.0, 0.001);
        double price = 1.1;
        data->beginBatch();
        for (int32_t id = 1; id <= kCandles; ++id) {
            Candle c;
            c.id = id;
            c.from = static_cast<int64_t>(id) * 60 * kNanosPerSecond;
            c.sizeAndValid = 60 | kCandleValidBit;
            c.open = price;
            price *= std::exp(step(random));
            c.close = price;
            c.max = std::max(c.open, c.close) * (1 + wick(random));
            c.min = std::min(c.open, c.close) * (1 - wick(random));
            c.volume = 100;
            data->mergeCandle(c);
            high.push_back(c.max);
            low.push_back(c.min);
            close.push_back(c.close);
        }
        data->endBatch();
    }
};

Market& market() {
    static Market instance;
    return instance;
}

struct Kind {
    const char* name;
    const char* settings;
};

const Kind kKinds[] = {
    {"SMA", R"({"type":"SMA","count":20})"},
    {"EMA", R"({"type":"EMA","count":20})"},
    {"WMA", R"({"type":"WMA","count":20})"},
    {"SSMA", R"({"type":"SSMA","count":20})"},
    {"RSI", R"({"type":"RSI","count":14})"},
    {"MACD", R"({"type":"MACD","macd_fast_period":12,"macd_slow_period":26,"macd_sig_period":9})"},
    {"BB", R"({"type":"BB","count":20,"deviationCoeff":2})"},
    {"ATR", R"({"type":"ATR","atr_period":14})"},
    {"ADX", R"({"type":"ADX","adx_period":14})"},
    {"CCI", R"({"type":"CCI","cci_period":14})"},
    {"Stochastic", R"({"type":"Stochastic","sto_period_dK":14,"sto_smooth":3,"sto_period_dD":3})"},
    {"ParabolicSAR", R"({"type":"ParabolicSAR","sar_accel":0.02,"sar_maxaccel":0.2})"},
    {"WilliamsRange", R"({"type":"WilliamsRange","wir_period":14})"},
    {"AwesomeOscillator", R"({"type":"AwesomeOscillator","ao_period_fast":5,"ao_period_slow":34})"},
    {"DPO", R"({"type":"DPO","dpo_period":14})"},
    {"Momentum", R"({"type":"Momentum","count":10})"},
    {"Alligator", R"({"type":"Alligator"})"},
    {"KDJ", R"({"type":"KDJ"})"},
    {"Fractal", R"({"type":"Fractal"})"},
    {"Volume", R"({"type":"Volume"})"},
    {"BelkhayateTiming", R"({"type":"BelkhayateTiming"})"},
    {"Ichimoku", R"({"type":"Ichimoku"})"},
};

void fullCalculation(benchmark::State& state, const char* settings) {
    auto series = createSeries(settings, market().data.get(), {});
    for (auto _ : state) {
        series->recalculateAll();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCandles);
}

// The floor of any full calculation: one pass over the store's packed closes.
void readCloses(benchmark::State& state) {
    const CandleColumns columns = market().data->columns();
    const int32_t n = market().data->size();
    for (auto _ : state) {
        double sum = 0.0;
        for (int32_t k = 0; k < n; ++k) {
            if (columns.valid[k])
                sum += columns.close[k];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCandles);
}

// A store of its own with the market's candles, told to the manager.
std::shared_ptr<ChartData> storeFor(InstrumentManager& manager) {
    auto data = std::make_shared<ChartData>(&manager, 1, 5);
    data->beginBatch();
    for (int32_t k = 0; k < market().data->size(); ++k)
        data->mergeCandle(market().data->at(k));
    data->endBatch();
    return data;
}

// A live tick: the newest candle's close moves; the store tells its manager, which brings the
// one series up to date.
void liveTick(benchmark::State& state, const char* settings) {
    InstrumentManager manager;
    auto data = storeFor(manager);
    if (settings)
        manager.addInstrument(data.get(), 1, settings);
    Candle tick = data->at(data->size() - 1);
    const double base = tick.close;
    int64_t i = 0;
    for (auto _ : state) {
        tick.close = base * (1 + 1e-4 * static_cast<double>(i++ % 7));
        tick.max = std::max(tick.max, tick.close);
        data->addCandle(tick);
    }
}

// A new candle into the full ring: the oldest candle leaves, every series moves its start.
void newCandle(benchmark::State& state, const char* settings) {
    InstrumentManager manager;
    auto data = storeFor(manager);
    manager.addInstrument(data.get(), 1, settings);
    Candle next = data->at(data->size() - 1);
    for (auto _ : state) {
        next.id += 1;
        next.from += 60 * kNanosPerSecond;
        data->addCandle(next);
    }
}

#ifdef ZR_WITH_TULIP
using TulipFunction = int (*)(int, const double* const*, const double*, double* const*);

void tulip(benchmark::State& state, TulipFunction function, std::vector<const double*> inputs,
           std::vector<double> options, int outputs) {
    std::vector<std::vector<double>> buffers(static_cast<size_t>(outputs), std::vector<double>(kCandles));
    std::vector<double*> out;
    for (auto& buffer : buffers)
        out.push_back(buffer.data());
    for (auto _ : state) {
        function(kCandles, inputs.data(), options.data(), out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCandles);
}

// The peer of a shared kind: its function, its inputs (h, l, c for high, low, close) and options.
struct Peer {
    const char* name;
    TulipFunction function;
    const char* inputs;
    std::vector<double> options;
    int outputs;
};

const Peer kPeers[] = {
    {"SMA", ti_sma, "c", {20}, 1},
    {"EMA", ti_ema, "c", {20}, 1},
    {"WMA", ti_wma, "c", {20}, 1},
    {"RSI", ti_rsi, "c", {14}, 1},
    {"MACD", ti_macd, "c", {12, 26, 9}, 3},
    {"BB", ti_bbands, "c", {20, 2}, 3},
    {"ATR", ti_atr, "hlc", {14}, 1},
    {"ADX", ti_adx, "hlc", {14}, 1},
    {"CCI", ti_cci, "hlc", {14}, 1},
    {"Stochastic", ti_stoch, "hlc", {14, 3, 3}, 2},
    {"ParabolicSAR", ti_psar, "hl", {0.02, 0.2}, 1},
    {"WilliamsRange", ti_willr, "hlc", {14}, 1},
    {"AwesomeOscillator", ti_ao, "hl", {}, 1},
    {"DPO", ti_dpo, "c", {14}, 1},
    {"Momentum", ti_mom, "c", {10}, 1},
};

// Registers the peer of a kind, if it has one, to run right after our own: the machine's load
// changes less between the two.
void registerPeer(const std::string& name) {
    for (const Peer& peer : kPeers) {
        if (name != peer.name)
            continue;
        std::vector<const double*> inputs;
        for (const char* field = peer.inputs; *field; ++field)
            inputs.push_back(*field == 'h'   ? market().high.data()
                             : *field == 'l' ? market().low.data()
                                             : market().close.data());
        benchmark::RegisterBenchmark(("Tulip/" + name).c_str(), tulip, peer.function, inputs, peer.options,
                                     peer.outputs)
            ->Unit(benchmark::kMicrosecond);
    }
}
#else
void registerPeer(const std::string&) {}
#endif

const bool registered = [] {
    benchmark::RegisterBenchmark("Full/ReadClosesOnly", readCloses)->Unit(benchmark::kMicrosecond);
    for (const Kind& kind : kKinds) {
        benchmark::RegisterBenchmark((std::string("Full/") + kind.name).c_str(), fullCalculation,
                                     kind.settings)
            ->Unit(benchmark::kMicrosecond);
        registerPeer(kind.name);
    }
    benchmark::RegisterBenchmark("Tick/StoreOnly", liveTick, nullptr);
    for (const Kind& kind : kKinds)
        benchmark::RegisterBenchmark((std::string("Tick/") + kind.name).c_str(), liveTick, kind.settings);
    for (const Kind& kind : kKinds)
        benchmark::RegisterBenchmark((std::string("NewCandle/") + kind.name).c_str(), newCandle,
                                     kind.settings)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

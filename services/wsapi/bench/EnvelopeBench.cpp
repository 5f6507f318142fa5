#include "engine/json/JsonText.h"
#include "services/wsapi/RequestSpec.h"
#include "services/wsapi/SubscriptionSpec.h"
#include "services/wsapi/WireClock.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace F2::services::wsapi;
using F2::json::JsonValue;

// A request body of the quote path: a few hundred bytes of candle request.
JsonValue candleBody() {
    return F2::json::parseString(
        R"({"active_id":1861,"size":60,"from_id":7340000,"to_id":7340120,"only_closed":false,)"
        R"("split_normalization":true,"instrument_type":"binary-option","from":1700000100,"to":1700007300,)"
        R"("options":{"count":120,"kind":"candles","tags":["a","b","c"],"price":1.08352}})");
}

// The envelope as the written order reads: an object holding a copy of the body, then serialised.
ByteArray copyingEnvelope(const RequestSpec& spec) {
    JsonValue msg{{"name", spec.wireName()}, {"version", spec.version}};
    msg.set("body", spec.params);
    JsonValue envelope{{"name", "sendMessage"}, {"request_id", spec.requestId()}};
    envelope.set("local_time", JsonValue(static_cast<long long>(steadyNowMs())));
    envelope.set("msg", std::move(msg));
    return F2::json::serialize(envelope, false);
}

void BM_RequestEnvelopeInPlace(benchmark::State& state) {
    const RequestSpec spec = RequestSpec("get-candles", "candles", "quotes", "2.0").withParams(candleBody());
    for (auto _ : state) {
        ByteArray bytes = spec.buildEnvelope();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_RequestEnvelopeInPlace);

void BM_RequestEnvelopeByCopy(benchmark::State& state) {
    const RequestSpec spec = RequestSpec("get-candles", "candles", "quotes", "2.0").withParams(candleBody());
    for (auto _ : state) {
        ByteArray bytes = copyingEnvelope(spec);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_RequestEnvelopeByCopy);

void BM_SubscriptionEnvelope(benchmark::State& state) {
    const SubscriptionSpec spec = SubscriptionSpec("candle-generated", "quotes", "2.0")
                                      .withRoutingFiltersText(R"({"active_id":1861,"size":60})");
    for (auto _ : state) {
        ByteArray bytes = spec.buildEnvelope(true);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_SubscriptionEnvelope);

} // namespace

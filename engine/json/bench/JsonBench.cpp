#include "engine/json/JsonText.h"
#include "engine/json/WSMessage.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A quotes push of about 10 KB, shaped like the platform's candle and quote events.
std::string quotesMessage() {
    std::string text =
        R"({"name":"quotes-generated","microserviceName":"quotes","request_id":"1234","status":200,)"
        R"("msg":{"active_id":1861,"size":60,"quotes":[)";
    for (int i = 0; text.size() < 10 * 1024 - 200; ++i) {
        if (i)
            text += ',';
        text += R"({"id":)" + std::to_string(7340000 + i) + R"(,"from":1700000)" + std::to_string(100 + i) +
                R"(,"open":1.08)" + std::to_string(3400 + i) + R"(,"close":1.08)" + std::to_string(3410 + i) +
                R"(,"min":1.0833,"max":1.0852,"volume":0,"phase":"T","ask":1.08352,"bid":-1.08339})";
    }
    text += R"(],"ts":1700000123456,"closed":false}})";
    return text;
}

void BM_ParseQuotesMessage(benchmark::State& state) {
    const std::string text = quotesMessage();
    for (auto _ : state) {
        F2::json::JsonValue value = F2::json::parseString(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseQuotesMessage);

void BM_SerializeQuotesMessage(benchmark::State& state) {
    const std::string text = quotesMessage();
    const F2::json::JsonValue value = F2::json::parseString(text);
    for (auto _ : state) {
        F2::json::ByteArray bytes = F2::json::serialize(value, false);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SerializeQuotesMessage);

void BM_SerializeQuotesMessagePretty(benchmark::State& state) {
    const F2::json::JsonValue value = F2::json::parseString(quotesMessage());
    for (auto _ : state) {
        F2::json::ByteArray bytes = F2::json::serialize(value, true);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_SerializeQuotesMessagePretty);

void BM_ReadWSMessage(benchmark::State& state) {
    const std::string text = quotesMessage();
    for (auto _ : state) {
        WSMessage message = WSMessage::fromText(text.data(), text.size());
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadWSMessage);

} // namespace

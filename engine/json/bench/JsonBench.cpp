#include "engine/json/JsonText.h"
#include "engine/json/WSMessage.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>
#include <string>

// Our reader, RapidJSON's DOM, simdjson's DOM and nlohmann::json read the same texts; each iteration includes
// destroying what was built. Compare the Ours* lines with the Peer* lines of one run.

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

// A settings document: nested objects, longer strings, booleans and a few arrays.
std::string settingsDocument() {
    std::string text = R"({"version":3,"layouts":[)";
    for (int i = 0; text.size() < 10 * 1024 - 300; ++i) {
        if (i)
            text += ',';
        text += R"({"id":"chart-)" + std::to_string(i) +
                R"(","title":"EUR/USD \u2022 1 minute candles","visible":true,"pinned":false,)"
                R"("indicators":[{"name":"Moving average","period":14,"colour":"#FF8800"},)"
                R"({"name":"Bollinger bands","period":20,"deviation":2.0}],"zoom":1.25})";
    }
    text += R"(],"locale":"en_US","theme":"dark"})";
    return text;
}

enum class Text { Quotes, Settings };

const std::string& textOf(Text which) {
    static const std::string quotes = quotesMessage();
    static const std::string settings = settingsDocument();
    return which == Text::Quotes ? quotes : settings;
}

void setBytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_OursParse(benchmark::State& state, Text which) {
    const std::string& text = textOf(which);
    for (auto _ : state) {
        F2::json::JsonValue value = F2::json::parseString(text);
        benchmark::DoNotOptimize(value);
    }
    setBytes(state, text);
}

// RapidJSON's DOM with the flags our reader uses (full-precision numbers, NaN and Infinity).
void BM_PeerRapidJsonDom(benchmark::State& state, Text which) {
    const std::string& text = textOf(which);
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseNanAndInfFlag | rapidjson::kParseFullPrecisionFlag>(text.data(),
                                                                                            text.size());
        benchmark::DoNotOptimize(document);
    }
    setBytes(state, text);
}

// RapidJSON's DOM with its default flags (normal-precision numbers).
void BM_PeerRapidJsonDomDefault(benchmark::State& state, Text which) {
    const std::string& text = textOf(which);
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document);
    }
    setBytes(state, text);
}

// simdjson's DOM alone, with a parser kept between texts: the share of our parse spent in the reader
// that it uses for standard JSON.
void BM_PeerSimdjsonDom(benchmark::State& state, Text which) {
    const std::string& text = textOf(which);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the text");
        benchmark::DoNotOptimize(root);
    }
    setBytes(state, text);
}

void BM_PeerNlohmann(benchmark::State& state, Text which) {
    const std::string& text = textOf(which);
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    setBytes(state, text);
}

void BM_OursReadWSMessage(benchmark::State& state) {
    const std::string& text = textOf(Text::Quotes);
    for (auto _ : state) {
        WSMessage message = WSMessage::fromText(text.data(), text.size());
        benchmark::DoNotOptimize(message);
    }
    setBytes(state, text);
}

void BM_OursSerialize(benchmark::State& state, Text which) {
    const F2::json::JsonValue value = F2::json::parseString(textOf(which));
    size_t size = 0;
    for (auto _ : state) {
        F2::json::ByteArray bytes = F2::json::serialize(value, false);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_PeerRapidJsonSerialize(benchmark::State& state, Text which) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseNanAndInfFlag | rapidjson::kParseFullPrecisionFlag>(
        textOf(which).c_str());
    size_t size = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        size = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_PeerNlohmannSerialize(benchmark::State& state, Text which) {
    const nlohmann::json value = nlohmann::json::parse(textOf(which));
    size_t size = 0;
    for (auto _ : state) {
        std::string text = value.dump();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_OursSerializePretty(benchmark::State& state) {
    const F2::json::JsonValue value = F2::json::parseString(textOf(Text::Quotes));
    for (auto _ : state) {
        F2::json::ByteArray bytes = F2::json::serialize(value, true);
        benchmark::DoNotOptimize(bytes);
    }
}

#define ZR_JSON_BENCH(which)                                                                                 \
    BENCHMARK_CAPTURE(BM_OursParse, which, Text::which);                                                     \
    BENCHMARK_CAPTURE(BM_PeerRapidJsonDom, which, Text::which);                                              \
    BENCHMARK_CAPTURE(BM_PeerRapidJsonDomDefault, which, Text::which);                                       \
    BENCHMARK_CAPTURE(BM_PeerSimdjsonDom, which, Text::which);                                               \
    BENCHMARK_CAPTURE(BM_PeerNlohmann, which, Text::which);                                                  \
    BENCHMARK_CAPTURE(BM_OursSerialize, which, Text::which);                                                 \
    BENCHMARK_CAPTURE(BM_PeerRapidJsonSerialize, which, Text::which);                                        \
    BENCHMARK_CAPTURE(BM_PeerNlohmannSerialize, which, Text::which);

ZR_JSON_BENCH(Quotes)
ZR_JSON_BENCH(Settings)
BENCHMARK(BM_OursReadWSMessage);
BENCHMARK(BM_OursSerializePretty);

} // namespace

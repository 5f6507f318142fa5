#include "engine/text/StringUtils.h"
#include "engine/text/UString.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Latin, Cyrillic, Greek and an emoji: one-, two-, three- and four-byte sequences.
std::string mixedText(std::size_t bytes) {
    const std::string piece =
        "Price EUR/USD \xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0 \xCE\xA4\xCE\xB9\xCE\xBC\xCE\xAE "
        "\xE2\x82\xAC 1.0842 \xF0\x9F\x93\x88 ";
    std::string text;
    while (text.size() < bytes) {
        text += piece;
    }
    return text;
}

void fromUtf8(benchmark::State& state) {
    const std::string text = mixedText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(F2::UString::fromUtf8(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(fromUtf8)->Arg(64)->Arg(4096);

void toUtf8(benchmark::State& state) {
    const F2::UString text = F2::UString::fromUtf8(mixedText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.toUtf8());
    }
}
BENCHMARK(toUtf8)->Arg(64)->Arg(4096);

void toUpper(benchmark::State& state) {
    const F2::UString text = F2::UString::fromUtf8(mixedText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.toUpper());
    }
}
BENCHMARK(toUpper)->Arg(64)->Arg(4096);

void replaceAllPlaceholder(benchmark::State& state) {
    const F2::UString text =
        F2::UString::fromUtf8("Closes at %time, opens at %time again; " + mixedText(256));
    const F2::UString pattern = F2::UString::fromUtf8("%time");
    const F2::UString value = F2::UString::fromUtf8("12:30");
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.replaceAll(pattern, value));
    }
}
BENCHMARK(replaceAllPlaceholder);

void base64Encode(benchmark::State& state) {
    const std::string bytes = mixedText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(F2::base64Encode(bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(base64Encode)->Arg(16)->Arg(4096);

} // namespace

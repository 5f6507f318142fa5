#include "engine/text/CompactAmounts.h"
#include "engine/text/CurrencyTable.h"
#include "engine/text/NumberFormat.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

const std::array<double, 6> kAmounts = {12345.67, 0.00012345, -98765.4321, 19.99, 1.23456, 100000};

// The money formatter with a code in the table, a symbol (a failed code lookup, then the symbol
// search over the whole table) and a code that is nowhere.
void formatCurrencyBy(benchmark::State& state, const std::string& currency) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F2::formatCurrency(kAmounts[i++ % kAmounts.size()], false, currency));
    }
}
BENCHMARK_CAPTURE(formatCurrencyBy, code, std::string("USD"));
BENCHMARK_CAPTURE(formatCurrencyBy, symbol, std::string("€"));
BENCHMARK_CAPTURE(formatCurrencyBy, unknown, std::string("XYZ"));

void currencyGrouped(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            F2::formatCurrencyGrouped(kAmounts[i++ % kAmounts.size()], false, true, true, 1000000, "USD"));
    }
}
BENCHMARK(currencyGrouped);

void symbolSearch(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(F2::l10n::details::currencyCodeBySymbol("XYZ"));
    }
}
BENCHMARK(symbolSearch);

} // namespace

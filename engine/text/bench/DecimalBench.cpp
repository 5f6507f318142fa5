#include "engine/text/BigDecimal.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using dvcalc::BigDecimal;

// Amounts, prices and quantities as the trade room sees them.
const std::array<const char*, 6> kMoneyTexts = {"12345.67", "0.00012345", "-98765.4321",
                                                "19.99",    "1.23456",    "100000"};

std::array<BigDecimal, 6> moneyValues() {
    std::array<BigDecimal, 6> values;
    for (std::size_t i = 0; i < kMoneyTexts.size(); ++i) {
        values[i] = BigDecimal::fromString(kMoneyTexts[i]);
    }
    return values;
}

void parse(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BigDecimal::fromString(kMoneyTexts[i++ % kMoneyTexts.size()]));
    }
}
BENCHMARK(parse);

void format(benchmark::State& state) {
    const auto values = moneyValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i++ % values.size()].toString());
    }
}
BENCHMARK(format);

void add(benchmark::State& state) {
    const auto values = moneyValues();
    std::size_t i = 0;
    for (auto _ : state) {
        BigDecimal sum = values[i % values.size()];
        sum.add(values[(i + 1) % values.size()]);
        benchmark::DoNotOptimize(sum);
        ++i;
    }
}
BENCHMARK(add);

void multiply(benchmark::State& state) {
    const auto values = moneyValues();
    std::size_t i = 0;
    for (auto _ : state) {
        BigDecimal product = values[i % values.size()];
        product.multiply(values[(i + 1) % values.size()]);
        benchmark::DoNotOptimize(product);
        ++i;
    }
}
BENCHMARK(multiply);

void divide(benchmark::State& state) {
    const auto values = moneyValues();
    std::size_t i = 0;
    for (auto _ : state) {
        BigDecimal quotient = values[i % values.size()];
        quotient.divide(values[(i + 1) % values.size()]);
        benchmark::DoNotOptimize(quotient);
        ++i;
    }
}
BENCHMARK(divide);

// The callers' usual conversions: a double price to 19 decimals and back to millionths.
void fromDoubleTo19Decimals(benchmark::State& state) {
    const std::array<double, 4> prices = {1234.5678, 0.3, 1.08731, 27654.5};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            BigDecimal::fromDouble(prices[i++ % prices.size()], 19, dvcalc::RoundingMode::HalfAwayFromZero));
    }
}
BENCHMARK(fromDoubleTo19Decimals);

void toMillionths(benchmark::State& state) {
    const auto values = moneyValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i++ % values.size()].toInt64Scaled(6));
    }
}
BENCHMARK(toMillionths);

} // namespace

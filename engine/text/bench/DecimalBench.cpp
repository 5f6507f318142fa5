#include "engine/text/BigDecimal.h"

#include <array>
#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <string>

// Our decimal beside Boost.Multiprecision's cpp_dec_float_50 on the same money values: compare the
// Ours* line of each operation with its Peer* line of one run.

namespace {

using dvcalc::BigDecimal;
using PeerDecimal = boost::multiprecision::cpp_dec_float_50;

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

std::array<PeerDecimal, 6> peerValues() {
    std::array<PeerDecimal, 6> values;
    for (std::size_t i = 0; i < kMoneyTexts.size(); ++i) {
        values[i] = PeerDecimal(kMoneyTexts[i]);
    }
    return values;
}

void BM_OursDecimalParse(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BigDecimal::fromString(kMoneyTexts[i++ % kMoneyTexts.size()]));
    }
}
BENCHMARK(BM_OursDecimalParse);

void BM_PeerDecimalParse(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PeerDecimal(kMoneyTexts[i++ % kMoneyTexts.size()]));
    }
}
BENCHMARK(BM_PeerDecimalParse);

void BM_OursDecimalFormat(benchmark::State& state) {
    const auto values = moneyValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i++ % values.size()].toString());
    }
}
BENCHMARK(BM_OursDecimalFormat);

void BM_PeerDecimalFormat(benchmark::State& state) {
    const auto values = peerValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i++ % values.size()].str(0, std::ios_base::fixed));
    }
}
BENCHMARK(BM_PeerDecimalFormat);

// Each operation starts from a copy, as callers do with `BigDecimal result = a; result.add(b);`.
template <class Values, class Op> void runBinary(benchmark::State& state, const Values& values, Op op) {
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = values[i % values.size()];
        op(result, values[(i + 1) % values.size()]);
        benchmark::DoNotOptimize(result);
        ++i;
    }
}

void BM_OursDecimalAdd(benchmark::State& state) {
    runBinary(state, moneyValues(), [](BigDecimal& a, const BigDecimal& b) { a.add(b); });
}
BENCHMARK(BM_OursDecimalAdd);

void BM_PeerDecimalAdd(benchmark::State& state) {
    runBinary(state, peerValues(), [](PeerDecimal& a, const PeerDecimal& b) { a += b; });
}
BENCHMARK(BM_PeerDecimalAdd);

void BM_OursDecimalSubtract(benchmark::State& state) {
    runBinary(state, moneyValues(), [](BigDecimal& a, const BigDecimal& b) { a.subtract(b); });
}
BENCHMARK(BM_OursDecimalSubtract);

void BM_PeerDecimalSubtract(benchmark::State& state) {
    runBinary(state, peerValues(), [](PeerDecimal& a, const PeerDecimal& b) { a -= b; });
}
BENCHMARK(BM_PeerDecimalSubtract);

void BM_OursDecimalMultiply(benchmark::State& state) {
    runBinary(state, moneyValues(), [](BigDecimal& a, const BigDecimal& b) { a.multiply(b); });
}
BENCHMARK(BM_OursDecimalMultiply);

void BM_PeerDecimalMultiply(benchmark::State& state) {
    runBinary(state, peerValues(), [](PeerDecimal& a, const PeerDecimal& b) { a *= b; });
}
BENCHMARK(BM_PeerDecimalMultiply);

void BM_OursDecimalDivide(benchmark::State& state) {
    runBinary(state, moneyValues(), [](BigDecimal& a, const BigDecimal& b) { a.divide(b); });
}
BENCHMARK(BM_OursDecimalDivide);

void BM_PeerDecimalDivide(benchmark::State& state) {
    runBinary(state, peerValues(), [](PeerDecimal& a, const PeerDecimal& b) { a /= b; });
}
BENCHMARK(BM_PeerDecimalDivide);

void BM_OursDecimalCompare(benchmark::State& state) {
    const auto values = moneyValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i % values.size()].compare(values[(i + 1) % values.size()]));
        ++i;
    }
}
BENCHMARK(BM_OursDecimalCompare);

void BM_PeerDecimalCompare(benchmark::State& state) {
    const auto values = peerValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i % values.size()].compare(values[(i + 1) % values.size()]));
        ++i;
    }
}
BENCHMARK(BM_PeerDecimalCompare);

// A running total of prices rounded to cents: the shape of a portfolio sum.
void BM_OursDecimalSumAndRound(benchmark::State& state) {
    const auto values = moneyValues();
    for (auto _ : state) {
        BigDecimal total;
        for (const BigDecimal& value : values) {
            total.add(value);
        }
        total.rescale(-2, dvcalc::RoundingMode::HalfAwayFromZero);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_OursDecimalSumAndRound);

// The callers' usual conversions: a double price to 19 decimals and back to millionths.
void BM_OursDecimalFromDoubleTo19Decimals(benchmark::State& state) {
    const std::array<double, 4> prices = {1234.5678, 0.3, 1.08731, 27654.5};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            BigDecimal::fromDouble(prices[i++ % prices.size()], 19, dvcalc::RoundingMode::HalfAwayFromZero));
    }
}
BENCHMARK(BM_OursDecimalFromDoubleTo19Decimals);

void BM_OursDecimalToMillionths(benchmark::State& state) {
    const auto values = moneyValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i++ % values.size()].toInt64Scaled(6));
    }
}
BENCHMARK(BM_OursDecimalToMillionths);

} // namespace

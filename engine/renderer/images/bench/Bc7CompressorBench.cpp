#include "engine/renderer/images/Bc7Compressor.h"
#include "engine/renderer/images/testing/Bc7Reference.h"

#include <benchmark/benchmark.h>

namespace {

using F2::renderer::Bc7Compressor;

// Megapixels per second of one compressor on one thread, as the texture cache runs it on a worker.
void compress(benchmark::State& state, const std::vector<std::uint8_t>& pixels, int width, int height) {
    for (auto _ : state) {
        Bc7Compressor compressor;
        benchmark::DoNotOptimize(compressor.compressImage(pixels.data(), width, height));
    }
    state.counters["MP/s"] = benchmark::Counter(double(width) * height * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_Bc7Photographic(benchmark::State& state) {
    static const auto pixels = F2::renderer::testing::photographicImage(512, 512);
    compress(state, pixels, 512, 512);
}
BENCHMARK(BM_Bc7Photographic)->Unit(benchmark::kMillisecond);

void BM_Bc7Interface(benchmark::State& state) {
    static const auto pixels = F2::renderer::testing::interfaceImage(512, 256);
    compress(state, pixels, 512, 256);
}
BENCHMARK(BM_Bc7Interface)->Unit(benchmark::kMillisecond);

} // namespace

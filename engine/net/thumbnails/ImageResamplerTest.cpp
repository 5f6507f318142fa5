#include "engine/net/thumbnails/ImageResampler.h"

#include <gtest/gtest.h>
#include <numeric>

namespace F2::ImageResizing {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes resampled(Bytes pixels, std::int32_t width, std::int32_t height, std::int32_t toWidth,
                std::int32_t toHeight, bool alpha, ResampleKernel kernel) {
    const std::size_t size = alpha ? 4 : 3;
    Bytes out(static_cast<std::size_t>(toWidth * toHeight) * size, 0);
    resample({pixels.data(), width, height, alpha ? 1 : 0}, {out.data(), toWidth, toHeight, alpha ? 1 : 0},
             kernel);
    return out;
}

std::vector<std::int16_t> tapsOf(const AxisFilter& filter, std::size_t index) {
    const AxisFilter::Entry& entry = filter.entries[index];
    return {filter.taps(entry), filter.taps(entry) + entry.count};
}

TEST(ImageResamplerTest, TheCoefficientsOfEveryPixelSumToOne) {
    for (const ResampleKernel kernel : {Box, Hamming, Lanczos2, Lanczos3, Gaussian}) {
        for (const auto& [from, to] : {std::pair{100, 37}, {37, 100}, {7, 3}, {3, 7}, {64, 64}, {1, 5}}) {
            AxisFilter filter;
            computeAxisFilter(kernel, from, 0, to, static_cast<float>(to) / static_cast<float>(from), filter);
            ASSERT_EQ(filter.entries.size(), static_cast<std::size_t>(to));
            for (std::size_t i = 0; i < filter.entries.size(); ++i) {
                const auto taps = tapsOf(filter, i);
                EXPECT_EQ(std::accumulate(taps.begin(), taps.end(), 0), kCoefficientOne)
                    << "kernel " << kernel << ", " << from << " to " << to << ", pixel " << i;
                EXPECT_GE(filter.entries[i].first, 0);
                EXPECT_LE(filter.entries[i].first + filter.entries[i].count, from);
            }
        }
    }
}

TEST(ImageResamplerTest, ShrinkingWidensTheSupportAndBordersAreCut) {
    AxisFilter shrink;
    computeAxisFilter(Lanczos3, 100, 0, 50, 0.5f, shrink);
    // Pixel 25 is centred on source 51: six source pixels on each side, the last of them at weight 0.
    EXPECT_EQ(shrink.entries[25].fullCount, 13);
    EXPECT_EQ(shrink.entries[25].first, 45);
    EXPECT_EQ(shrink.entries[25].count, 12);
    // Pixel 0 is centred on source 1; its window is cut at 0 and renormalised.
    EXPECT_EQ(shrink.entries[0].first, 0);
    EXPECT_EQ(shrink.entries[0].fullCount, 8);

    AxisFilter grow;
    computeAxisFilter(Lanczos3, 50, 0, 100, 2.0f, grow);
    // Centred on source 25.25: taps 22 to 29, of which 28 and 29 lie beyond the support.
    EXPECT_EQ(grow.entries[50].first, 22);
    EXPECT_EQ(grow.entries[50].fullCount, 8);
    EXPECT_EQ(grow.entries[50].count, 6);

    AxisFilter halve;
    computeAxisFilter(Box, 4, 0, 2, 0.5f, halve);
    EXPECT_EQ(tapsOf(halve, 0), (std::vector<std::int16_t>{8192, 8192}));
    EXPECT_EQ(halve.entries[1].first, 2);
    EXPECT_EQ(halve.longestCount, 2);
}

TEST(ImageResamplerTest, KernelWeights) {
    EXPECT_FLOAT_EQ(lanczosWeight(3, 0.0f), 1.0f);
    EXPECT_NEAR(lanczosWeight(3, 0.5f), 0.607927f, 1e-6);
    // sin(1.5 pi) / 1.5 pi * sin(0.75 pi) / 0.75 pi
    EXPECT_NEAR(lanczosWeight(2, 1.5f), -0.0636844f, 1e-6);
    EXPECT_EQ(lanczosWeight(3, 3.0f), 0.0f);
    EXPECT_EQ(lanczosWeight(3, -3.0f), 0.0f);
    EXPECT_NEAR(kernelWeight(Hamming, 0.5f), 0.636620f * 0.54f, 1e-6);
    EXPECT_EQ(kernelWeight(Box, -0.5f), 1.0f);
    EXPECT_EQ(kernelWeight(Box, 0.5f), 0.0f);
    EXPECT_NEAR(kernelWeight(Gaussian, 0.0f), 1.994711f, 1e-5);
    EXPECT_EQ(kernelWeight(Gaussian, 3.5f), 0.0f);
}

TEST(ImageResamplerTest, ScalingByOneKeepsRgbAndRoundsRgbaThroughPremultipliedAlpha) {
    const Bytes rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 200, 210, 220, 1, 2, 3, 255, 0, 128};
    for (const ResampleKernel kernel : {Box, Hamming, Lanczos3})
        EXPECT_EQ(resampled(rgb, 3, 2, 3, 2, false, kernel), rgb) << kernel;

    // (200 * 128 + 128) / 255 = 100, and back 100 * 255 / 128 = 199; a transparent pixel becomes white.
    const Bytes rgba = {200, 100, 50, 128, 10, 20, 30, 0, 255, 255, 255, 255};
    EXPECT_EQ(resampled(rgba, 3, 1, 3, 1, true, Box),
              (Bytes{199, 99, 49, 128, 255, 255, 255, 0, 255, 255, 255, 255}));
}

TEST(ImageResamplerTest, SmallImagesScaleToHandWorkedValues) {
    // Box 2:1 averages pairs: (0 + 255) * 8192 >> 14 = 127.
    const Bytes row = {10, 20, 30, 30, 40, 50, 100, 0, 0, 200, 0, 255};
    EXPECT_EQ(resampled(row, 4, 1, 2, 1, false, Box), (Bytes{20, 30, 40, 150, 0, 127}));
    // Box 1:2 repeats each pixel.
    EXPECT_EQ(resampled({1, 2, 3, 4, 5, 6}, 2, 1, 4, 1, false, Box),
              (Bytes{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}));
    // A transparent neighbour lends no colour: red at half coverage stays red.
    const Bytes checker = {255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0, 255, 0};
    EXPECT_EQ(resampled(checker, 2, 2, 1, 1, true, Box), (Bytes{255, 0, 0, 127}));
}

TEST(ImageResamplerTest, ColumnPassTakesTheLargestChannelAsAlpha) {
    // A filtered colour above its alpha (from negative lobes) raises the alpha to it.
    const Bytes over = {200, 50, 0, 100};
    const Bytes clear = {0, 0, 0, 0};
    const std::uint8_t* rows[] = {over.data(), clear.data()};
    const std::int16_t taps[] = {kCoefficientOne};
    Bytes out(8);
    convolveColumnRgba(rows, taps, 1, out.data(), 1);
    convolveColumnRgba(rows + 1, taps, 1, out.data() + 4, 1);
    EXPECT_EQ(out, (Bytes{255, 63, 0, 200, 255, 255, 255, 0}));
}

TEST(ImageResamplerTest, LargeShrinksStayInsideTheImage) {
    Bytes big(257 * 131 * 4);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes small = resampled(big, 257, 131, 13, 9, true, Lanczos3);
    EXPECT_EQ(small.size(), 13u * 9u * 4u);
    const Bytes grown = resampled({9, 9, 9}, 1, 1, 5, 3, false, Gaussian);
    EXPECT_EQ(grown, Bytes(45, 9));
}

TEST(ImageResamplerTest, AnUnknownPixelLayoutLeavesTheDestinationAlone) {
    Bytes source(12, 1), destination(12, 7);
    resample({source.data(), 2, 2, 2}, {destination.data(), 2, 2, 2}, Box);
    EXPECT_EQ(destination, Bytes(12, 7));
}

} // namespace
} // namespace F2::ImageResizing

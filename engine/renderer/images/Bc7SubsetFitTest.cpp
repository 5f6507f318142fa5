#include "engine/renderer/images/Bc7SubsetFit.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace F2::renderer::bc7 {
namespace {

std::vector<std::uint8_t> solid(int count, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                std::uint8_t a = 255) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < count; ++i)
        pixels.insert(pixels.end(), {r, g, b, a});
    return pixels;
}

struct Fit {
    std::array<std::uint8_t, 16> best{};
    std::array<std::uint8_t, 16> trial{};
    SubsetFitResult result;
    Fit() {
        result.bestIndices = best.data();
        result.trialIndices = trial.data();
    }
};

TEST(Bc7SubsetFitTest, SingleColourTablesHoldTheirKnownRows) {
    buildSingleColourTables();
    struct Row {
        int mode, value, highP, lowP, error, low, high;
    };
    const Row rows[] = {
        {1, 128, 0, 0, 0, 20, 62}, {1, 128, 0, 1, 0, 19, 63}, {1, 255, 0, 0, 4, 63, 63},
        {1, 255, 0, 1, 0, 63, 63}, {7, 128, 0, 0, 0, 23, 1},  {7, 128, 0, 1, 0, 22, 2},
        {7, 128, 1, 0, 0, 10, 27}, {7, 128, 1, 1, 0, 9, 28},
    };
    for (const Row& row : rows) {
        const SingleColourEntry& entry =
            row.mode == 1 ? mode1Entry(row.value, row.lowP) : mode7Entry(row.value, row.highP, row.lowP);
        EXPECT_EQ(entry.error, row.error) << row.mode << " " << row.value;
        EXPECT_EQ(entry.low, row.low) << row.mode << " " << row.value;
        EXPECT_EQ(entry.high, row.high) << row.mode << " " << row.value;
    }
    std::vector<int> inexactMode7;
    for (int v = 0; v < 256; ++v) {
        EXPECT_TRUE(mode1Entry(v, 0).error == 0 || mode1Entry(v, 1).error == 0) << v;
        bool exact = false;
        for (int k = 0; k < 4; ++k)
            exact = exact || mode7Entry(v, k >> 1, k & 1).error == 0;
        if (!exact)
            inexactMode7.push_back(v);
    }
    EXPECT_EQ(inexactMode7, (std::vector<int>{2, 6, 10, 249, 253}));
}

TEST(Bc7SubsetFitTest, PerceptualDistanceWeighsLumaAndColourDifferences) {
    const std::uint8_t red[4] = {10, 0, 0, 255};
    const std::uint8_t black[4] = {0, 0, 0, 255};
    EXPECT_EQ(perceptualDistance(red, black, kChannelWeights), 31817u);
    EXPECT_EQ(perceptualDistance(black, black, kChannelWeights), 0u);
}

TEST(Bc7SubsetFitTest, SingleColourSubsetsTakeTheirFixedIndices) {
    buildSingleColourTables();
    const auto pixels = solid(5, 128, 40, 200, 90);
    struct Case {
        int mode;
        std::uint8_t index;
    };
    for (const Case c : {Case{1, 2}, Case{7, 1}, Case{6, 0}}) {
        Fit fit;
        const SubsetFitInput input = subsetInput(c.mode, pixels.data(), 5, true);
        fitSubset(c.mode, input, fit.result);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(fit.best[i], c.index) << "mode " << c.mode;
        if (c.mode == 1) {
            EXPECT_EQ(fit.result.low[0], mode1Entry(128, fit.result.lowPBit).low);
            EXPECT_EQ(fit.result.high[0], mode1Entry(128, fit.result.lowPBit).high);
        }
        if (c.mode == 6) {
            // No spread: the default axis, both endpoints on the colour.
            EXPECT_EQ(0, std::memcmp(fit.result.low, fit.result.high, 4));
        }
    }
}

TEST(Bc7SubsetFitTest, OpaqueBlackAndWhiteChooseTheirPBitsInMode6) {
    buildSingleColourTables();
    struct Case {
        std::uint8_t value;
        int pBit;
    };
    for (const Case c : {Case{0, 0}, Case{255, 1}}) {
        const auto pixels = solid(16, c.value, c.value, c.value);
        Fit fit;
        EXPECT_EQ(fitSubset(6, subsetInput(6, pixels.data(), 16, false), fit.result), 0u);
        EXPECT_EQ(fit.result.lowPBit, c.pBit);
        EXPECT_EQ(fit.result.highPBit, c.pBit);
        EXPECT_EQ(fit.result.low[3], 127); // alpha reads back as 254 with p-bit 0, 255 with 1
        EXPECT_EQ(fit.result.low[0], c.value >> 1);
    }
}

TEST(Bc7SubsetFitTest, Mode1PullsApartEndpointsThatQuantiseAlike) {
    buildSingleColourTables();
    const auto pixels = solid(4, 100, 100, 100);
    struct Case {
        float low, high;
        std::uint8_t storedLow, storedHigh;
    };
    // 80/127 and a bit more both store 40 (above 63 >> 1: the low end moves); 40/127 both store 20.
    for (const Case c : {Case{80.0f / 127, 0.631f, 39, 40}, Case{40.0f / 127, 0.316f, 20, 21}}) {
        Fit fit;
        const SubsetFitInput input = subsetInput(1, pixels.data(), 4, false);
        const float low[4] = {c.low, 0.5f, 0.5f, 1.0f};
        const float high[4] = {c.high, 0.5f, 0.5f, 1.0f};
        quantiseEndpoints(1, low, high, input, fit.result);
        EXPECT_EQ(fit.result.low[0], c.storedLow);
        EXPECT_EQ(fit.result.high[0], c.storedHigh);
        EXPECT_EQ(fit.result.low[1], fit.result.high[1]); // equal floats stay together
    }
}

TEST(Bc7SubsetFitTest, LeastSquaresRecoversEndpointsOfAnExactRamp) {
    // Pixels made from endpoints 20 and 220 with the 2-bit weights solve back to them.
    const int weights[4] = {0, 21, 43, 64};
    std::vector<std::uint8_t> pixels;
    std::uint8_t indices[8];
    for (int i = 0; i < 8; ++i) {
        indices[i] = static_cast<std::uint8_t>(i % 4);
        const auto v =
            static_cast<std::uint8_t>((20 * (64 - weights[i % 4]) + 220 * weights[i % 4] + 32) >> 6);
        pixels.insert(pixels.end(), {v, v, 7, 255});
    }
    float a[4];
    float b[4];
    solveEndpoints(8, indices, leastSquaresRows(4), pixels.data(), false, a, b);
    EXPECT_NEAR(a[0], 220, 1.0);
    EXPECT_NEAR(b[0], 20, 1.0);
    EXPECT_NEAR(a[2], 7, 1e-3); // one value in the channel
    EXPECT_EQ(a[3], 255.0f);
    // The rows are rounded to six places.
    EXPECT_FLOAT_EQ(leastSquaresRows(4)[1][0], 0.107666f);
    EXPECT_FLOAT_EQ(leastSquaresRows(4)[1][1], 0.220459f);
    EXPECT_FLOAT_EQ(leastSquaresRows(4)[1][2], 0.451416f);
}

TEST(Bc7SubsetFitTest, FitsAreExactForTwoColourSubsetsAndNeverWorseThanTheSingleColourAnswer) {
    buildSingleColourTables();
    // Two representable colours: mode 6 reproduces them exactly.
    std::vector<std::uint8_t> pixels = solid(8, 0, 0, 0);
    const auto white = solid(8, 255, 255, 255);
    pixels.insert(pixels.end(), white.begin(), white.end());
    Fit six;
    EXPECT_EQ(fitSubset(6, subsetInput(6, pixels.data(), 16, false), six.result), 0u);

    // A noisy subset: the mode 1 and 7 fits are at most the error of the single colour of the mean.
    std::vector<std::uint8_t> noisy;
    std::uint32_t seed = 7;
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 4; ++c) {
            seed = seed * 1103515245u + 12345u;
            noisy.push_back(static_cast<std::uint8_t>(100 + (seed >> 16) % 60));
        }
    }
    for (int mode : {1, 7}) {
        Fit fit;
        const SubsetFitInput input = subsetInput(mode, noisy.data(), 16, true);
        const std::uint64_t error = fitSubset(mode, input, fit.result);
        Fit single;
        int mean[4] = {0, 0, 0, 0};
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 4; ++c)
                mean[c] += noisy[i * 4 + c];
        for (int& m : mean)
            m = (m + 8) / 16;
        const std::uint64_t singleError =
            mode == 1
                ? fitSingleColourMode1(input, single.result, single.best.data(), mean[0], mean[1], mean[2])
                : fitSingleColourMode7(input, single.result, single.best.data(), mean[0], mean[1], mean[2],
                                       mean[3]);
        EXPECT_LE(error, singleError) << "mode " << mode;
        EXPECT_EQ(error, fit.result.error);
    }
}

} // namespace
} // namespace F2::renderer::bc7

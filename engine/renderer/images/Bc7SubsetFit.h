#pragma once

#include <cstdint>
#include <limits>

// Endpoints, p-bits and indices for one subset of a BC7 block: a principal-axis guess and least-squares
// refinements in floats, every candidate quantised and scored exactly in integers with a perceptual
// distance. Single-colour subsets of modes 1 and 7 come from precomputed tables. Thread-safe once the
// tables exist (buildSingleColourTables).
namespace F2::renderer::bc7 {

inline constexpr std::uint64_t kNoError = std::numeric_limits<std::uint64_t>::max();

// Luma, red difference, blue difference, alpha.
inline constexpr int kChannelWeights[4] = {512, 103, 18, 128};

struct SubsetFitInput {
    std::uint32_t pixelCount = 0;         // 1 to 16
    const std::uint8_t* pixels = nullptr; // RGBA, raster order
    std::uint32_t indexCount = 0;         // 4, 8 or 16
    const int* weights = nullptr;         // the format's weights for that index count
    const float (*leastSquaresRows)[4] = nullptr;
    std::uint32_t colourBits = 0; // stored bits per channel, p-bit not counted
    int channelWeights[4] = {kChannelWeights[0], kChannelWeights[1], kChannelWeights[2], kChannelWeights[3]};
    bool alphaFitted = false;
    bool hasPBits = false;
    bool sharedPBit = false;
};

struct SubsetFitResult {
    std::uint64_t error = kNoError;
    std::uint8_t low[4] = {0, 0, 0, 0}; // stored form, colour bits wide
    std::uint8_t high[4] = {0, 0, 0, 0};
    int lowPBit = 0;
    int highPBit = 0;
    std::uint8_t* bestIndices = nullptr;  // one per pixel
    std::uint8_t* trialIndices = nullptr; // scratch, one per pixel
};

struct SingleColourEntry {
    std::uint16_t error;
    std::uint8_t low;
    std::uint8_t high;
};

// The least-squares rows (w'^2, w'(1 - w'), (1 - w')^2, w') of the 2-, 3- and 4-bit weights.
const float (*leastSquaresRows(int indexCount))[4];

// The input for `mode` (1, 5 colour part, 6 or 7) over the given pixels.
SubsetFitInput subsetInput(int mode, const std::uint8_t* pixels, std::uint32_t count, bool alphaFitted);

// Builds the single-colour tables once per process; every caller returns only when they are complete.
void buildSingleColourTables();
// Mode 1: 256 values x 2 p-bits; mode 7: 256 values x 4 (2 x high p-bit + low p-bit).
const SingleColourEntry& mode1Entry(int value, int pBit);
const SingleColourEntry& mode7Entry(int value, int highPBit, int lowPBit);

std::uint32_t perceptualDistance(const std::uint8_t* a, const std::uint8_t* b, const int* channelWeights);

// Least squares of the pixels' channels on their indices' rows: `a` is the endpoint the weight w'
// multiplies (reproduced by the highest index), `b` the one 1 - w' multiplies; 0..255 scale. Without
// alpha both alphas are 255.
void solveEndpoints(std::uint32_t count, const std::uint8_t* indices, const float (*rows)[4],
                    const std::uint8_t* pixels, bool withAlpha, float* a, float* b);
// The same on one channel of RGBA pixels; `channel` 3 is alpha.
void solveChannel(std::uint32_t count, const std::uint8_t* indices, const float (*rows)[4],
                  const std::uint8_t* pixels, int channel, float& a, float& b);

std::uint64_t fitSingleColourMode1(const SubsetFitInput& input, SubsetFitResult& result,
                                   std::uint8_t* indices, int r, int g, int b);
std::uint64_t fitSingleColourMode7(const SubsetFitInput& input, SubsetFitResult& result,
                                   std::uint8_t* indices, int r, int g, int b, int a);

// Scores the quantised endpoints and keeps them in `result` when they beat it.
void scoreEndpoints(const std::uint8_t* low, const std::uint8_t* high, int lowPBit, int highPBit,
                    const SubsetFitInput& input, SubsetFitResult& result);
// Quantises two float endpoints (0..1 per channel) with their best p-bits and scores them.
std::uint64_t quantiseEndpoints(int mode, const float* low, const float* high, const SubsetFitInput& input,
                                SubsetFitResult& result);

// The best fit of the subset in `mode` (1, 5, 6 or 7); fills `result` and returns its error.
std::uint64_t fitSubset(int mode, const SubsetFitInput& input, SubsetFitResult& result);

} // namespace F2::renderer::bc7

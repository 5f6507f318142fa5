#include "engine/renderer/images/Bc7SubsetFit.h"

#include "engine/renderer/images/Bc7Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The scoring loop multiplies 32-bit lanes, which SSE2 lacks: newer instruction sets are chosen at run time
// where the processor has them.
#if defined(__x86_64__)
#define BC7_VECTOR_CLONES __attribute__((target_clones("default", "sse4.1", "avx2")))
#else
#define BC7_VECTOR_CLONES
#endif

namespace F2::renderer::bc7 {
namespace {

struct SingleColourTables {
    SingleColourEntry mode1[256 * 2];
    SingleColourEntry mode7[256 * 4];
};

// A b-bit value widened to 8 bits by repeating its top bits.
inline int widen(int value, int bits) {
    return (value << (8 - bits)) | (value >> (2 * bits - 8));
}

inline float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// The endpoint pair (stored values of `bits` bits, each widened with its p-bit) whose colour at the index of
// weights (lowWeight, highWeight) comes closest to v; the first strict improvement wins.
SingleColourEntry bestPair(int v, int bits, int lowP, int highP, int lowWeight, int highWeight) {
    SingleColourEntry entry{};
    int best = 1 << 30;
    const int count = 1 << bits;
    for (int low = 0; low < count; ++low) {
        const int lowWide = widen((low << 1) | lowP, bits + 1);
        for (int high = 0; high < count; ++high) {
            const int value =
                (lowWeight * lowWide + highWeight * widen((high << 1) | highP, bits + 1) + 32) >> 6;
            const int error = (v - value) * (v - value);
            if (error < best) {
                best = error;
                entry = {static_cast<std::uint16_t>(error), static_cast<std::uint8_t>(low),
                         static_cast<std::uint8_t>(high)};
            }
        }
    }
    return entry;
}

SingleColourTables makeTables() {
    SingleColourTables tables{};
    for (int v = 0; v < 256; ++v) {
        // Mode 1: index 2 of the 3-bit weights, one p-bit for both endpoints.
        for (int p = 0; p < 2; ++p)
            tables.mode1[v * 2 + p] = bestPair(v, 6, p, p, 46, 18);
        // Mode 7: index 1 of the 2-bit weights, a p-bit per endpoint.
        for (int k = 0; k < 4; ++k)
            tables.mode7[v * 4 + k] = bestPair(v, 5, k & 1, k >> 1, 43, 21);
    }
    return tables;
}

const SingleColourTables& tables() {
    // A function-local static: every caller waits until the one initialisation is complete.
    static const SingleColourTables built = makeTables();
    return built;
}

struct LeastSquaresTables {
    float rows2[4][4];
    float rows3[8][4];
    float rows4[16][4];
};

float sixDecimals(double x) {
    return static_cast<float>(std::round(x * 1e6) / 1e6);
}

void fillRows(float (*rows)[4], const int* weights, int count) {
    for (int k = 0; k < count; ++k) {
        const double w = weights[k] / 64.0;
        rows[k][0] = sixDecimals(w * w);
        rows[k][1] = sixDecimals(w * (1.0 - w));
        rows[k][2] = sixDecimals((1.0 - w) * (1.0 - w));
        rows[k][3] = static_cast<float>(w);
    }
}

const LeastSquaresTables& leastSquaresTables() {
    static const LeastSquaresTables built = [] {
        LeastSquaresTables t{};
        fillRows(t.rows2, kWeights2, 4);
        fillRows(t.rows3, kWeights3, 8);
        fillRows(t.rows4, kWeights4, 16);
        return t;
    }();
    return built;
}

bool allChannelEqual(const std::uint8_t* pixels, std::uint32_t count, int channel) {
    for (std::uint32_t i = 1; i < count; ++i) {
        if (pixels[i * 4 + channel] != pixels[channel])
            return false;
    }
    return true;
}

void repair(const std::uint8_t* pixels, std::uint32_t count, int channel, float& a, float& b) {
    if ((a < 0.0f || b > 255.0f) && allChannelEqual(pixels, count, channel)) {
        a = pixels[channel];
        b = pixels[channel];
    }
}

void principalAxis(const SubsetFitInput& input, const float* mean, float* axis) {
    const std::uint8_t* pixels = input.pixels;
    const std::uint32_t count = input.pixelCount;
    std::fill(axis, axis + 4, 0.0f);
    if (!input.alphaFitted) {
        float rr = 0, rg = 0, rb = 0, gg = 0, gb = 0, bb = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const float r = pixels[i * 4] - mean[0];
            const float g = pixels[i * 4 + 1] - mean[1];
            const float b = pixels[i * 4 + 2] - mean[2];
            rr += r * r;
            rg += r * g;
            rb += r * b;
            gg += g * g;
            gb += g * b;
            bb += b * b;
        }
        float v[3] = {0.9f * rr + rg + 0.7f * rb, 0.9f * rg + gg + 0.7f * gb, 0.9f * rb + gb + 0.7f * bb};
        const auto normaliseByLargest = [&v] {
            const float largest = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
            if (largest > 1e-10f) {
                v[0] /= largest;
                v[1] /= largest;
                v[2] /= largest;
            }
        };
        normaliseByLargest();
        for (int step = 0; step < 2; ++step) {
            const float x = rr * v[0] + rg * v[1] + rb * v[2];
            const float y = rg * v[0] + gg * v[1] + gb * v[2];
            const float z = rb * v[0] + gb * v[1] + bb * v[2];
            v[0] = x;
            v[1] = y;
            v[2] = z;
            normaliseByLargest();
        }
        const float lengthSquared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        if (lengthSquared >= 1e-10f) {
            const float length = std::sqrt(lengthSquared);
            axis[0] = v[0] / length;
            axis[1] = v[1] / length;
            axis[2] = v[2] / length;
        }
    } else {
        float sum[4] = {0, 0, 0, 0};
        for (std::uint32_t i = 0; i < count; ++i) {
            float d[4];
            for (int c = 0; c < 4; ++c)
                d[c] = pixels[i * 4 + c] - mean[c];
            float r[4];
            std::copy(i == 0 ? d : sum, (i == 0 ? d : sum) + 4, r);
            const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
            if (length > 0.0f) {
                for (float& x : r)
                    x /= length;
            }
            const float dot = d[0] * r[0] + d[1] * r[1] + d[2] * r[2] + d[3] * r[3];
            for (int c = 0; c < 4; ++c)
                sum[c] += d[c] * dot;
        }
        const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2] + sum[3] * sum[3]);
        for (int c = 0; c < 4; ++c)
            axis[c] = length > 0.0f ? sum[c] / length : sum[c];
    }
    const float lengthSquared = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2] + axis[3] * axis[3];
    if (lengthSquared < 0.5f) {
        const float fallback[4] = {0.213f, 0.715f, 0.072f, input.alphaFitted ? 0.715f : 0.0f};
        const float length = std::sqrt(fallback[0] * fallback[0] + fallback[1] * fallback[1] +
                                       fallback[2] * fallback[2] + fallback[3] * fallback[3]);
        for (int c = 0; c < 4; ++c)
            axis[c] = fallback[c] / length;
    }
}

// Solves for the indices and quantises the answer; true when the fit became exact.
bool refine(int mode, const SubsetFitInput& input, SubsetFitResult& result, const std::uint8_t* indices) {
    float a[4];
    float b[4];
    solveEndpoints(input.pixelCount, indices, input.leastSquaresRows, input.pixels, input.alphaFitted, a, b);
    for (int c = 0; c < 4; ++c) {
        a[c] /= 255.0f;
        b[c] /= 255.0f;
    }
    return quantiseEndpoints(mode, a, b, input, result) == 0;
}

} // namespace

const float (*leastSquaresRows(int indexCount))[4] {
    const LeastSquaresTables& t = leastSquaresTables();
    switch (indexCount) {
    case 4:
        return t.rows2;
    case 8:
        return t.rows3;
    default:
        return t.rows4;
    }
}

SubsetFitInput subsetInput(int mode, const std::uint8_t* pixels, std::uint32_t count, bool alphaFitted) {
    SubsetFitInput input;
    input.pixelCount = count;
    input.pixels = pixels;
    switch (mode) {
    case 1:
        input.indexCount = 8;
        input.colourBits = 6;
        input.hasPBits = true;
        input.sharedPBit = true;
        break;
    case 5:
        input.indexCount = 4;
        input.colourBits = 7;
        break;
    case 6:
        input.indexCount = 16;
        input.colourBits = 7;
        input.hasPBits = true;
        input.alphaFitted = alphaFitted;
        break;
    default: // 7
        input.indexCount = 4;
        input.colourBits = 5;
        input.hasPBits = true;
        input.alphaFitted = true;
        break;
    }
    input.weights = input.indexCount == 4 ? kWeights2 : input.indexCount == 8 ? kWeights3 : kWeights4;
    input.leastSquaresRows = leastSquaresRows(static_cast<int>(input.indexCount));
    return input;
}

void buildSingleColourTables() {
    (void)tables();
    (void)leastSquaresTables();
}

const SingleColourEntry& mode1Entry(int value, int pBit) {
    return tables().mode1[value * 2 + pBit];
}

const SingleColourEntry& mode7Entry(int value, int highPBit, int lowPBit) {
    return tables().mode7[value * 4 + 2 * highPBit + lowPBit];
}

std::uint32_t perceptualDistance(const std::uint8_t* a, const std::uint8_t* b, const int* channelWeights) {
    const int yDiff = (109 * a[0] + 366 * a[1] + 37 * a[2]) - (109 * b[0] + 366 * b[1] + 37 * b[2]);
    const int dY = yDiff >> 8;
    const int dCr = ((a[0] - b[0]) * 512 - yDiff) >> 8;
    const int dCb = ((a[2] - b[2]) * 512 - yDiff) >> 8;
    return static_cast<std::uint32_t>(channelWeights[0] * dY * dY + channelWeights[1] * dCr * dCr +
                                      channelWeights[2] * dCb * dCb);
}

void solveChannel(std::uint32_t count, const std::uint8_t* indices, const float (*rows)[4],
                  const std::uint8_t* pixels, int channel, float& a, float& b) {
    float s0 = 0, s1 = 0, s2 = 0, q = 0, t = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const float* row = rows[indices[i]];
        const float value = pixels[i * 4 + channel];
        s0 += row[0];
        s1 += row[1];
        s2 += row[2];
        q += value * row[3];
        t += value;
    }
    float d = s2 * s0 - s1 * s1;
    if (d != 0.0f)
        d = 1.0f / d;
    a = d * (s2 * q - s1 * (t - q));
    b = d * (s0 * (t - q) - s1 * q);
    repair(pixels, count, channel, a, b);
}

void solveEndpoints(std::uint32_t count, const std::uint8_t* indices, const float (*rows)[4],
                    const std::uint8_t* pixels, bool withAlpha, float* a, float* b) {
    float s0 = 0, s1 = 0, s2 = 0;
    float q[4] = {0, 0, 0, 0};
    float t[4] = {0, 0, 0, 0};
    const int channels = withAlpha ? 4 : 3;
    for (std::uint32_t i = 0; i < count; ++i) {
        const float* row = rows[indices[i]];
        s0 += row[0];
        s1 += row[1];
        s2 += row[2];
        for (int c = 0; c < channels; ++c) {
            const float value = pixels[i * 4 + c];
            q[c] += value * row[3];
            t[c] += value;
        }
    }
    float d = s2 * s0 - s1 * s1;
    if (d != 0.0f)
        d = 1.0f / d;
    for (int c = 0; c < channels; ++c) {
        a[c] = d * (s2 * q[c] - s1 * (t[c] - q[c]));
        b[c] = d * (s0 * (t[c] - q[c]) - s1 * q[c]);
        repair(pixels, count, c, a[c], b[c]);
    }
    if (!withAlpha) {
        a[3] = 255.0f;
        b[3] = 255.0f;
    }
}

std::uint64_t fitSingleColourMode1(const SubsetFitInput& input, SubsetFitResult& result,
                                   std::uint8_t* indices, int r, int g, int b) {
    int sums[2];
    for (int p = 0; p < 2; ++p)
        sums[p] = mode1Entry(r, p).error + mode1Entry(g, p).error + mode1Entry(b, p).error;
    const int p = sums[1] < sums[0] ? 1 : 0;
    const int values[3] = {r, g, b};
    std::uint8_t colour[4] = {0, 0, 0, 255};
    for (int c = 0; c < 3; ++c) {
        const SingleColourEntry& entry = mode1Entry(values[c], p);
        result.low[c] = entry.low;
        result.high[c] = entry.high;
        colour[c] = static_cast<std::uint8_t>(
            (46 * widen((entry.low << 1) | p, 7) + 18 * widen((entry.high << 1) | p, 7) + 32) >> 6);
    }
    result.low[3] = 0;
    result.high[3] = 0;
    result.lowPBit = p;
    result.highPBit = 0;
    std::uint64_t error = 0;
    for (std::uint32_t i = 0; i < input.pixelCount; ++i) {
        indices[i] = 2;
        error += perceptualDistance(colour, input.pixels + i * 4, input.channelWeights);
    }
    result.error = error;
    return error;
}

std::uint64_t fitSingleColourMode7(const SubsetFitInput& input, SubsetFitResult& result,
                                   std::uint8_t* indices, int r, int g, int b, int a) {
    const int values[4] = {r, g, b, a};
    int chosen = 0;
    int best = 1 << 30;
    for (int k = 0; k < 4; ++k) {
        int sum = 0;
        for (int c = 0; c < 4; ++c)
            sum += mode7Entry(values[c], k >> 1, k & 1).error;
        if (sum < best) {
            best = sum;
            chosen = k;
        }
        if (sum == 0)
            break;
    }
    const int lowP = chosen & 1;
    const int highP = chosen >> 1;
    std::uint8_t colour[4];
    for (int c = 0; c < 4; ++c) {
        const SingleColourEntry& entry = mode7Entry(values[c], highP, lowP);
        result.low[c] = entry.low;
        result.high[c] = entry.high;
        colour[c] = static_cast<std::uint8_t>(
            (43 * widen((entry.low << 1) | lowP, 6) + 21 * widen((entry.high << 1) | highP, 6) + 32) >> 6);
    }
    result.lowPBit = lowP;
    result.highPBit = highP;
    std::uint64_t error = 0;
    for (std::uint32_t i = 0; i < input.pixelCount; ++i) {
        indices[i] = 1;
        const std::uint8_t* pixel = input.pixels + i * 4;
        const int alphaDiff = colour[3] - pixel[3];
        error += perceptualDistance(colour, pixel, input.channelWeights) +
                 static_cast<std::uint64_t>(input.channelWeights[3] * alphaDiff * alphaDiff);
    }
    result.error = error;
    return error;
}

namespace {

// The distance split into its per-entry and per-pixel halves, over a palette of a fixed size so that the
// entry loop has no branches; the sums are the same integers as perceptualDistance gives.
template <int Entries>
[[gnu::always_inline]] inline std::uint64_t scorePalette(const int* lowWide, const int* highWide,
                                                         const SubsetFitInput& input, std::uint64_t bound,
                                                         std::uint8_t* indices) {
    int paletteLuma[Entries];
    int paletteRed[Entries];
    int paletteBlue[Entries];
    int paletteAlpha[Entries];
    for (int k = 0; k < Entries; ++k) {
        const int w = input.weights[k];
        int entry[4];
        for (int c = 0; c < 4; ++c)
            entry[c] = (lowWide[c] * (64 - w) + highWide[c] * w + 32) >> 6;
        paletteLuma[k] = 109 * entry[0] + 366 * entry[1] + 37 * entry[2];
        paletteRed[k] = entry[0] * 512;
        paletteBlue[k] = entry[2] * 512;
        paletteAlpha[k] = entry[3];
    }
    const int wY = input.channelWeights[0];
    const int wCr = input.channelWeights[1];
    const int wCb = input.channelWeights[2];
    const int wA = input.alphaFitted ? input.channelWeights[3] : 0;
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < input.pixelCount; ++i) {
        const std::uint8_t* pixel = input.pixels + i * 4;
        const int luma = 109 * pixel[0] + 366 * pixel[1] + 37 * pixel[2];
        const int red = pixel[0] * 512;
        const int blue = pixel[2] * 512;
        const int alpha = pixel[3];
        std::uint32_t distances[Entries];
        for (int k = 0; k < Entries; ++k) {
            const int yDiff = paletteLuma[k] - luma;
            const int dY = yDiff >> 8;
            const int dCr = (paletteRed[k] - red - yDiff) >> 8;
            const int dCb = (paletteBlue[k] - blue - yDiff) >> 8;
            const int dA = paletteAlpha[k] - alpha;
            distances[k] = static_cast<std::uint32_t>(wY * dY * dY + wCr * dCr * dCr + wCb * dCb * dCb) +
                           static_cast<std::uint32_t>(wA * dA * dA);
        }
        std::uint32_t best = distances[0];
        int bestIndex = 0;
        for (int k = 1; k < Entries; ++k) {
            if (distances[k] < best) {
                best = distances[k];
                bestIndex = k;
            }
        }
        indices[i] = static_cast<std::uint8_t>(bestIndex);
        sum += best;
        // Only a sum below the bound is kept, so the remaining pixels cannot matter.
        if (sum >= bound)
            return sum;
    }
    return sum;
}

// One clone set per palette size (the clones cannot be templates); each inlines the loop for its target.
BC7_VECTOR_CLONES std::uint64_t scorePalette4(const int* low, const int* high, const SubsetFitInput& input,
                                              std::uint64_t bound, std::uint8_t* indices) {
    return scorePalette<4>(low, high, input, bound, indices);
}
BC7_VECTOR_CLONES std::uint64_t scorePalette8(const int* low, const int* high, const SubsetFitInput& input,
                                              std::uint64_t bound, std::uint8_t* indices) {
    return scorePalette<8>(low, high, input, bound, indices);
}
BC7_VECTOR_CLONES std::uint64_t scorePalette16(const int* low, const int* high, const SubsetFitInput& input,
                                               std::uint64_t bound, std::uint8_t* indices) {
    return scorePalette<16>(low, high, input, bound, indices);
}

} // namespace

void scoreEndpoints(const std::uint8_t* low, const std::uint8_t* high, int lowPBit, int highPBit,
                    const SubsetFitInput& input, SubsetFitResult& result) {
    const int bits = static_cast<int>(input.colourBits) + (input.hasPBits ? 1 : 0);
    const int highP = input.sharedPBit ? lowPBit : highPBit;
    int lowWide[4];
    int highWide[4];
    for (int c = 0; c < 4; ++c) {
        lowWide[c] = widen(input.hasPBits ? (low[c] << 1) | lowPBit : low[c], bits);
        highWide[c] = widen(input.hasPBits ? (high[c] << 1) | highP : high[c], bits);
    }
    std::uint64_t sum;
    switch (input.indexCount) {
    case 4:
        sum = scorePalette4(lowWide, highWide, input, result.error, result.trialIndices);
        break;
    case 8:
        sum = scorePalette8(lowWide, highWide, input, result.error, result.trialIndices);
        break;
    default:
        sum = scorePalette16(lowWide, highWide, input, result.error, result.trialIndices);
        break;
    }
    if (sum < result.error) {
        result.error = sum;
        std::memcpy(result.low, low, 4);
        std::memcpy(result.high, high, 4);
        result.lowPBit = lowPBit;
        result.highPBit = highPBit;
        std::memcpy(result.bestIndices, result.trialIndices, input.pixelCount);
    }
}

std::uint64_t quantiseEndpoints(int mode, const float* lowIn, const float* highIn,
                                const SubsetFitInput& input, SubsetFitResult& result) {
    float endpoints[2][4];
    for (int c = 0; c < 4; ++c) {
        endpoints[0][c] = clamp01(lowIn[c]);
        endpoints[1][c] = clamp01(highIn[c]);
    }
    const int channels = input.alphaFitted ? 4 : 3;
    std::uint8_t stored[2][4];
    int pBits[2] = {0, 0};
    if (input.hasPBits) {
        const int bits = static_cast<int>(input.colourBits) + 1;
        const int top = (1 << bits) - 1;
        int quantised[2][2][4]; // [p][endpoint][channel]
        int wide[2][2][4];
        for (int p = 0; p < 2; ++p) {
            for (int e = 0; e < 2; ++e) {
                for (int c = 0; c < 4; ++c) {
                    const float x = endpoints[e][c];
                    int q = p + 2 * static_cast<int>((top * x - p) * 0.5f + 0.5f);
                    q = std::clamp(q, p, top - 1 + p);
                    quantised[p][e][c] = q;
                    wide[p][e][c] = widen(q, bits);
                }
            }
        }
        if (input.sharedPBit) {
            float errors[2] = {0, 0};
            for (int p = 0; p < 2; ++p) {
                for (int e = 0; e < 2; ++e) {
                    for (int c = 0; c < channels; ++c) {
                        const float d = wide[p][e][c] / 255.0f - endpoints[e][c];
                        errors[p] += d * d;
                    }
                }
            }
            pBits[0] = pBits[1] = errors[1] < errors[0] ? 1 : 0;
        } else {
            for (int e = 0; e < 2; ++e) {
                float errors[2] = {0, 0};
                for (int p = 0; p < 2; ++p) {
                    for (int c = 0; c < channels; ++c) {
                        const float d = wide[p][e][c] - 255.0f * endpoints[e][c];
                        errors[p] += d * d;
                    }
                }
                pBits[e] = errors[1] < errors[0] ? 1 : 0;
            }
        }
        for (int e = 0; e < 2; ++e) {
            for (int c = 0; c < 4; ++c)
                stored[e][c] = static_cast<std::uint8_t>(quantised[pBits[e]][e][c] >> 1);
        }
    } else {
        const float top = static_cast<float>((1 << input.colourBits) - 1);
        for (int e = 0; e < 2; ++e) {
            for (int c = 0; c < 4; ++c) {
                const int q = static_cast<int>(endpoints[e][c] * top + 0.5f);
                stored[e][c] = static_cast<std::uint8_t>(std::clamp(q, 0, 255));
            }
        }
    }
    if (mode == 1) {
        // Equal stored endpoints from different floats would waste the whole index range.
        const int top = (1 << input.colourBits) - 1;
        for (int c = 0; c < 3; ++c) {
            if (stored[0][c] != stored[1][c] || endpoints[0][c] == endpoints[1][c])
                continue;
            if (stored[0][c] <= (top >> 1)) {
                if (stored[1][c] < top)
                    ++stored[1][c];
                else if (stored[0][c] > 0)
                    --stored[0][c];
            } else {
                --stored[0][c];
            }
        }
    }
    if (result.error != kNoError && std::memcmp(stored[0], result.low, 4) == 0 &&
        std::memcmp(stored[1], result.high, 4) == 0 &&
        (!input.hasPBits || (pBits[0] == result.lowPBit && pBits[1] == result.highPBit))) {
        return result.error;
    }
    scoreEndpoints(stored[0], stored[1], pBits[0], pBits[1], input, result);
    return result.error;
}

std::uint64_t fitSubset(int mode, const SubsetFitInput& input, SubsetFitResult& result) {
    result.error = kNoError;
    const std::uint8_t* pixels = input.pixels;
    const std::uint32_t count = input.pixelCount;

    if (mode == 1 || mode == 7) {
        const int channels = mode == 1 ? 3 : 4;
        bool single = true;
        for (int c = 0; c < channels && single; ++c)
            single = allChannelEqual(pixels, count, c);
        if (single) {
            if (mode == 1)
                return fitSingleColourMode1(input, result, result.bestIndices, pixels[0], pixels[1],
                                            pixels[2]);
            return fitSingleColourMode7(input, result, result.bestIndices, pixels[0], pixels[1], pixels[2],
                                        pixels[3]);
        }
    }

    float mean[4] = {0, 0, 0, 0};
    for (std::uint32_t i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c)
            mean[c] += pixels[i * 4 + c];
    }
    float meanUnit[4];
    for (int c = 0; c < 4; ++c) {
        mean[c] /= static_cast<float>(count);
        meanUnit[c] = clamp01(mean[c] / 255.0f);
    }

    float axis[4];
    principalAxis(input, mean, axis);

    float tMin = 1e9f;
    float tMax = -1e9f;
    for (std::uint32_t i = 0; i < count; ++i) {
        float t = 0;
        for (int c = 0; c < 4; ++c)
            t += (pixels[i * 4 + c] - mean[c]) * axis[c];
        tMin = std::min(tMin, t);
        tMax = std::max(tMax, t);
    }
    float low[4];
    float high[4];
    for (int c = 0; c < 4; ++c) {
        low[c] = clamp01(meanUnit[c] + (tMin / 255.0f) * axis[c]);
        high[c] = clamp01(meanUnit[c] + (tMax / 255.0f) * axis[c]);
    }
    if (high[0] + high[1] + high[2] + high[3] < low[0] + low[1] + low[2] + low[3])
        std::swap(low, high);

    if (quantiseEndpoints(mode, low, high, input, result) == 0)
        return 0;
    if (refine(mode, input, result, result.bestIndices))
        return 0;

    // Nudge the outermost indices inwards and refit.
    std::uint8_t copy[16];
    std::memcpy(copy, result.bestIndices, count);
    const int last = static_cast<int>(input.indexCount) - 1;
    const int lowest = *std::min_element(copy, copy + count);
    const int highest = *std::max_element(copy, copy + count);
    std::uint8_t trial[16];
    for (int variant = 0; variant < 3; ++variant) {
        for (std::uint32_t i = 0; i < count; ++i) {
            int x = copy[i];
            const bool raise = variant != 1 && x == lowest && x < last;
            if (raise)
                ++x;
            else if (variant != 0 && x == highest && x > 0)
                --x;
            trial[i] = static_cast<std::uint8_t>(x);
        }
        if (refine(mode, input, result, trial))
            return 0;
    }

    if (result.error > ((count * 56) >> 4)) {
        for (int s = -2; s <= 1; ++s) {
            for (int e = last - 1; e <= last + 2; ++e) {
                if (s == 0 && e == last)
                    continue;
                for (std::uint32_t i = 0; i < count; ++i) {
                    const float x = std::floor(static_cast<float>((copy[i] - s) * last) / (e - s) + 0.5f);
                    trial[i] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(x), 0, last));
                }
                if (refine(mode, input, result, trial))
                    return 0;
            }
        }
    }

    if (mode == 1 || mode == 7) {
        SubsetFitResult scratch = result;
        int rounded[4];
        for (int c = 0; c < 4; ++c)
            rounded[c] = static_cast<int>(meanUnit[c] * 255.0f + 0.5f);
        if (mode == 1)
            fitSingleColourMode1(input, scratch, result.trialIndices, rounded[0], rounded[1], rounded[2]);
        else
            fitSingleColourMode7(input, scratch, result.trialIndices, rounded[0], rounded[1], rounded[2],
                                 rounded[3]);
        if (scratch.error < result.error) {
            result = scratch;
            std::memcpy(result.bestIndices, result.trialIndices, count);
        }
    }
    return result.error;
}

} // namespace F2::renderer::bc7

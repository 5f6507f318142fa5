#include "engine/renderer/images/Bc7Compressor.h"

#include "engine/renderer/images/Bc7Format.h"
#include "engine/renderer/images/Bc7SubsetFit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace F2::renderer {
namespace bc7 {
namespace {

// Search order of the two-subset shapes; positions 14 to 34 are pruned by the key masks below.
constexpr std::uint8_t kSearchOrder[64] = {0,  13, 1,  2,  15, 14, 10, 16, 3,  23, 26, 6,  7,  21, 19, 29,
                                           8,  4,  9,  20, 5,  31, 22, 17, 18, 11, 12, 30, 24, 25, 28, 27,
                                           32, 33, 34, 45, 46, 51, 49, 50, 48, 38, 39, 37, 53, 52, 54, 36,
                                           57, 58, 55, 41, 40, 42, 43, 59, 44, 56, 47, 35, 60, 63, 62, 61};
constexpr int kFirstMasked = 14;
constexpr int kLastMasked = 34;
// Bit k + 1 set: try the shape when the best of the first fourteen was shape k.
constexpr std::uint32_t kKeyMasks[kLastMasked - kFirstMasked + 1] = {
    0x00414000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x00010104, 0x01024000, 0x00000106,
    0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x0000C000, 0xFFFFFFFF, 0x00014100, 0x0003C000,
    0xFFFFFFFF, 0x01028006, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x0900001E, 0x0803C800};

struct Split {
    std::uint8_t pixels[2][64];
    std::uint32_t count[2] = {0, 0};
};

void split(const std::uint8_t* tile, int partition, Split& out) {
    out.count[0] = out.count[1] = 0;
    for (int i = 0; i < 16; ++i) {
        const int subset = kPartitions2[partition][i];
        std::memcpy(out.pixels[subset] + out.count[subset] * 4, tile + i * 4, 4);
        ++out.count[subset];
    }
}

template <int Channels, int Entries>
std::uint64_t estimateSubsetError(const std::uint8_t* pixels, std::uint32_t count, std::uint64_t bound,
                                  const int* weights) {
    int low[4] = {255, 255, 255, 255};
    int high[4] = {0, 0, 0, 0};
    for (std::uint32_t i = 0; i < count; ++i) {
        for (int c = 0; c < Channels; ++c) {
            low[c] = std::min<int>(low[c], pixels[i * 4 + c]);
            high[c] = std::max<int>(high[c], pixels[i * 4 + c]);
        }
    }
    std::uint8_t palette[Entries][4] = {};
    int dots[Entries];
    int axis[4] = {0, 0, 0, 0};
    for (int c = 0; c < Channels; ++c)
        axis[c] = high[c] - low[c];
    for (int k = 0; k < Entries; ++k) {
        const int w = weights[k];
        dots[k] = 0;
        for (int c = 0; c < Channels; ++c) {
            const int value = k == 0             ? low[c]
                              : k == Entries - 1 ? high[c]
                                                 : (high[c] * w + low[c] * (64 - w) + 32) >> 6;
            palette[k][c] = static_cast<std::uint8_t>(value);
            dots[k] += value * axis[c];
        }
    }
    int thresholds[Entries - 1];
    for (int k = 0; k + 1 < Entries; ++k)
        thresholds[k] = (dots[k] + dots[k + 1] + 1) >> 1;

    std::uint64_t error = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* pixel = pixels + i * 4;
        int dot = 0;
        for (int c = 0; c < Channels; ++c)
            dot += pixel[c] * axis[c];
        int index = 0;
        for (int k = 0; k + 1 < Entries; ++k)
            index += thresholds[k] <= dot ? 1 : 0;
        error += perceptualDistance(palette[index], pixel, kChannelWeights);
        if constexpr (Channels == 4) {
            const int alphaDiff = palette[index][3] - pixel[3];
            error += static_cast<std::uint64_t>(kChannelWeights[3] * alphaDiff * alphaDiff);
        }
        if (error > bound)
            return error;
    }
    return error;
}

// Fits mode 1 or 7 with the chosen shape; true when both subsets fitted below `bestError`.
bool fitTwoSubsets(const std::uint8_t* tile, int mode, std::uint64_t& bestError, Bc7BlockPlan& plan) {
    const int partition = choosePartition(tile, mode);
    Split parts;
    split(tile, partition, parts);
    std::uint8_t indices[2][16];
    std::uint8_t scratch[16];
    SubsetFitResult results[2];
    std::uint64_t sum = 0;
    for (int s = 0; s < 2; ++s) {
        const SubsetFitInput input = subsetInput(mode, parts.pixels[s], parts.count[s], true);
        results[s].bestIndices = indices[s];
        results[s].trialIndices = scratch;
        sum += fitSubset(mode, input, results[s]);
        if (sum > bestError)
            return false;
    }
    if (sum >= bestError)
        return false;
    bestError = sum;
    plan = Bc7BlockPlan{};
    plan.mode = mode;
    plan.partition = partition;
    std::uint32_t next[2] = {0, 0};
    for (int i = 0; i < 16; ++i) {
        const int subset = kPartitions2[partition][i];
        plan.colourIndices[i] = indices[subset][next[subset]++];
    }
    for (int s = 0; s < 2; ++s) {
        std::memcpy(plan.low[s], results[s].low, 4);
        std::memcpy(plan.high[s], results[s].high, 4);
        plan.pBits[s][0] = results[s].lowPBit;
        plan.pBits[s][1] = results[s].highPBit;
    }
    return true;
}

std::uint64_t fitMode6(const std::uint8_t* tile, bool alphaFitted, Bc7BlockPlan& plan) {
    SubsetFitResult result;
    std::uint8_t scratch[16];
    result.bestIndices = plan.colourIndices;
    result.trialIndices = scratch;
    const std::uint64_t error = fitSubset(6, subsetInput(6, tile, 16, alphaFitted), result);
    plan.mode = 6;
    plan.partition = 0;
    std::memcpy(plan.low[0], result.low, 4);
    std::memcpy(plan.high[0], result.high, 4);
    plan.pBits[0][0] = result.lowPBit;
    plan.pBits[0][1] = result.highPBit;
    return error;
}

class BitWriter {
public:
    explicit BitWriter(std::uint8_t* destination)
        : m_bytes(destination) {
        std::memset(m_bytes, 0, kBlockBytes);
    }
    void put(unsigned value, int bits) {
        for (int i = 0; i < bits; ++i, ++m_position) {
            if ((value >> i) & 1u)
                m_bytes[m_position >> 3] |= static_cast<std::uint8_t>(1u << (m_position & 7));
        }
    }

private:
    std::uint8_t* m_bytes;
    int m_position = 0;
};

} // namespace

std::uint64_t estimateSubsetErrorMode1(const std::uint8_t* pixels, std::uint32_t count, std::uint64_t bound) {
    return estimateSubsetError<3, 8>(pixels, count, bound, kWeights3);
}

std::uint64_t estimateSubsetErrorMode7(const std::uint8_t* pixels, std::uint32_t count, std::uint64_t bound) {
    return estimateSubsetError<4, 4>(pixels, count, bound, kWeights2);
}

int choosePartition(const std::uint8_t* tile, int mode) {
    std::uint64_t bestError = kNoError;
    int best = 0;
    int key = 0;
    Split parts;
    for (int position = 0; position < 64 && bestError > 0; ++position) {
        const int partition = kSearchOrder[position];
        if (position >= kFirstMasked && position <= kLastMasked &&
            ((kKeyMasks[position - kFirstMasked] >> (key + 1)) & 1u) == 0) {
            if (position == kLastMasked)
                break;
            continue;
        }
        split(tile, partition, parts);
        std::uint64_t error = 0;
        for (int s = 0; s < 2; ++s) {
            if (error < bestError) {
                error += mode == 1 ? estimateSubsetErrorMode1(parts.pixels[s], parts.count[s], bestError)
                                   : estimateSubsetErrorMode7(parts.pixels[s], parts.count[s], bestError);
            }
        }
        if (error < bestError) {
            bestError = error;
            best = partition;
        }
        if (position == kLastMasked && best != 34)
            break;
        if (position == kFirstMasked - 1)
            key = best;
    }
    return best;
}

std::uint64_t fitMode5(const std::uint8_t* tile, int lowestAlpha, int highestAlpha, Bc7BlockPlan& plan) {
    plan = Bc7BlockPlan{};
    plan.mode = 5;
    SubsetFitResult colour;
    std::uint8_t scratch[16];
    colour.bestIndices = plan.colourIndices;
    colour.trialIndices = scratch;
    const std::uint64_t colourError = fitSubset(5, subsetInput(5, tile, 16, false), colour);
    for (int c = 0; c < 3; ++c) {
        plan.low[0][c] = colour.low[c];
        plan.high[0][c] = colour.high[c];
    }

    int lo = lowestAlpha;
    int hi = highestAlpha;
    std::uint64_t bestAlpha = 0;
    if (lo == hi) {
        plan.low[0][3] = static_cast<std::uint8_t>(lo);
        plan.high[0][3] = static_cast<std::uint8_t>(hi);
        std::fill(plan.alphaIndices, plan.alphaIndices + 16, 0);
    } else {
        bestAlpha = kNoError;
        const float(*rows)[4] = leastSquaresRows(4);
        std::uint8_t indices[16];
        for (int pass = 0; pass < 3; ++pass) {
            const int palette[4] = {lo, (43 * lo + 21 * hi + 32) >> 6, (21 * lo + 43 * hi + 32) >> 6, hi};
            std::uint64_t error = 0;
            for (int i = 0; i < 16; ++i) {
                const int alpha = tile[i * 4 + 3];
                int bestIndex = 0;
                int bestDiff = 1 << 30;
                for (int k = 0; k < 4; ++k) {
                    const int diff = std::abs(palette[k] - alpha);
                    if (diff < bestDiff) {
                        bestDiff = diff;
                        bestIndex = k;
                    }
                }
                indices[i] = static_cast<std::uint8_t>(bestIndex);
                error += static_cast<std::uint64_t>(bestDiff * bestDiff) * kChannelWeights[3];
            }
            if (error < bestAlpha) {
                bestAlpha = error;
                plan.low[0][3] = static_cast<std::uint8_t>(lo);
                plan.high[0][3] = static_cast<std::uint8_t>(hi);
                std::memcpy(plan.alphaIndices, indices, 16);
            }
            if (pass == 2)
                break;
            float a = 0;
            float b = 0;
            solveChannel(16, indices, rows, tile, 3, a, b);
            int newLo = std::clamp(static_cast<int>(std::floor(b + 0.5f)), 0, 255);
            int newHi = std::clamp(static_cast<int>(std::floor(a + 0.5f)), 0, 255);
            if (newLo > newHi)
                std::swap(newLo, newHi);
            if (newLo == lo && newHi == hi)
                break;
            lo = newLo;
            hi = newHi;
        }
    }
    return colourError + bestAlpha;
}

void encodeOpaqueBlock(const std::uint8_t* tile, std::uint8_t* destination) {
    Bc7BlockPlan plan;
    std::uint64_t bestError = fitMode6(tile, false, plan);
    if (bestError != 0) {
        Bc7BlockPlan twoSubsets;
        if (fitTwoSubsets(tile, 1, bestError, twoSubsets))
            plan = twoSubsets;
    }
    packBlock(plan, destination);
}

void encodeAlphaBlock(const std::uint8_t* tile, std::uint8_t* destination) {
    Bc7BlockPlan plan;
    std::uint64_t bestError = fitMode6(tile, true, plan);
    if (bestError == 0) {
        packBlock(plan, destination);
        return;
    }
    int lowest = 255;
    int highest = 0;
    for (int i = 0; i < 16; ++i) {
        lowest = std::min<int>(lowest, tile[i * 4 + 3]);
        highest = std::max<int>(highest, tile[i * 4 + 3]);
    }
    Bc7BlockPlan mode5;
    const std::uint64_t error5 = fitMode5(tile, lowest, highest, mode5);
    if (error5 < bestError) {
        bestError = error5;
        plan = mode5;
        if (error5 == 0) {
            packBlock(plan, destination);
            return;
        }
    }
    Bc7BlockPlan mode7;
    if (fitTwoSubsets(tile, 7, bestError, mode7))
        plan = mode7;
    packBlock(plan, destination);
}

void packBlock(const Bc7BlockPlan& input, std::uint8_t* destination) {
    Bc7BlockPlan plan = input;
    const ModeInfo& info = kModes[plan.mode];
    const bool separateAlpha = info.secondIndexBits != 0;

    // The anchor index of every subset must have its top bit clear: flip the subset where it is set.
    for (int s = 0; s < info.subsets; ++s) {
        const int anchor = s == 0 ? 0 : kAnchors2[plan.partition];
        const int bits = info.indexBits;
        if ((plan.colourIndices[anchor] >> (bits - 1)) & 1) {
            for (int i = 0; i < 16; ++i) {
                const int subset = info.subsets == 1 ? 0 : kPartitions2[plan.partition][i];
                if (subset == s)
                    plan.colourIndices[i] =
                        static_cast<std::uint8_t>(((1 << bits) - 1) - plan.colourIndices[i]);
            }
            const int channels = separateAlpha ? 3 : 4;
            for (int c = 0; c < channels; ++c)
                std::swap(plan.low[s][c], plan.high[s][c]);
            if (info.endpointPBits)
                std::swap(plan.pBits[s][0], plan.pBits[s][1]);
        }
    }
    if (separateAlpha && ((plan.alphaIndices[0] >> (info.secondIndexBits - 1)) & 1)) {
        for (int i = 0; i < 16; ++i)
            plan.alphaIndices[i] =
                static_cast<std::uint8_t>(((1 << info.secondIndexBits) - 1) - plan.alphaIndices[i]);
        std::swap(plan.low[0][3], plan.high[0][3]);
    }

    BitWriter writer(destination);
    writer.put(1u << plan.mode, plan.mode + 1);
    writer.put(static_cast<unsigned>(plan.partition), info.partitionBits);
    writer.put(static_cast<unsigned>(plan.rotation), info.rotationBits);
    writer.put(static_cast<unsigned>(plan.indexSelection), info.indexSelectionBits);
    for (int c = 0; c < 3; ++c) {
        for (int s = 0; s < info.subsets; ++s) {
            writer.put(plan.low[s][c], info.colourBits);
            writer.put(plan.high[s][c], info.colourBits);
        }
    }
    for (int s = 0; s < info.subsets && info.alphaBits != 0; ++s) {
        writer.put(plan.low[s][3], info.alphaBits);
        writer.put(plan.high[s][3], info.alphaBits);
    }
    for (int s = 0; s < info.subsets; ++s) {
        if (info.endpointPBits) {
            writer.put(static_cast<unsigned>(plan.pBits[s][0]), 1);
            writer.put(static_cast<unsigned>(plan.pBits[s][1]), 1);
        } else if (info.sharedPBits) {
            writer.put(static_cast<unsigned>(plan.pBits[s][0]), 1);
        }
    }
    for (int i = 0; i < 16; ++i) {
        const bool anchor = i == 0 || (info.subsets == 2 && i == kAnchors2[plan.partition]);
        writer.put(plan.colourIndices[i], info.indexBits - (anchor ? 1 : 0));
    }
    for (int i = 0; i < 16 && separateAlpha; ++i)
        writer.put(plan.alphaIndices[i], info.secondIndexBits - (i == 0 ? 1 : 0));
}

} // namespace bc7

const std::uint8_t* Bc7Compressor::compressImage(const std::uint8_t* pixels, std::uint32_t width,
                                                 std::uint32_t height) {
    if (width % 4 != 0 || height % 4 != 0)
        return nullptr;
    bc7::buildSingleColourTables();
    m_output.assign(static_cast<std::size_t>(width) * height, 0);
    std::uint8_t tile[64];
    std::uint8_t* out = m_output.data();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (std::uint32_t by = 0; by < height; by += 4) {
        for (std::uint32_t bx = 0; bx < width; bx += 4) {
            for (int row = 0; row < 4; ++row)
                std::memcpy(tile + row * 16, pixels + (by + row) * stride + bx * 4, 16);
            encodeBlock(tile, out);
            out += bc7::kBlockBytes;
        }
    }
    return m_output.data();
}

void Bc7Compressor::encodeBlock(const std::uint8_t* tile, std::uint8_t* destination) {
    for (int i = 0; i < 16; ++i) {
        if (tile[i * 4 + 3] < 255) {
            bc7::encodeAlphaBlock(tile, destination);
            return;
        }
    }
    bc7::encodeOpaqueBlock(tile, destination);
}

} // namespace F2::renderer

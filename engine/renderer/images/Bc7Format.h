#pragma once

#include <cstdint>

// The fixed tables of the BC7 block format (BPTC in OpenGL): interpolation weights, partition shapes with
// their anchor pixels, and the field widths of the eight modes.
namespace F2::renderer::bc7 {

inline constexpr int kBlockBytes = 16;
inline constexpr int kTilePixels = 16;

inline constexpr int kWeights2[4] = {0, 21, 43, 64};
inline constexpr int kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
inline constexpr int kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

// The weights of an index of `bits` bits (2, 3 or 4).
const int* weightsForBits(int bits);

// Subset (0 or 1) of each pixel, raster order, for the 64 two-subset shapes.
extern const std::uint8_t kPartitions2[64][16];
// The pixel of subset 1 whose index is stored one bit shorter (subset 0's is always pixel 0).
extern const std::uint8_t kAnchors2[64];

struct ModeInfo {
    int subsets;
    int partitionBits;
    int rotationBits;
    int indexSelectionBits;
    int colourBits;
    int alphaBits;
    bool endpointPBits; // one p-bit per endpoint
    bool sharedPBits;   // one p-bit per subset
    int indexBits;
    int secondIndexBits; // the separate alpha index set of modes 4 and 5
};

extern const ModeInfo kModes[8];

} // namespace F2::renderer::bc7

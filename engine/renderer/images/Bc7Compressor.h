#pragma once

#include <cstdint>
#include <vector>

namespace F2::renderer {

// The decided content of one BC7 block, handed to the packer.
struct Bc7BlockPlan {
    int mode = 6;
    int partition = 0;
    std::uint8_t colourIndices[16] = {};
    std::uint8_t alphaIndices[16] = {};
    std::uint8_t low[3][4] = {}; // per subset, R G B A, quantised to the mode's bits
    std::uint8_t high[3][4] = {};
    int pBits[3][2] = {}; // per subset: low, high (one shared p-bit uses the first)
    int rotation = 0;
    int indexSelection = 0;
};

// Compresses RGBA images to BC7 (16 bytes per 4 x 4 tile) with modes 6 and 1 for opaque tiles and 6, 5
// and 7 for tiles with transparency. Deterministic. One compressor per image, on a worker thread; several
// may run at once.
class Bc7Compressor {
public:
    // `pixels`: width x height RGBA pixels, rows from the top without padding. The blocks, tiles row by row,
    // valid until the compressor is destroyed or compresses again; null when a side is not a multiple of 4
    // (the previous output is then kept).
    const std::uint8_t* compressImage(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height);
    const std::vector<std::uint8_t>& output() const { return m_output; }

    // One tile of 16 RGBA pixels in raster order to its 16 bytes.
    static void encodeBlock(const std::uint8_t* tile, std::uint8_t* destination);

private:
    std::vector<std::uint8_t> m_output;
};

namespace bc7 {

void encodeOpaqueBlock(const std::uint8_t* tile, std::uint8_t* destination);
void encodeAlphaBlock(const std::uint8_t* tile, std::uint8_t* destination);
// The mode 5 trial (rotation 0): colour and alpha fitted apart. Returns the error; fills `plan`.
std::uint64_t fitMode5(const std::uint8_t* tile, int lowestAlpha, int highestAlpha, Bc7BlockPlan& plan);
// The two-subset shape (0 to 63) for mode 1 or 7 by a pruned search over quick estimates.
int choosePartition(const std::uint8_t* tile, int mode);
// The quick error of one subset against an eight-entry RGB palette (mode 1) or a four-entry RGBA one
// (mode 7) spanning its bounding box; stops adding once the sum exceeds `bound`.
std::uint64_t estimateSubsetErrorMode1(const std::uint8_t* pixels, std::uint32_t count, std::uint64_t bound);
std::uint64_t estimateSubsetErrorMode7(const std::uint8_t* pixels, std::uint32_t count, std::uint64_t bound);
void packBlock(const Bc7BlockPlan& plan, std::uint8_t* destination);

} // namespace bc7

} // namespace F2::renderer

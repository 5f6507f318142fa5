#include "engine/io/IcoDecoder.h"

#include <cstring>
#include <lodepng.h>

namespace F2 {
namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr int kMaxImages = 20;
constexpr int kMaxSide = 16384; // the largest image the program uses

std::uint32_t read16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
}
std::uint32_t read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool decodePngEntry(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& rgba, int& width,
                    int& height) {
    unsigned char* out = nullptr;
    unsigned w = 0;
    unsigned h = 0;
    const unsigned error = lodepng_decode_memory(&out, &w, &h, data.data(), data.size(), LCT_RGBA, 8);
    const bool ok = error == 0 && out != nullptr && w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
    if (ok) {
        rgba.assign(out, out + static_cast<std::size_t>(w) * h * 4);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
    free(out);
    return ok;
}

// A BITMAPINFOHEADER image: the colour rows bottom-up, then a 1-bit transparency mask.
bool decodeBitmapEntry(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& rgba, int& width,
                       int& height) {
    if (data.size() < 40)
        return false;
    const std::uint8_t* p = data.data();
    const std::uint32_t headerSize = read32(p);
    const auto w = static_cast<std::int32_t>(read32(p + 4));
    const auto doubledHeight = static_cast<std::int32_t>(read32(p + 8));
    const std::uint32_t bits = read16(p + 14);
    const std::uint32_t compression = read32(p + 16);
    std::uint32_t coloursUsed = read32(p + 32);
    if (headerSize < 40 || headerSize > data.size() || w <= 0 || w > kMaxSide || doubledHeight <= 0 ||
        doubledHeight > 2 * kMaxSide || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    const std::int32_t h = doubledHeight / 2;
    if (h <= 0)
        return false;
    std::size_t offset = headerSize;
    const std::uint32_t paletteSize = bits <= 8 ? (coloursUsed != 0 ? coloursUsed : (1u << bits)) : 0;
    if (paletteSize > 256)
        return false;
    const std::uint8_t* palette = p + offset;
    offset += static_cast<std::size_t>(paletteSize) * 4;
    const std::size_t colourStride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    const std::size_t colourBytes = colourStride * static_cast<std::size_t>(h);
    if (offset > data.size() || data.size() - offset < colourBytes)
        return false;
    const std::uint8_t* colours = p + offset;
    offset += colourBytes;
    // Some 32-bit icons leave the mask out; their alpha channel says everything.
    const bool hasMask = data.size() - offset >= maskStride * static_cast<std::size_t>(h);
    if (!hasMask && bits != 32)
        return false;
    const std::uint8_t* mask = hasMask ? p + offset : nullptr;

    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    bool anyAlpha = false;
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* row = colours + static_cast<std::size_t>(h - 1 - y) * colourStride;
        for (std::int32_t x = 0; x < w; ++x) {
            std::uint8_t* o = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            std::uint32_t b = 0, g = 0, r = 0, a = 255;
            if (bits == 32 || bits == 24) {
                const std::uint8_t* px = row + static_cast<std::size_t>(x) * (bits / 8);
                b = px[0];
                g = px[1];
                r = px[2];
                if (bits == 32) {
                    a = px[3];
                    anyAlpha = anyAlpha || a != 0;
                }
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const std::uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= paletteSize)
                    return false;
                b = palette[index * 4];
                g = palette[index * 4 + 1];
                r = palette[index * 4 + 2];
            }
            o[0] = static_cast<std::uint8_t>(r);
            o[1] = static_cast<std::uint8_t>(g);
            o[2] = static_cast<std::uint8_t>(b);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    // Without an alpha channel (or with one that is all zero) the mask decides: a set bit is transparent.
    if (bits != 32 || !anyAlpha) {
        for (std::int32_t y = 0; y < h && mask; ++y) {
            const std::uint8_t* row = mask + static_cast<std::size_t>(h - 1 - y) * maskStride;
            for (std::int32_t x = 0; x < w; ++x) {
                const bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
                out[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = transparent ? 0 : 255;
            }
        }
    }
    rgba = std::move(out);
    width = w;
    height = h;
    return true;
}

} // namespace

bool decodeIco(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& rgba, int& width,
               int& height) {
    if (bytes.size() < kHeaderSize)
        return false;
    const std::uint8_t* p = bytes.data();
    const std::uint32_t count = read16(p + 4);
    if (read16(p) != 0 || read16(p + 2) != 1 || count < 1 || count > kMaxImages)
        return false;
    if (bytes.size() < kHeaderSize + count * kEntrySize)
        return false;

    // The largest image, the deepest on a tie.
    int chosen = -1;
    std::uint32_t bestArea = 0;
    std::uint32_t bestBits = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = p + kHeaderSize + i * kEntrySize;
        const std::uint32_t w = entry[0] == 0 ? 256 : entry[0];
        const std::uint32_t h = entry[1] == 0 ? 256 : entry[1];
        const std::uint32_t bits = read16(entry + 6);
        const std::uint32_t area = w * h;
        if (chosen < 0 || area > bestArea || (area == bestArea && bits > bestBits)) {
            chosen = static_cast<int>(i);
            bestArea = area;
            bestBits = bits;
        }
    }
    const std::uint8_t* entry = p + kHeaderSize + chosen * kEntrySize;
    const std::uint32_t size = read32(entry + 8);
    const std::uint32_t offset = read32(entry + 12);
    if (offset > bytes.size() || size > bytes.size() - offset || size < 8)
        return false;
    const auto data = bytes.subspan(offset, size);
    static const std::uint8_t pngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(data.data(), pngSignature, 8) == 0)
        return decodePngEntry(data, rgba, width, height);
    return decodeBitmapEntry(data, rgba, width, height);
}

} // namespace F2

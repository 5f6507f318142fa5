#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// A small BC7 decoder written from the format's description, independent of the compressor's packer, plus
// the test images and the error measure of the compressor's tests. Decodes the one- and two-subset modes
// (1, 3, 4, 5, 6, 7); a three-subset block (modes 0 and 2) or a reserved mode byte decodes to magenta so that
// a test sees it.
namespace F2::renderer::testing {

class Bc7Bits {
public:
    explicit Bc7Bits(const std::uint8_t* block)
        : m_block(block) {}
    unsigned take(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++m_position)
            value |= ((m_block[m_position >> 3] >> (m_position & 7)) & 1u) << i;
        return value;
    }

private:
    const std::uint8_t* m_block;
    int m_position = 0;
};

inline int bc7Interpolate(int a, int b, int index, int bits) {
    static const int w2[] = {0, 21, 43, 64};
    static const int w3[] = {0, 9, 18, 27, 37, 46, 55, 64};
    static const int w4[] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};
    const int w = bits == 2 ? w2[index] : bits == 3 ? w3[index] : w4[index];
    return (a * (64 - w) + b * w + 32) >> 6;
}

// 16 RGBA pixels of one block, raster order.
inline void decodeBc7Block(const std::uint8_t* block, std::uint8_t* out) {
    // The two-subset shapes as 16-bit masks of the pixels in subset 1 (bit i = pixel i).
    static const std::uint16_t shapes[64] = {
        0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80, 0xC800, 0xFFEC, 0xFE80,
        0xE800, 0xFFE8, 0xFF00, 0xFFF0, 0xF000, 0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310,
        0x3100, 0x8CCE, 0x088C, 0x3110, 0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C, 0xAAAA,
        0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696, 0xA55A, 0x73CE, 0x13C8, 0x324C, 0x3BDC,
        0x6996, 0xC33C, 0x9966, 0x0660, 0x0272, 0x04E4, 0x4E40, 0x2720, 0xC936, 0x936C, 0x39C6,
        0x639C, 0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22};
    static const int anchors[64] = {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
                                    15, 2,  8,  2,  2,  8,  8,  15, 2,  8,  2,  2,  8,  8,  2,  2,
                                    15, 15, 6,  8,  2,  8,  15, 15, 2,  8,  2,  2,  2,  15, 15, 6,
                                    6,  2,  6,  8,  15, 15, 2,  2,  15, 15, 15, 15, 15, 2,  2,  15};
    int mode = 0;
    while (mode < 8 && !((block[0] >> mode) & 1))
        ++mode;
    if (mode == 8 || mode == 0 || mode == 2) {
        for (int i = 0; i < 16; ++i) {
            out[i * 4] = 255;
            out[i * 4 + 1] = 0;
            out[i * 4 + 2] = 255;
            out[i * 4 + 3] = 255;
        }
        return;
    }
    struct Info {
        int subsets, partitionBits, rotationBits, selectionBits, colourBits, alphaBits, pBits, indexBits,
            secondBits;
    };
    // pBits: 0 none, 1 one per endpoint, 2 one per subset.
    static const Info infos[8] = {{3, 4, 0, 0, 4, 0, 1, 3, 0}, {2, 6, 0, 0, 6, 0, 2, 3, 0},
                                  {3, 6, 0, 0, 5, 0, 0, 2, 0}, {2, 6, 0, 0, 7, 0, 1, 2, 0},
                                  {1, 0, 2, 1, 5, 6, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 2, 2},
                                  {1, 0, 0, 0, 7, 7, 1, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 2, 0}};
    const Info& info = infos[mode];
    Bc7Bits bits(block);
    bits.take(mode + 1);
    const unsigned partition = bits.take(info.partitionBits);
    const unsigned rotation = bits.take(info.rotationBits);
    const unsigned selection = bits.take(info.selectionBits);
    int endpoints[2][2][4] = {}; // [subset][low/high][channel]
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < info.subsets; ++s)
            for (int e = 0; e < 2; ++e)
                endpoints[s][e][c] = static_cast<int>(bits.take(info.colourBits));
    for (int s = 0; s < info.subsets; ++s)
        for (int e = 0; e < 2; ++e)
            endpoints[s][e][3] = info.alphaBits ? static_cast<int>(bits.take(info.alphaBits)) : 255;
    int p[2][2] = {};
    for (int s = 0; s < info.subsets; ++s) {
        if (info.pBits == 1) {
            p[s][0] = static_cast<int>(bits.take(1));
            p[s][1] = static_cast<int>(bits.take(1));
        } else if (info.pBits == 2) {
            p[s][0] = p[s][1] = static_cast<int>(bits.take(1));
        }
    }
    for (int s = 0; s < info.subsets; ++s) {
        for (int e = 0; e < 2; ++e) {
            for (int c = 0; c < 4; ++c) {
                int width = c < 3 ? info.colourBits : info.alphaBits;
                if (width == 0)
                    continue;
                int value = endpoints[s][e][c];
                if (info.pBits) {
                    value = (value << 1) | p[s][e];
                    ++width;
                }
                endpoints[s][e][c] = (value << (8 - width)) | (value >> (2 * width - 8));
            }
        }
    }
    int subsetOf[16] = {};
    for (int i = 0; i < 16; ++i)
        subsetOf[i] = info.subsets == 2 ? (shapes[partition] >> i) & 1 : 0;
    int first[16];
    int second[16] = {};
    for (int i = 0; i < 16; ++i) {
        const bool anchor = i == 0 || (info.subsets == 2 && i == anchors[partition]);
        first[i] = static_cast<int>(bits.take(info.indexBits - (anchor ? 1 : 0)));
    }
    for (int i = 0; i < 16 && info.secondBits; ++i)
        second[i] = static_cast<int>(bits.take(info.secondBits - (i == 0 ? 1 : 0)));
    for (int i = 0; i < 16; ++i) {
        const int s = subsetOf[i];
        int colourIndex = first[i];
        int colourBitsUsed = info.indexBits;
        int alphaIndex = info.secondBits ? second[i] : first[i];
        int alphaBitsUsed = info.secondBits ? info.secondBits : info.indexBits;
        if (selection) {
            std::swap(colourIndex, alphaIndex);
            std::swap(colourBitsUsed, alphaBitsUsed);
        }
        std::uint8_t pixel[4];
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<std::uint8_t>(
                bc7Interpolate(endpoints[s][0][c], endpoints[s][1][c], colourIndex, colourBitsUsed));
        pixel[3] = static_cast<std::uint8_t>(
            info.alphaBits ? bc7Interpolate(endpoints[s][0][3], endpoints[s][1][3], alphaIndex, alphaBitsUsed)
                           : 255);
        if (rotation)
            std::swap(pixel[3], pixel[rotation - 1]);
        std::memcpy(out + i * 4, pixel, 4);
    }
}

inline std::vector<std::uint8_t> decodeBc7Image(const std::uint8_t* blocks, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t tile[64];
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4) {
            decodeBc7Block(blocks, tile);
            blocks += 16;
            for (int row = 0; row < 4; ++row)
                std::memcpy(pixels.data() + ((by + row) * width + bx) * 4, tile + row * 16, 16);
        }
    }
    return pixels;
}

// Peak signal-to-noise ratio in dB over the first `channels` channels of RGBA pixels.
inline double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int channels) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        for (int c = 0; c < channels; ++c) {
            const double d = double(a[i + c]) - double(b[i + c]);
            sum += d * d;
            ++count;
        }
    }
    if (sum == 0)
        return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 / (sum / double(count)));
}

// A deterministic stand-in for a photograph: soft lighting, a few out-of-focus shapes of natural colours and
// sensor grain. Opaque.
inline std::vector<std::uint8_t> photographicImage(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t seed = 12345;
    const auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 24) % 9) - 4;
    };
    struct Blob {
        double x, y, radius, r, g, b;
    };
    const Blob blobs[] = {{0.3, 0.35, 0.22, 200, 120, 60},
                          {0.7, 0.6, 0.3, 40, 110, 70},
                          {0.55, 0.2, 0.15, 230, 210, 150},
                          {0.2, 0.8, 0.25, 90, 70, 140}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            double rgb[3] = {60 + 120 * v, 90 + 100 * v, 150 + 80 * (1 - v)}; // sky to ground
            for (const Blob& blob : blobs) {
                const double d = std::hypot(u - blob.x, v - blob.y) / blob.radius;
                const double weight = std::clamp(1.2 - d, 0.0, 1.0);
                const double shade = 0.75 + 0.25 * std::sin(8 * u + 5 * v);
                rgb[0] = rgb[0] * (1 - weight) + blob.r * shade * weight;
                rgb[1] = rgb[1] * (1 - weight) + blob.g * shade * weight;
                rgb[2] = rgb[2] * (1 - weight) + blob.b * shade * weight;
            }
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c)
                pixels[at + c] = static_cast<std::uint8_t>(std::clamp(int(rgb[c]) + noise(), 0, 255));
            pixels[at + 3] = 255;
        }
    }
    return pixels;
}

// A stand-in for interface art: flat panels, anti-aliased rounded buttons, one-pixel rules, a gradient bar,
// glyph-like strokes and a soft drop shadow over transparency.
inline std::vector<std::uint8_t> interfaceImage(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    const auto blend = [&](int x, int y, int r, int g, int b, double alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0)
            return;
        std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        const double a0 = p[3] / 255.0;
        const double a = alpha + a0 * (1 - alpha);
        const int src[3] = {r, g, b};
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(
                std::lround((src[c] * alpha + p[c] * a0 * (1 - alpha)) / std::max(a, 1e-9)));
        p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    };
    const auto roundedBox = [](double x, double y, double x0, double y0, double x1, double y1,
                               double radius) {
        const double cx = std::clamp(x, x0 + radius, x1 - radius);
        const double cy = std::clamp(y, y0 + radius, y1 - radius);
        return std::hypot(x - cx, y - cy) - radius; // signed distance, negative inside
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // Shadow, then the panel.
            const double shadow = roundedBox(px, py, 6, 8, width - 4, height - 2, 8);
            blend(x, y, 0, 0, 0, 0.45 * std::clamp(1.0 - (shadow + 4) / 6, 0.0, 1.0));
            const double panel = roundedBox(px, py, 4, 4, width - 6, height - 6, 8);
            blend(x, y, 38, 42, 56, std::clamp(0.5 - panel, 0.0, 1.0));
            // A button with a gradient fill.
            const double button = roundedBox(px, py, 12, 12, width / 2.0, 32, 6);
            const double t = (py - 12) / 20;
            blend(x, y, int(40 + 60 * t), int(170 - 40 * t), 90, std::clamp(0.5 - button, 0.0, 1.0));
            // Rules.
            if (y == height / 2 && x > 10 && x < width - 12)
                blend(x, y, 90, 96, 120, 1.0);
            // Glyph-like strokes: a few slanted bars in white.
            for (int k = 0; k < 6; ++k) {
                const double sx = width / 2.0 + 6 + k * 7;
                const double d = std::fabs((px - sx) - 0.3 * (py - 40));
                if (py > 40 && py < 52)
                    blend(x, y, 235, 235, 240, std::clamp(1.2 - d, 0.0, 1.0));
            }
        }
    }
    return pixels;
}

} // namespace F2::renderer::testing

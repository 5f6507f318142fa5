#pragma once

#include <cstdint>
#include <string_view>

namespace F2::renderer::api {

enum class PixelFormat : std::uint32_t {
    None = 0,
    RGB8 = 1,
    RGBA8 = 2,
    R8 = 3,
    RG8 = 4,
    RGB565 = 5,
    RGBA4 = 6,
    RGB5_A1 = 7,
    Depth16 = 8,
    Depth24 = 9,
    Depth32 = 10,
    Stencil1 = 11,
    Stencil4 = 12,
    Stencil8 = 13,
    Depth24Stencil8 = 14,
    ETC1 = 15,
    ETC2_RGB8 = 16,
    ETC2_RGBA8 = 17,
    ETC2_RGB8A1 = 18,
    ETC2_R11 = 19,
    ETC2_SR11 = 20,
    ETC2_RG11 = 21,
    ETC2_SRG11 = 22,
    ATC_RGB = 23,
    ATC_RGBA_EA = 24,
    ATC_RGBA_IA = 25,
    BC1 = 26,
    BC2 = 27,
    BC3 = 28,
    BC4 = 29,
    BC5 = 30,
    BC6H = 31,
    BC7 = 32,
    PVRTC_RGB_2BPP_V1 = 33,
    PVRTC_RGBA_2BPP_V1 = 34,
    PVRTC_RGB_4BPP_V1 = 35,
    PVRTC_RGBA_4BPP_V1 = 36,
    PVRTC_RGBA_2BPP_V2 = 37,
    PVRTC_RGBA_4BPP_V2 = 38,
    RGB16F = 39,
    RGBA16F = 40,
    L16F = 41,
    LA16F = 42,
    RGB32F = 43,
    RGBA32F = 44,
    L32F = 45,
    LA32F = 46,
};

inline constexpr std::uint32_t kPixelFormatCount = 47;

// How the bytes of a w x h level follow from its size.
enum class PixelSizeRule : std::uint8_t {
    None,     // no storage
    PerPixel, // w * h * bytesPerPixel
    Block8,   // ceil(w/4) * ceil(h/4) * 8
    Block16,  // ceil(w/4) * ceil(h/4) * 16
    Block8x4, // ceil(w/8) * ceil(h/4) * 8
    Pvrtc2,   // (max(w,16) * max(h,8) * 2 + 7) / 8
    Pvrtc4,   // (max(w,8) * max(h,8) * 4 + 7) / 8
};

struct PixelFormatInfo {
    std::string_view name;
    std::uint32_t bits = 0; // nominal bits per pixel
    PixelSizeRule rule = PixelSizeRule::None;
    std::uint32_t bytesPerPixel = 0; // for PixelSizeRule::PerPixel
    bool compressed = false;
};

// Entry of the shared format table; the format must be one of the 47 values.
const PixelFormatInfo& pixelFormatInfo(PixelFormat format);
std::string_view pixelFormatName(PixelFormat format);
bool isCompressed(PixelFormat format);
bool isDepthFormat(PixelFormat format); // Depth16..Depth24Stencil8, stencil-only formats included
// Bytes of one w x h level; the bytes of one row are pixelFormatSize(format, w, 1).
std::uint64_t pixelFormatSize(PixelFormat format, std::uint32_t width, std::uint32_t height);

} // namespace F2::renderer::api

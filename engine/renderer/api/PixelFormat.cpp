#include "engine/renderer/api/PixelFormat.h"

#include <algorithm>
#include <array>

namespace F2::renderer::api {

namespace {

using R = PixelSizeRule;

constexpr PixelFormatInfo px(std::string_view name, std::uint32_t bits, std::uint32_t bytes) {
    return {name, bits, R::PerPixel, bytes, false};
}
constexpr PixelFormatInfo cx(std::string_view name, std::uint32_t bits, PixelSizeRule rule) {
    return {name, bits, rule, 0, true};
}

constexpr std::array<PixelFormatInfo, kPixelFormatCount> kTable = {{
    {"None", 0, R::None, 0, false},
    px("RGB8", 32, 4),
    px("RGBA8", 32, 4),
    px("R8", 8, 1),
    px("RG8", 16, 2),
    px("RGB565", 16, 2),
    px("RGBA4", 16, 2),
    px("RGB5_A1", 16, 2),
    px("Depth16", 16, 2),
    px("Depth24", 32, 4),
    px("Depth32", 32, 4),
    px("Stencil1", 8, 1),
    px("Stencil4", 8, 1),
    px("Stencil8", 8, 1),
    px("Depth24Stencil8", 32, 4),
    cx("ETC1", 4, R::Block8),
    cx("ETC2_RGB8", 4, R::Block8),
    cx("ETC2_RGBA8", 8, R::Block16),
    cx("ETC2_RGB8A1", 4, R::Block8),
    cx("ETC2_R11", 4, R::Block8),
    cx("ETC2_SR11", 4, R::Block8),
    cx("ETC2_RG11", 8, R::Block16),
    cx("ETC2_SRG11", 8, R::Block16),
    cx("ATC_RGB", 4, R::Block8),
    cx("ATC_RGBA_EA", 8, R::Block16),
    cx("ATC_RGBA_IA", 8, R::Block16),
    cx("BC1", 4, R::Block8),
    cx("BC2", 8, R::Block16),
    cx("BC3", 8, R::Block16),
    cx("BC4", 4, R::Block8),
    cx("BC5", 8, R::Block16),
    cx("BC6H", 8, R::Block16),
    cx("BC7", 8, R::Block16),
    cx("PVRTC_RGB_2BPP_V1", 2, R::Pvrtc2),
    cx("PVRTC_RGBA_2BPP_V1", 2, R::Pvrtc2),
    cx("PVRTC_RGB_4BPP_V1", 4, R::Pvrtc4),
    cx("PVRTC_RGBA_4BPP_V1", 4, R::Pvrtc4),
    cx("PVRTC_RGBA_2BPP_V2", 2, R::Block8x4),
    cx("PVRTC_RGBA_4BPP_V2", 4, R::Block8),
    px("RGB16F", 48, 6),
    px("RGBA16F", 64, 8),
    px("L16F", 16, 2),
    px("LA16F", 32, 4),
    px("RGB32F", 96, 12),
    px("RGBA32F", 128, 16),
    px("L32F", 32, 4),
    px("LA32F", 64, 8),
}};

} // namespace

const PixelFormatInfo& pixelFormatInfo(PixelFormat format) {
    return kTable[static_cast<std::uint32_t>(format)];
}

std::string_view pixelFormatName(PixelFormat format) {
    return pixelFormatInfo(format).name;
}

bool isCompressed(PixelFormat format) {
    return pixelFormatInfo(format).compressed;
}

bool isDepthFormat(PixelFormat format) {
    return format >= PixelFormat::Depth16 && format <= PixelFormat::Depth24Stencil8;
}

std::uint64_t pixelFormatSize(PixelFormat format, std::uint32_t width, std::uint32_t height) {
    const PixelFormatInfo& info = pixelFormatInfo(format);
    const std::uint64_t w = width;
    const std::uint64_t h = height;
    const std::uint64_t blocksDown = (h + 3) / 4;
    switch (info.rule) {
    case R::None:
        return 0;
    case R::PerPixel:
        return w * h * info.bytesPerPixel;
    case R::Block8:
        return (w + 3) / 4 * blocksDown * 8;
    case R::Block16:
        return (w + 3) / 4 * blocksDown * 16;
    case R::Block8x4:
        return (w + 7) / 8 * blocksDown * 8;
    case R::Pvrtc2:
        return (std::max<std::uint64_t>(w, 16) * std::max<std::uint64_t>(h, 8) * 2 + 7) / 8;
    case R::Pvrtc4:
        return (std::max<std::uint64_t>(w, 8) * std::max<std::uint64_t>(h, 8) * 4 + 7) / 8;
    }
    return 0;
}

} // namespace F2::renderer::api

#include "engine/renderer/gpu/GpuTypes.h"

namespace F2::renderer::gpu {

namespace {

// Bytes per pixel, or per 4x4 block for compressed formats.
std::uint32_t unitBytes(Format format) {
    switch (format) {
    case Format::R32G32B32A32_FLOAT:
        return 16;
    case Format::R32G32B32_FLOAT:
        return 12;
    case Format::R16G16B16A16_FLOAT:
    case Format::R16G16B16A16_UNORM:
    case Format::R16G16B16A16_SNORM:
    case Format::R16G16B16A16_TYPELESS:
    case Format::R32G32_FLOAT:
        return 8;
    case Format::R8G8B8A8_TYPELESS:
    case Format::R8G8B8A8_UNORM:
    case Format::R8G8B8A8_UINT:
    case Format::R16G16_TYPELESS:
    case Format::R16G16_UNORM:
    case Format::R16G16_SNORM:
    case Format::D32_FLOAT:
    case Format::R32_FLOAT:
    case Format::R32_UINT:
    case Format::D24_UNORM_S8_UINT:
    case Format::B8G8R8A8_UNORM:
        return 4;
    case Format::R8G8_UNORM:
    case Format::R16_FLOAT:
    case Format::D16_UNORM:
    case Format::R16_UNORM:
    case Format::R16_UINT:
    case Format::B5G6R5_UNORM:
    case Format::B5G5R5A1_UNORM:
        return 2;
    case Format::R8_UNORM:
        return 1;
    case Format::BC1_UNORM:
    case Format::BC4_UNORM:
        return 8;
    case Format::BC2_UNORM:
    case Format::BC3_UNORM:
    case Format::BC5_UNORM:
    case Format::BC6H_SF16:
    case Format::BC7_UNORM:
        return 16;
    case Format::UNKNOWN:
        break;
    }
    return 0;
}

} // namespace

bool isCompressed(Format format) {
    switch (format) {
    case Format::BC1_UNORM:
    case Format::BC2_UNORM:
    case Format::BC3_UNORM:
    case Format::BC4_UNORM:
    case Format::BC5_UNORM:
    case Format::BC6H_SF16:
    case Format::BC7_UNORM:
        return true;
    default:
        return false;
    }
}

bool isDepthFormat(Format format) {
    return format == Format::D16_UNORM || format == Format::D32_FLOAT || format == Format::D24_UNORM_S8_UINT;
}

std::uint32_t formatRowPitch(Format format, std::uint32_t width) {
    if (isCompressed(format))
        return ((width + 3) / 4) * unitBytes(format);
    return width * unitBytes(format);
}

std::uint32_t formatRowCount(Format format, std::uint32_t height) {
    return isCompressed(format) ? (height + 3) / 4 : height;
}

} // namespace F2::renderer::gpu

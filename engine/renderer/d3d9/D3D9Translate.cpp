#include "engine/renderer/d3d9/D3D9Translate.h"

#include <array>
#include <cstring>

namespace F2::renderer::D3D9 {

namespace {

using api::PixelFormat;
using gpu::Format9;

constexpr std::array<Format9, api::kPixelFormatCount> makeFormatTable() {
    std::array<Format9, api::kPixelFormatCount> table{};
    auto set = [&table](PixelFormat format, Format9 value) {
        table[static_cast<std::uint32_t>(format)] = value;
    };
    set(PixelFormat::RGB8, Format9::X8R8G8B8);
    set(PixelFormat::RGBA8, Format9::A8R8G8B8);
    set(PixelFormat::R8, Format9::A8);
    set(PixelFormat::RG8, Format9::A8L8);
    set(PixelFormat::RGB565, Format9::R5G6B5);
    set(PixelFormat::RGBA4, Format9::A4R4G4B4);
    set(PixelFormat::RGB5_A1, Format9::A1R5G5B5);
    set(PixelFormat::Depth16, Format9::D16);
    set(PixelFormat::Depth24, Format9::D24X8);
    set(PixelFormat::Depth32, Format9::D32);
    set(PixelFormat::Depth24Stencil8, Format9::D24S8);
    set(PixelFormat::BC1, Format9::DXT1);
    set(PixelFormat::BC2, Format9::DXT3);
    set(PixelFormat::BC3, Format9::DXT5);
    set(PixelFormat::RGBA16F, Format9::A16B16G16R16F);
    set(PixelFormat::RGBA32F, Format9::A32B32G32R32F);
    return table;
}

constexpr std::array<Format9, api::kPixelFormatCount> kFormats = makeFormatTable();

} // namespace

gpu::Format9 toFormat9(api::PixelFormat format) {
    const auto index = static_cast<std::uint32_t>(format);
    return index < kFormats.size() ? kFormats[index] : Format9::UNKNOWN;
}

api::PixelFormat fromFormat9(gpu::Format9 format) {
    if (format == Format9::X8R8G8B8)
        return PixelFormat::RGBA8;
    if (format == Format9::UNKNOWN)
        return PixelFormat::None;
    for (std::uint32_t i = 0; i < kFormats.size(); ++i) {
        if (kFormats[i] == format)
            return static_cast<PixelFormat>(i);
    }
    return PixelFormat::None;
}

bool swapsRedAndBlue(gpu::Format9 format) {
    return format == Format9::A8R8G8B8 || format == Format9::X8R8G8B8;
}

void copySwappingRedAndBlue(void* destination, const void* source, std::size_t bytes) {
    auto* out = static_cast<std::uint8_t*>(destination);
    const auto* in = static_cast<const std::uint8_t*>(source);
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        const std::uint8_t pixel[4] = {in[i + 2], in[i + 1], in[i], in[i + 3]};
        std::memcpy(out + i, pixel, 4);
    }
}

std::uint32_t toBlend9(api::BlendFunc func) {
    using api::BlendFunc;
    using gpu::Blend;
    switch (func) {
    case BlendFunc::zero:
        return static_cast<std::uint32_t>(Blend::ZERO);
    case BlendFunc::one:
        return static_cast<std::uint32_t>(Blend::ONE);
    case BlendFunc::src_color:
        return static_cast<std::uint32_t>(Blend::SRC_COLOR);
    case BlendFunc::one_minus_src_color:
        return static_cast<std::uint32_t>(Blend::INV_SRC_COLOR);
    case BlendFunc::dst_color:
        return static_cast<std::uint32_t>(Blend::DEST_COLOR);
    case BlendFunc::one_minus_dst_color:
        return static_cast<std::uint32_t>(Blend::INV_DEST_COLOR);
    case BlendFunc::src_alpha:
        return static_cast<std::uint32_t>(Blend::SRC_ALPHA);
    case BlendFunc::one_minus_src_alpha:
        return static_cast<std::uint32_t>(Blend::INV_SRC_ALPHA);
    case BlendFunc::dst_alpha:
        return static_cast<std::uint32_t>(Blend::DEST_ALPHA);
    case BlendFunc::one_minus_dst_alpha:
        return static_cast<std::uint32_t>(Blend::INV_DEST_ALPHA);
    }
    return static_cast<std::uint32_t>(Blend::ONE);
}

std::uint32_t toBlendOp9(api::BlendOp op) {
    return static_cast<std::uint32_t>(op) + 1;
}

std::uint32_t toCompare9(api::ComparisonFunc func) {
    return static_cast<std::uint32_t>(func) + 1;
}

std::uint32_t toStencilOp9(api::StencilOp op) {
    using api::StencilOp;
    using Op = gpu::StencilOp;
    switch (op) {
    case StencilOp::keep:
        return static_cast<std::uint32_t>(Op::KEEP);
    case StencilOp::zero:
        return static_cast<std::uint32_t>(Op::ZERO);
    case StencilOp::replace:
        return static_cast<std::uint32_t>(Op::REPLACE);
    case StencilOp::incr:
        return static_cast<std::uint32_t>(Op::INCR);
    case StencilOp::incr_wrap:
        return static_cast<std::uint32_t>(Op::INCR_SAT);
    case StencilOp::decr:
        return static_cast<std::uint32_t>(Op::DECR);
    case StencilOp::decr_wrap:
        return static_cast<std::uint32_t>(Op::DECR_SAT);
    case StencilOp::invert:
        return static_cast<std::uint32_t>(Op::INVERT);
    }
    return static_cast<std::uint32_t>(Op::KEEP);
}

gpu::TextureFilter9 toFilter9(api::TextureFilter filter) {
    using api::TextureFilter;
    switch (filter) {
    case TextureFilter::linear:
    case TextureFilter::linear_mipmap_nearest:
        return gpu::TextureFilter9::LINEAR;
    case TextureFilter::linear_mipmap_linear:
        return gpu::TextureFilter9::ANISOTROPIC;
    case TextureFilter::nearest:
    case TextureFilter::nearest_mipmap_nearest:
    case TextureFilter::nearest_mipmap_linear:
        break;
    }
    return gpu::TextureFilter9::POINT;
}

std::uint32_t toAddress9(api::TextureWrap wrap) {
    switch (wrap) {
    case api::TextureWrap::normal_repeat:
        return static_cast<std::uint32_t>(gpu::TextureAddressMode::WRAP);
    case api::TextureWrap::mirrored_repeat:
        return static_cast<std::uint32_t>(gpu::TextureAddressMode::MIRROR);
    case api::TextureWrap::clamp:
        break;
    }
    return static_cast<std::uint32_t>(gpu::TextureAddressMode::CLAMP);
}

gpu::PrimitiveType9 toPrimitiveType9(api::PrimitiveTopology topology) {
    return static_cast<gpu::PrimitiveType9>(static_cast<std::uint32_t>(topology) + 1);
}

std::uint32_t primitiveCount(api::PrimitiveTopology topology, std::uint32_t n) {
    using api::PrimitiveTopology;
    switch (topology) {
    case PrimitiveTopology::points:
        return n;
    case PrimitiveTopology::lines:
        return n / 2;
    case PrimitiveTopology::line_strip:
        return n > 0 ? n - 1 : 0;
    case PrimitiveTopology::triangles:
        return n / 3;
    case PrimitiveTopology::triangle_strip:
    case PrimitiveTopology::triangle_fan:
        return n > 1 ? n - 2 : 0;
    default:
        return 0;
    }
}

gpu::DeclType9 vertexDeclType(api::VertexComponentType type, std::uint32_t count, bool normalized) {
    using api::VertexComponentType;
    using gpu::DeclType9;
    switch (type) {
    case VertexComponentType::Float32:
        if (count >= 1 && count <= 4)
            return static_cast<DeclType9>(static_cast<std::uint32_t>(DeclType9::FLOAT1) + count - 1);
        break;
    case VertexComponentType::UInt8:
        if (count == 4)
            return normalized ? DeclType9::UBYTE4N : DeclType9::UBYTE4;
        break;
    case VertexComponentType::Int16:
        if (count == 2)
            return normalized ? DeclType9::SHORT2N : DeclType9::SHORT2;
        if (count == 4)
            return normalized ? DeclType9::SHORT4N : DeclType9::SHORT4;
        break;
    case VertexComponentType::Int16Normalized:
        if (normalized && count == 2)
            return DeclType9::SHORT2N;
        if (normalized && count == 4)
            return DeclType9::SHORT4N;
        break;
    }
    return DeclType9::UNUSED;
}

} // namespace F2::renderer::D3D9

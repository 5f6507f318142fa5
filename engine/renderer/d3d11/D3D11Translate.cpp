#include "engine/renderer/d3d11/D3D11Translate.h"

#include <array>

namespace F2::renderer::D3D11 {

namespace {

using api::PixelFormat;
using gpu::Format;

constexpr std::array<Format, api::kPixelFormatCount> makeFormatTable() {
    std::array<Format, api::kPixelFormatCount> table{};
    auto set = [&table](PixelFormat format, Format value) {
        table[static_cast<std::uint32_t>(format)] = value;
    };
    set(PixelFormat::RGB8, Format::R8G8B8A8_UNORM);
    set(PixelFormat::RGBA8, Format::R8G8B8A8_UNORM);
    set(PixelFormat::R8, Format::R8_UNORM);
    set(PixelFormat::RG8, Format::R8G8_UNORM);
    set(PixelFormat::RGB565, Format::B5G6R5_UNORM);
    set(PixelFormat::RGB5_A1, Format::B5G5R5A1_UNORM);
    set(PixelFormat::Depth16, Format::D16_UNORM);
    set(PixelFormat::Depth32, Format::D32_FLOAT);
    set(PixelFormat::Depth24Stencil8, Format::D24_UNORM_S8_UINT);
    set(PixelFormat::BC1, Format::BC1_UNORM);
    set(PixelFormat::BC2, Format::BC2_UNORM);
    set(PixelFormat::BC3, Format::BC3_UNORM);
    set(PixelFormat::BC4, Format::BC4_UNORM);
    set(PixelFormat::BC5, Format::BC5_UNORM);
    set(PixelFormat::BC6H, Format::BC6H_SF16);
    set(PixelFormat::BC7, Format::BC7_UNORM);
    // The half-float formats are stored as 16-bit unsigned normalised values.
    set(PixelFormat::RGBA16F, Format::R16G16B16A16_UNORM);
    set(PixelFormat::L16F, Format::R16_UNORM);
    set(PixelFormat::LA16F, Format::R16G16_UNORM);
    set(PixelFormat::RGB32F, Format::R32G32B32_FLOAT);
    set(PixelFormat::RGBA32F, Format::R32G32B32A32_FLOAT);
    set(PixelFormat::L32F, Format::R32_FLOAT);
    set(PixelFormat::LA32F, Format::R32G32_FLOAT);
    return table;
}

constexpr std::array<Format, api::kPixelFormatCount> kFormats = makeFormatTable();

} // namespace

gpu::Format toGpuFormat(api::PixelFormat format) {
    const auto index = static_cast<std::uint32_t>(format);
    return index < kFormats.size() ? kFormats[index] : Format::UNKNOWN;
}

api::PixelFormat fromGpuFormat(gpu::Format format) {
    if (format == Format::R8G8B8A8_UNORM)
        return PixelFormat::RGBA8;
    if (format == Format::UNKNOWN)
        return PixelFormat::None;
    for (std::uint32_t i = 0; i < kFormats.size(); ++i) {
        if (kFormats[i] == format)
            return static_cast<PixelFormat>(i);
    }
    return PixelFormat::None;
}

gpu::Usage toGpuUsage(api::ResourceUsage usage) {
    switch (usage) {
    case api::ResourceUsage::Dynamic:
    case api::ResourceUsage::Stream:
        return gpu::Usage::DYNAMIC;
    case api::ResourceUsage::Immutable:
        return gpu::Usage::IMMUTABLE;
    default:
        return gpu::Usage::DEFAULT;
    }
}

gpu::Blend toGpuBlend(api::BlendFunc func) {
    using api::BlendFunc;
    switch (func) {
    case BlendFunc::zero:
        return gpu::Blend::ZERO;
    case BlendFunc::one:
        return gpu::Blend::ONE;
    case BlendFunc::src_color:
        return gpu::Blend::SRC_COLOR;
    case BlendFunc::one_minus_src_color:
        return gpu::Blend::INV_SRC_COLOR;
    case BlendFunc::dst_color:
        return gpu::Blend::DEST_COLOR;
    case BlendFunc::one_minus_dst_color:
        return gpu::Blend::INV_DEST_COLOR;
    case BlendFunc::src_alpha:
        return gpu::Blend::SRC_ALPHA;
    case BlendFunc::one_minus_src_alpha:
        return gpu::Blend::INV_SRC_ALPHA;
    case BlendFunc::dst_alpha:
        return gpu::Blend::DEST_ALPHA;
    case BlendFunc::one_minus_dst_alpha:
        return gpu::Blend::INV_DEST_ALPHA;
    }
    return gpu::Blend::ONE;
}

namespace {

gpu::BlendOp toGpuBlendOp(api::BlendOp op) {
    return static_cast<gpu::BlendOp>(static_cast<std::uint32_t>(op) + 1);
}

gpu::ComparisonFunc toGpuComparison(api::ComparisonFunc func) {
    return static_cast<gpu::ComparisonFunc>(static_cast<std::uint32_t>(func) + 1);
}

gpu::DepthStencilOpDesc toGpuFace(const api::StencilFaceDescription& face) {
    gpu::DepthStencilOpDesc out;
    out.stencilFailOp = toGpuStencilOp(face.fail_op);
    out.stencilDepthFailOp = toGpuStencilOp(face.depth_fail);
    out.stencilPassOp = toGpuStencilOp(face.depth_pass);
    out.stencilFunc = toGpuComparison(face.func);
    return out;
}

gpu::TextureAddressMode toGpuAddress(api::TextureWrap wrap) {
    switch (wrap) {
    case api::TextureWrap::normal_repeat:
        return gpu::TextureAddressMode::WRAP;
    case api::TextureWrap::mirrored_repeat:
        return gpu::TextureAddressMode::MIRROR;
    default:
        return gpu::TextureAddressMode::CLAMP;
    }
}

} // namespace

gpu::BlendDesc toGpuBlendDesc(const api::BlendDescription& desc) {
    gpu::BlendDesc out;
    out.alphaToCoverageEnable = false;
    out.independentBlendEnable = false;
    for (auto& target : out.renderTarget) {
        target.blendEnable = desc.enabled;
        target.srcBlend = toGpuBlend(desc.color.source);
        target.destBlend = toGpuBlend(desc.color.dest);
        target.blendOp = toGpuBlendOp(desc.color.op);
        target.srcBlendAlpha = toGpuBlend(desc.alpha.source);
        target.destBlendAlpha = toGpuBlend(desc.alpha.dest);
        target.blendOpAlpha = toGpuBlendOp(desc.alpha.op);
        target.renderTargetWriteMask = static_cast<std::uint8_t>(desc.color_mask & 0xFF);
    }
    return out;
}

gpu::StencilOp toGpuStencilOp(api::StencilOp op) {
    // incr and decr wrap; the "_wrap" names saturate.
    switch (op) {
    case api::StencilOp::keep:
        return gpu::StencilOp::KEEP;
    case api::StencilOp::zero:
        return gpu::StencilOp::ZERO;
    case api::StencilOp::replace:
        return gpu::StencilOp::REPLACE;
    case api::StencilOp::incr:
        return gpu::StencilOp::INCR;
    case api::StencilOp::incr_wrap:
        return gpu::StencilOp::INCR_SAT;
    case api::StencilOp::decr:
        return gpu::StencilOp::DECR;
    case api::StencilOp::decr_wrap:
        return gpu::StencilOp::DECR_SAT;
    case api::StencilOp::invert:
        return gpu::StencilOp::INVERT;
    }
    return gpu::StencilOp::KEEP;
}

gpu::DepthStencilDesc toGpuDepthStencilDesc(const api::DepthStencilDescription& desc) {
    gpu::DepthStencilDesc out;
    out.depthEnable = desc.depth.enabled;
    out.depthWriteMask = desc.depth.write_enabled ? gpu::DepthWriteMask::ALL : gpu::DepthWriteMask::ZERO;
    out.depthFunc = toGpuComparison(desc.depth.func);
    out.stencilEnable = desc.stencil.enabled;
    out.stencilReadMask = desc.stencil.read_mask;
    out.stencilWriteMask = desc.stencil.write_mask;
    out.frontFace = toGpuFace(desc.stencil.front_face);
    out.backFace = toGpuFace(desc.stencil.back_face);
    return out;
}

gpu::RasterizerDesc toGpuRasterizerDesc(const api::RasterizerDescription& desc, gpu::FeatureLevel level) {
    gpu::RasterizerDesc out;
    out.fillMode = desc.fill_mode == api::FillMode::solid ? gpu::FillMode::SOLID : gpu::FillMode::WIREFRAME;
    out.cullMode = static_cast<gpu::CullMode>(static_cast<std::uint32_t>(desc.cull_mode) + 1);
    out.frontCounterClockwise = (desc.flags & api::front_ccw) != 0;
    out.depthBias = desc.depth_bias;
    out.depthBiasClamp = 0.0f;
    out.slopeScaledDepthBias = desc.slope_scale;
    out.depthClipEnable =
        (desc.flags & api::depth_clip) != 0 ||
        static_cast<std::uint32_t>(level) < static_cast<std::uint32_t>(gpu::FeatureLevel::level_10_0);
    out.scissorEnable = (desc.flags & api::scissors) != 0;
    out.multisampleEnable = (desc.flags & api::multisampling) != 0;
    out.antialiasedLineEnable = false;
    return out;
}

gpu::Filter toGpuFilter(api::TextureFilter minFilter, api::TextureFilter magFilter,
                        std::uint32_t anisotropy) {
    using api::TextureFilter;
    using gpu::Filter;
    if (anisotropy > 1)
        return Filter::ANISOTROPIC;
    struct Row {
        TextureFilter min;
        TextureFilter mag;
        Filter filter;
    };
    static constexpr Row kRows[] = {
        {TextureFilter::nearest, TextureFilter::nearest, Filter::MIN_MAG_MIP_POINT},
        {TextureFilter::nearest, TextureFilter::linear, Filter::MIN_MAG_POINT_MIP_LINEAR},
        {TextureFilter::nearest, TextureFilter::linear_mipmap_linear, Filter::MIN_POINT_MAG_MIP_LINEAR},
        {TextureFilter::nearest_mipmap_linear, TextureFilter::nearest_mipmap_linear,
         Filter::MIN_MAG_POINT_MIP_LINEAR},
        {TextureFilter::linear, TextureFilter::nearest_mipmap_nearest, Filter::MIN_LINEAR_MAG_MIP_POINT},
        {TextureFilter::linear, TextureFilter::nearest_mipmap_linear,
         Filter::MIN_LINEAR_MAG_POINT_MIP_LINEAR},
        {TextureFilter::linear, TextureFilter::linear, Filter::MIN_MAG_LINEAR_MIP_POINT},
        {TextureFilter::linear_mipmap_linear, TextureFilter::linear_mipmap_linear,
         Filter::MIN_MAG_MIP_LINEAR},
    };
    for (const Row& row : kRows) {
        if (row.min == minFilter && row.mag == magFilter)
            return row.filter;
    }
    return Filter::MIN_MAG_MIP_POINT;
}

gpu::SamplerDesc toGpuSamplerDesc(const api::SamplerDescription& desc) {
    gpu::SamplerDesc out;
    out.filter = toGpuFilter(desc.min_filter, desc.mag_filter, desc.anisotropy);
    out.addressU = toGpuAddress(desc.wrap[0]);
    out.addressV = toGpuAddress(desc.wrap[1]);
    out.addressW = toGpuAddress(desc.wrap[2]);
    out.mipLODBias = desc.lod_bias;
    out.maxAnisotropy = desc.anisotropy;
    out.comparisonFunc = gpu::ComparisonFunc::NEVER;
    out.minLOD = desc.min_lod;
    out.maxLOD = desc.max_lod;
    return out;
}

gpu::PrimitiveTopology toGpuTopology(api::PrimitiveTopology topology) {
    using api::PrimitiveTopology;
    switch (topology) {
    case PrimitiveTopology::points:
        return gpu::PrimitiveTopology::POINTLIST;
    case PrimitiveTopology::lines:
        return gpu::PrimitiveTopology::LINELIST;
    case PrimitiveTopology::line_strip:
        return gpu::PrimitiveTopology::LINESTRIP;
    case PrimitiveTopology::triangles:
        return gpu::PrimitiveTopology::TRIANGLELIST;
    case PrimitiveTopology::triangle_strip:
        return gpu::PrimitiveTopology::TRIANGLESTRIP;
    case PrimitiveTopology::lines_adjacency:
        return gpu::PrimitiveTopology::LINELIST_ADJ;
    case PrimitiveTopology::line_strip_adjacency:
        return gpu::PrimitiveTopology::LINESTRIP_ADJ;
    case PrimitiveTopology::triangle_fan:
        break;
    }
    return gpu::PrimitiveTopology::UNDEFINED;
}

gpu::Format vertexElementFormat(api::VertexComponentType type, std::uint32_t count, bool normalized) {
    using api::VertexComponentType;
    switch (type) {
    case VertexComponentType::Float32:
        switch (count) {
        case 1:
            return Format::R32_FLOAT;
        case 2:
            return Format::R32G32_FLOAT;
        case 3:
            return Format::R32G32B32_FLOAT;
        case 4:
            return Format::R32G32B32A32_FLOAT;
        default:
            return Format::UNKNOWN;
        }
    case VertexComponentType::UInt8:
        if (count == 4)
            return normalized ? Format::R8G8B8A8_UNORM : Format::R8G8B8A8_TYPELESS;
        return Format::UNKNOWN;
    case VertexComponentType::Int16:
    case VertexComponentType::Int16Normalized:
        if (type == VertexComponentType::Int16Normalized && !normalized)
            return Format::UNKNOWN;
        if (count == 2)
            return normalized ? Format::R16G16_SNORM : Format::R16G16_TYPELESS;
        if (count == 4)
            return normalized ? Format::R16G16B16A16_SNORM : Format::R16G16B16A16_TYPELESS;
        return Format::UNKNOWN;
    }
    return Format::UNKNOWN;
}

} // namespace F2::renderer::D3D11

#include "engine/renderer/d3d11/D3D11Translate.h"

#include <gtest/gtest.h>

namespace F2::renderer::D3D11 {
namespace {

using api::PixelFormat;
using api::TextureFilter;
using gpu::Filter;
using gpu::Format;

TEST(D3D11TranslateTest, PixelFormatTableBothWays) {
    const std::pair<PixelFormat, Format> rows[] = {
        {PixelFormat::RGB8, Format::R8G8B8A8_UNORM},
        {PixelFormat::RGBA8, Format::R8G8B8A8_UNORM},
        {PixelFormat::RGB565, Format::B5G6R5_UNORM},
        {PixelFormat::Depth24Stencil8, Format::D24_UNORM_S8_UINT},
        {PixelFormat::BC6H, Format::BC6H_SF16},
        {PixelFormat::RGBA16F, Format::R16G16B16A16_UNORM},
        {PixelFormat::L16F, Format::R16_UNORM},
        {PixelFormat::LA32F, Format::R32G32_FLOAT},
        {PixelFormat::ETC1, Format::UNKNOWN},
        {PixelFormat::Depth24, Format::UNKNOWN},
        {PixelFormat::RGB16F, Format::UNKNOWN},
        {PixelFormat::None, Format::UNKNOWN},
    };
    for (const auto& [format, gpuFormat] : rows)
        EXPECT_EQ(toGpuFormat(format), gpuFormat) << api::pixelFormatName(format);
    EXPECT_EQ(fromGpuFormat(Format::R8G8B8A8_UNORM), PixelFormat::RGBA8);
    EXPECT_EQ(fromGpuFormat(Format::R16G16_UNORM), PixelFormat::LA16F);
    EXPECT_EQ(fromGpuFormat(Format::B8G8R8A8_UNORM), PixelFormat::None);
}

TEST(D3D11TranslateTest, StencilIncrementAndDecrementWrapWhileTheWrapNamesSaturate) {
    EXPECT_EQ(toGpuStencilOp(api::StencilOp::incr), gpu::StencilOp::INCR);
    EXPECT_EQ(toGpuStencilOp(api::StencilOp::incr_wrap), gpu::StencilOp::INCR_SAT);
    EXPECT_EQ(toGpuStencilOp(api::StencilOp::decr), gpu::StencilOp::DECR);
    EXPECT_EQ(toGpuStencilOp(api::StencilOp::decr_wrap), gpu::StencilOp::DECR_SAT);
    EXPECT_EQ(toGpuStencilOp(api::StencilOp::invert), gpu::StencilOp::INVERT);
}

TEST(D3D11TranslateTest, BlendAndDepthDescriptions) {
    api::BlendDescription blend;
    blend.enabled = true;
    blend.color = {api::BlendFunc::dst_color, api::BlendFunc::one_minus_dst_alpha,
                   api::BlendOp::rev_subtract};
    blend.alpha = {api::BlendFunc::src_alpha, api::BlendFunc::one_minus_src_color, api::BlendOp::subtract};
    blend.color_mask = api::ColorMask::red | api::ColorMask::alpha;
    const gpu::BlendDesc native = toGpuBlendDesc(blend);
    EXPECT_FALSE(native.alphaToCoverageEnable);
    EXPECT_FALSE(native.independentBlendEnable);
    for (const auto& target : native.renderTarget) {
        EXPECT_TRUE(target.blendEnable);
        EXPECT_EQ(target.srcBlend, gpu::Blend::DEST_COLOR);
        EXPECT_EQ(target.destBlend, gpu::Blend::INV_DEST_ALPHA);
        EXPECT_EQ(target.blendOp, gpu::BlendOp::REV_SUBTRACT);
        EXPECT_EQ(target.srcBlendAlpha, gpu::Blend::SRC_ALPHA);
        EXPECT_EQ(target.destBlendAlpha, gpu::Blend::INV_SRC_COLOR);
        EXPECT_EQ(target.blendOpAlpha, gpu::BlendOp::SUBTRACT);
        EXPECT_EQ(target.renderTargetWriteMask, gpu::ColorWrite::RED | gpu::ColorWrite::ALPHA);
    }

    api::DepthStencilDescription depth;
    depth.depth = {api::ComparisonFunc::greater_equal, true, false};
    depth.stencil.enabled = true;
    depth.stencil.read_mask = 0x0F;
    depth.stencil.back_face.func = api::ComparisonFunc::never;
    const gpu::DepthStencilDesc ds = toGpuDepthStencilDesc(depth);
    EXPECT_TRUE(ds.depthEnable);
    EXPECT_EQ(ds.depthWriteMask, gpu::DepthWriteMask::ZERO);
    EXPECT_EQ(ds.depthFunc, gpu::ComparisonFunc::GREATER_EQUAL);
    EXPECT_TRUE(ds.stencilEnable);
    EXPECT_EQ(ds.stencilReadMask, 0x0F);
    EXPECT_EQ(ds.frontFace.stencilFunc, gpu::ComparisonFunc::ALWAYS);
    EXPECT_EQ(ds.backFace.stencilFunc, gpu::ComparisonFunc::NEVER);
}

TEST(D3D11TranslateTest, RasterizerClipsDepthBelowFeatureLevelTen) {
    api::RasterizerDescription desc;
    desc.fill_mode = api::FillMode::point;
    desc.cull_mode = api::CullMode::front;
    desc.flags = api::scissors;
    const gpu::RasterizerDesc level11 = toGpuRasterizerDesc(desc, gpu::FeatureLevel::level_11_0);
    EXPECT_EQ(level11.fillMode, gpu::FillMode::WIREFRAME);
    EXPECT_EQ(level11.cullMode, gpu::CullMode::FRONT);
    EXPECT_FALSE(level11.depthClipEnable);
    EXPECT_TRUE(level11.scissorEnable);
    EXPECT_FALSE(level11.multisampleEnable);
    EXPECT_TRUE(toGpuRasterizerDesc(desc, gpu::FeatureLevel::level_9_3).depthClipEnable);
}

TEST(D3D11TranslateTest, SamplerFilterTable) {
    struct Row {
        TextureFilter min, mag;
        std::uint32_t anisotropy;
        Filter filter;
    };
    const Row rows[] = {
        {TextureFilter::nearest, TextureFilter::nearest, 1, Filter::MIN_MAG_MIP_POINT},
        {TextureFilter::nearest, TextureFilter::linear, 1, Filter::MIN_MAG_POINT_MIP_LINEAR},
        {TextureFilter::nearest, TextureFilter::linear_mipmap_linear, 1, Filter::MIN_POINT_MAG_MIP_LINEAR},
        {TextureFilter::nearest_mipmap_linear, TextureFilter::nearest_mipmap_linear, 1,
         Filter::MIN_MAG_POINT_MIP_LINEAR},
        {TextureFilter::linear, TextureFilter::nearest_mipmap_nearest, 1, Filter::MIN_LINEAR_MAG_MIP_POINT},
        {TextureFilter::linear, TextureFilter::nearest_mipmap_linear, 1,
         Filter::MIN_LINEAR_MAG_POINT_MIP_LINEAR},
        {TextureFilter::linear, TextureFilter::linear, 1, Filter::MIN_MAG_LINEAR_MIP_POINT},
        {TextureFilter::linear_mipmap_linear, TextureFilter::linear_mipmap_linear, 1,
         Filter::MIN_MAG_MIP_LINEAR},
        {TextureFilter::linear, TextureFilter::nearest, 1, Filter::MIN_MAG_MIP_POINT},
        {TextureFilter::nearest, TextureFilter::nearest, 4, Filter::ANISOTROPIC},
    };
    for (const Row& row : rows)
        EXPECT_EQ(toGpuFilter(row.min, row.mag, row.anisotropy), row.filter)
            << int(row.min) << "," << int(row.mag) << " x" << row.anisotropy;

    api::SamplerDescription desc;
    desc.wrap = {api::TextureWrap::clamp, api::TextureWrap::mirrored_repeat, api::TextureWrap::normal_repeat};
    const gpu::SamplerDesc native = toGpuSamplerDesc(desc);
    EXPECT_EQ(native.addressU, gpu::TextureAddressMode::CLAMP);
    EXPECT_EQ(native.addressV, gpu::TextureAddressMode::MIRROR);
    EXPECT_EQ(native.addressW, gpu::TextureAddressMode::WRAP);
    EXPECT_EQ(native.comparisonFunc, gpu::ComparisonFunc::NEVER);
    EXPECT_EQ(native.maxLOD, desc.max_lod);
}

TEST(D3D11TranslateTest, TopologiesAndVertexElements) {
    EXPECT_EQ(toGpuTopology(api::PrimitiveTopology::triangle_fan), gpu::PrimitiveTopology::UNDEFINED);
    EXPECT_EQ(toGpuTopology(api::PrimitiveTopology::line_strip_adjacency),
              gpu::PrimitiveTopology::LINESTRIP_ADJ);
    EXPECT_EQ(toGpuTopology(api::PrimitiveTopology::triangle_strip), gpu::PrimitiveTopology::TRIANGLESTRIP);

    using api::VertexComponentType;
    struct Row {
        VertexComponentType type;
        std::uint32_t count;
        bool normalized;
        Format format;
    };
    const Row rows[] = {
        {VertexComponentType::Float32, 3, false, Format::R32G32B32_FLOAT},
        {VertexComponentType::Float32, 5, false, Format::UNKNOWN},
        {VertexComponentType::UInt8, 4, true, Format::R8G8B8A8_UNORM},
        {VertexComponentType::UInt8, 2, true, Format::UNKNOWN},
        {VertexComponentType::Int16, 2, true, Format::R16G16_SNORM},
        {VertexComponentType::Int16Normalized, 4, true, Format::R16G16B16A16_SNORM},
        {VertexComponentType::Int16Normalized, 4, false, Format::UNKNOWN},
        {VertexComponentType::Int16, 4, false, Format::R16G16B16A16_TYPELESS},
    };
    for (const Row& row : rows)
        EXPECT_EQ(vertexElementFormat(row.type, row.count, row.normalized), row.format)
            << int(row.type) << " x" << row.count;
}

} // namespace
} // namespace F2::renderer::D3D11

#pragma once

#include "engine/renderer/api/PipelineDescriptions.h"
#include "engine/renderer/api/PixelFormat.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/gpu/GpuTypes.h"

#include <cstdint>
#include <string>

// How the renderer's descriptions and formats become the GPU layer's values on the Direct3D 11 road.
namespace F2::renderer::D3D11 {

// UNKNOWN for formats the back-end cannot create.
gpu::Format toGpuFormat(api::PixelFormat format);
// Reverse lookup; the value shared by RGB8 and RGBA8 gives RGBA8. None when no pixel format maps to it.
api::PixelFormat fromGpuFormat(gpu::Format format);
gpu::Usage toGpuUsage(api::ResourceUsage usage);

gpu::Blend toGpuBlend(api::BlendFunc func);
gpu::BlendDesc toGpuBlendDesc(const api::BlendDescription& desc);
gpu::StencilOp toGpuStencilOp(api::StencilOp op);
gpu::DepthStencilDesc toGpuDepthStencilDesc(const api::DepthStencilDescription& desc);
// Devices below feature level 10.0 always clip depth.
gpu::RasterizerDesc toGpuRasterizerDesc(const api::RasterizerDescription& desc, gpu::FeatureLevel level);
gpu::Filter toGpuFilter(api::TextureFilter minFilter, api::TextureFilter magFilter, std::uint32_t anisotropy);
gpu::SamplerDesc toGpuSamplerDesc(const api::SamplerDescription& desc);
gpu::PrimitiveTopology toGpuTopology(api::PrimitiveTopology topology);

// UNKNOWN for element types no layout of the program uses.
gpu::Format vertexElementFormat(api::VertexComponentType type, std::uint32_t count, bool normalized);

} // namespace F2::renderer::D3D11

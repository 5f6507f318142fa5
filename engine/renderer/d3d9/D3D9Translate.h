#pragma once

#include "engine/renderer/api/PipelineDescriptions.h"
#include "engine/renderer/api/PixelFormat.h"
#include "engine/renderer/api/ResourceDescriptions.h"
#include "engine/renderer/gpu/Gpu9Types.h"

#include <cstddef>
#include <cstdint>

// How the renderer's descriptions and formats become Direct3D 9 values.
namespace F2::renderer::D3D9 {

// UNKNOWN for formats the back-end cannot create.
gpu::Format9 toFormat9(api::PixelFormat format);
// Reverse lookup: the first pixel format with that value, RGBA8 for X8R8G8B8, None for no match.
api::PixelFormat fromFormat9(gpu::Format9 format);
// Whether copies into the format exchange red and blue (A8R8G8B8 and X8R8G8B8).
bool swapsRedAndBlue(gpu::Format9 format);
// Copies whole 4-byte pixels as bytes 2, 1, 0, 3 of the source (the exchange goes both ways).
void copySwappingRedAndBlue(void* destination, const void* source, std::size_t bytes);

std::uint32_t toBlend9(api::BlendFunc func);
std::uint32_t toBlendOp9(api::BlendOp op);
std::uint32_t toCompare9(api::ComparisonFunc func);
std::uint32_t toStencilOp9(api::StencilOp op);
gpu::TextureFilter9 toFilter9(api::TextureFilter filter);
std::uint32_t toAddress9(api::TextureWrap wrap);
// The topology code + 1; the adjacency topologies give types the device refuses.
gpu::PrimitiveType9 toPrimitiveType9(api::PrimitiveTopology topology);
// Primitives of n vertices (or indices) of the topology.
std::uint32_t primitiveCount(api::PrimitiveTopology topology, std::uint32_t n);

// UNUSED for element types no declaration can take.
gpu::DeclType9 vertexDeclType(api::VertexComponentType type, std::uint32_t count, bool normalized);

} // namespace F2::renderer::D3D9

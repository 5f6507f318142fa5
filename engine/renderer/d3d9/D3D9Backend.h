#pragma once

namespace F2::renderer::gpu {
class IGpu9PixelShader;
class IGpu9VertexShader;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

// The Direct3D 9 classes the shared back-end cores are built from; each line also declares its class.
struct D3D9Backend {
    using BlendState = class D3D9BlendState;
    using Buffer = class D3D9Buffer;
    using CommandBuffer = class D3D9CommandBuffer;
    using CommandBufferBuilder = class D3D9CommandBufferBuilder;
    using DebugInterface = class D3D9DebugInterface;
    using DepthStencilState = class D3D9DepthStencilState;
    using Device = class D3D9Device;
    using DeviceQueue = class D3D9DeviceQueue;
    using Effect = class D3D9Effect;
    using EffectPass = class D3D9EffectPass;
    using Framebuffer = class D3D9Framebuffer;
    using Image = class D3D9ImageBase;
    using PassBinding = class D3D9PassBinding;
    using PixelShader = gpu::IGpu9PixelShader;
    using RasterizerState = class D3D9RasterizerState;
    using SamplerState = class D3D9SamplerState;
    using StateCache = class D3D9StateCache;
    using Texture2D = class D3D9Texture2D;
    using TextureBase = class D3D9Image;
    using VertexShader = gpu::IGpu9VertexShader;
    using VertexStream = class D3D9VertexArrayObject;
};

} // namespace F2::renderer::D3D9

#pragma once

namespace F2::renderer::gpu {
class IGpuPixelShader;
class IGpuVertexShader;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {

// The Direct3D 11 classes the shared back-end cores are built from; each line also declares its class.
struct D3D11Backend {
    using BlendState = class D3D11BlendState;
    using Buffer = class D3D11Buffer;
    using CommandBuffer = class D3D11CommandBuffer;
    using CommandBufferBuilder = class D3D11CommandBufferBuilder;
    using DebugInterface = class D3D11DebugInterface;
    using DepthStencilState = class D3D11DepthStencilState;
    using Device = class D3D11Device;
    using DeviceQueue = class D3D11DeviceQueue;
    using Effect = class D3D11Effect;
    using EffectPass = class D3D11EffectPass;
    using Framebuffer = class D3D11Framebuffer;
    using Image = class D3D11ImageBase;
    using PassBinding = class D3D11PassBinding;
    using PixelShader = gpu::IGpuPixelShader;
    using RasterizerState = class D3D11RasterizerState;
    using SamplerState = class D3D11SamplerState;
    using StateCache = class D3D11StateCache;
    using Texture2D = class D3D11Texture2D;
    using TextureBase = class D3D11Image;
    using VertexShader = gpu::IGpuVertexShader;
    using VertexStream = class D3D11VertexArrayObject;
};

} // namespace F2::renderer::D3D11

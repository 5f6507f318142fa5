#pragma once

namespace F2::renderer::gpu {
class IGpuPixelShader;
class IGpuVertexShader;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {

class D3D11BlendState;
class D3D11Buffer;
class D3D11CommandBuffer;
class D3D11CommandBufferBuilder;
class D3D11DebugInterface;
class D3D11DepthStencilState;
class D3D11Device;
class D3D11DeviceQueue;
class D3D11Effect;
class D3D11EffectPass;
class D3D11Framebuffer;
class D3D11Image;
class D3D11ImageBase;
class D3D11PassBinding;
class D3D11RasterizerState;
class D3D11SamplerState;
class D3D11StateCache;
class D3D11Texture2D;
class D3D11VertexArrayObject;

// The Direct3D 11 classes that the shared cores of the back-ends are made with.
struct D3D11Backend {
    using BlendState = D3D11BlendState;
    using Buffer = D3D11Buffer;
    using CommandBuffer = D3D11CommandBuffer;
    using CommandBufferBuilder = D3D11CommandBufferBuilder;
    using DebugInterface = D3D11DebugInterface;
    using DepthStencilState = D3D11DepthStencilState;
    using Device = D3D11Device;
    using DeviceQueue = D3D11DeviceQueue;
    using Effect = D3D11Effect;
    using EffectPass = D3D11EffectPass;
    using Framebuffer = D3D11Framebuffer;
    using Image = D3D11ImageBase;
    using PassBinding = D3D11PassBinding;
    using PixelShader = gpu::IGpuPixelShader;
    using RasterizerState = D3D11RasterizerState;
    using SamplerState = D3D11SamplerState;
    using StateCache = D3D11StateCache;
    using Texture2D = D3D11Texture2D;
    using TextureBase = D3D11Image;
    using VertexShader = gpu::IGpuVertexShader;
    using VertexStream = D3D11VertexArrayObject;
};

} // namespace F2::renderer::D3D11

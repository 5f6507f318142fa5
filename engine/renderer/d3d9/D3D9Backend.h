#pragma once

namespace F2::renderer::gpu {
class IGpu9PixelShader;
class IGpu9VertexShader;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {

class D3D9BlendState;
class D3D9Buffer;
class D3D9CommandBuffer;
class D3D9CommandBufferBuilder;
class D3D9DebugInterface;
class D3D9DepthStencilState;
class D3D9Device;
class D3D9DeviceQueue;
class D3D9Effect;
class D3D9EffectPass;
class D3D9Framebuffer;
class D3D9Image;
class D3D9ImageBase;
class D3D9PassBinding;
class D3D9RasterizerState;
class D3D9SamplerState;
class D3D9StateCache;
class D3D9Texture2D;
class D3D9VertexArrayObject;

// The Direct3D 9 classes that the shared cores of the back-ends are made with.
struct D3D9Backend {
    using BlendState = D3D9BlendState;
    using Buffer = D3D9Buffer;
    using CommandBuffer = D3D9CommandBuffer;
    using CommandBufferBuilder = D3D9CommandBufferBuilder;
    using DebugInterface = D3D9DebugInterface;
    using DepthStencilState = D3D9DepthStencilState;
    using Device = D3D9Device;
    using DeviceQueue = D3D9DeviceQueue;
    using Effect = D3D9Effect;
    using EffectPass = D3D9EffectPass;
    using Framebuffer = D3D9Framebuffer;
    using Image = D3D9ImageBase;
    using PassBinding = D3D9PassBinding;
    using PixelShader = gpu::IGpu9PixelShader;
    using RasterizerState = D3D9RasterizerState;
    using SamplerState = D3D9SamplerState;
    using StateCache = D3D9StateCache;
    using Texture2D = D3D9Texture2D;
    using TextureBase = D3D9Image;
    using VertexShader = gpu::IGpu9VertexShader;
    using VertexStream = D3D9VertexArrayObject;
};

} // namespace F2::renderer::D3D9

// The quad scene drawn through the GPU layer's device interfaces on the GL
// engine: what the layer itself costs over plain OpenGL.
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/ShaderContainer.h"
#include "engine/renderer/gpu/bench/QuadScene.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace F2::renderer::gpu;
using namespace F2::renderer::gpu::bench;

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texcoord;
layout(location = 2) in vec4 a_color;
out vec2 v_texcoord;
out vec4 v_color;
void main()
{
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texcoord = a_texcoord;
    v_color = a_color;
}
)";

std::vector<std::uint8_t> shader(ShaderStage stage, const char* glsl, std::vector<ShaderBinding> bindings) {
    ShaderContainer c{stage, std::move(bindings), glsl};
    return c.serialize();
}

void BM_GpuDeviceQuads(benchmark::State& state) {
    auto engine = GlEngine::createHeadless();
    if (!engine) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    GpuRef<IGpuDevice> device;
    GpuRef<IGpuDeviceContext> context;
    const FeatureLevel level = FeatureLevel::level_11_0;
    if (failed(engine->createDevice(nullptr, DriverType::hardware, 0, &level, 1, device.put(), nullptr,
                                    context.put()))) {
        state.SkipWithError("no device");
        return;
    }
    const auto vsBytes = shader(ShaderStage::vertex, kVertex,
                                {{ShaderBindingKind::attribute, "POSITION", 0, 0},
                                 {ShaderBindingKind::attribute, "TEXCOORD", 0, 1},
                                 {ShaderBindingKind::attribute, "COLOR", 0, 2}});
    const auto psBytes =
        shader(ShaderStage::pixel, kSceneFragmentShader, {{ShaderBindingKind::sampler, "u_texture", 0, 0}});
    GpuRef<IGpuVertexShader> vs;
    GpuRef<IGpuPixelShader> ps;
    GpuRef<IGpuInputLayout> layout;
    const InputElementDesc elements[] = {{"POSITION", 0, Format::R32G32_FLOAT, 0, 0},
                                         {"TEXCOORD", 0, Format::R32G32_FLOAT, 0, 8},
                                         {"COLOR", 0, Format::R8G8B8A8_UNORM, 0, 16}};
    device->createVertexShader(vsBytes.data(), vsBytes.size(), vs.put());
    device->createPixelShader(psBytes.data(), psBytes.size(), ps.put());
    device->createInputLayout(elements, 3, vsBytes.data(), vsBytes.size(), layout.put());

    Texture2DDesc targetDesc{kTargetWidth,   kTargetHeight,          1, 1, Format::R8G8B8A8_UNORM, {},
                             Usage::DEFAULT, BindFlag::RENDER_TARGET};
    GpuRef<IGpuTexture2D> target;
    GpuRef<IGpuRenderTargetView> rtv;
    device->createTexture2D(&targetDesc, nullptr, target.put());
    device->createRenderTargetView(target.get(), nullptr, rtv.put());

    const auto pixels = makeSceneTexture();
    Texture2DDesc textureDesc{kTextureSize,
                              kTextureSize,
                              1,
                              1,
                              Format::R8G8B8A8_UNORM,
                              {},
                              Usage::IMMUTABLE,
                              BindFlag::SHADER_RESOURCE};
    const SubresourceData textureData{pixels.data(), kTextureSize * 4};
    GpuRef<IGpuTexture2D> texture;
    GpuRef<IGpuShaderResourceView> srv;
    device->createTexture2D(&textureDesc, &textureData, texture.put());
    device->createShaderResourceView(texture.get(), nullptr, srv.put());
    SamplerDesc samplerDesc;
    samplerDesc.filter = Filter::MIN_MAG_LINEAR_MIP_POINT;
    GpuRef<IGpuSamplerState> sampler;
    device->createSamplerState(&samplerDesc, sampler.put());
    BlendDesc blendDesc;
    blendDesc.renderTarget[0] = sceneBlend();
    GpuRef<IGpuBlendState> blend;
    device->createBlendState(&blendDesc, blend.put());
    RasterizerDesc rasterDesc;
    rasterDesc.cullMode = CullMode::NONE;
    GpuRef<IGpuRasterizerState> raster;
    device->createRasterizerState(&rasterDesc, raster.put());
    DepthStencilDesc depthDesc;
    depthDesc.depthEnable = false;
    GpuRef<IGpuDepthStencilState> depth;
    device->createDepthStencilState(&depthDesc, depth.put());

    const std::vector<SceneVertex> vertices = makeSceneVertices();
    const std::vector<std::uint16_t> indices = makeSceneIndices();
    const auto vbBytes = static_cast<std::uint32_t>(vertices.size() * sizeof(SceneVertex));
    BufferDesc vbDesc{vbBytes, Usage::DYNAMIC, BindFlag::VERTEX_BUFFER, CpuAccess::WRITE};
    BufferDesc ibDesc{static_cast<std::uint32_t>(indices.size() * 2), Usage::IMMUTABLE,
                      BindFlag::INDEX_BUFFER};
    const SubresourceData indexData{indices.data()};
    GpuRef<IGpuBuffer> vb, ib;
    device->createBuffer(&vbDesc, nullptr, vb.put());
    device->createBuffer(&ibDesc, &indexData, ib.put());
    if (!vs || !ps || !layout || !rtv || !srv || !vb || !ib) {
        state.SkipWithError("scene set-up failed");
        return;
    }

    const GlFunctions& gl = engine->makeCurrent();
    auto frame = [&] {
        MappedSubresource mapped;
        if (succeeded(context->map(vb.get(), 0, MapType::WRITE_DISCARD, 0, &mapped))) {
            std::memcpy(mapped.data, vertices.data(), vbBytes);
            context->unmap(vb.get(), 0);
        }
        IGpuRenderTargetView* views[] = {rtv.get()};
        context->omSetRenderTargets(1, views, nullptr);
        const Viewport viewport{0, 0, float(kTargetWidth), float(kTargetHeight), 0, 1};
        context->rsSetViewports(1, &viewport);
        context->rsSetState(raster.get());
        context->omSetBlendState(blend.get(), nullptr, ~0u);
        context->omSetDepthStencilState(depth.get(), 0);
        context->clearRenderTargetView(rtv.get(), kSceneClear);
        context->iaSetInputLayout(layout.get());
        const std::uint32_t stride = sizeof(SceneVertex), offset = 0;
        IGpuBuffer* vbs[] = {vb.get()};
        context->iaSetVertexBuffers(0, 1, vbs, &stride, &offset);
        context->iaSetIndexBuffer(ib.get(), Format::R16_UINT, 0);
        context->iaSetPrimitiveTopology(PrimitiveTopology::TRIANGLELIST);
        context->vsSetShader(vs.get());
        context->psSetShader(ps.get());
        IGpuShaderResourceView* srvs[] = {srv.get()};
        context->psSetShaderResources(0, 1, srvs);
        IGpuSamplerState* samplers[] = {sampler.get()};
        context->psSetSamplers(0, 1, samplers);
        context->drawIndexed(kQuadCount * 6, 0, 0);
        gl.Finish();
    };
    frame();
    for (auto _ : state)
        frame();
    state.SetLabel(engine->rendererName());
    state.counters["quads"] = kQuadCount;
}

} // namespace

BENCHMARK(BM_GpuDeviceQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The quad scene of the GPU layer's benchmarks drawn through the whole Direct3D 11 device stack: swap
// chain and device, resources, command-buffer builder, device queue and state cache, on the GL engine.
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/d3d11/testing/QuadPass.h"
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/gpu/bench/QuadScene.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace F2::renderer;
using namespace F2::renderer::gpu::bench;

namespace {

std::uint32_t packColor(const std::uint8_t rgba[4]) {
    return std::uint32_t(rgba[0]) | std::uint32_t(rgba[1]) << 8 | std::uint32_t(rgba[2]) << 16 |
           std::uint32_t(rgba[3]) << 24;
}

std::uint32_t clearColor() {
    std::uint8_t rgba[4];
    for (int i = 0; i < 4; ++i)
        rgba[i] = static_cast<std::uint8_t>(kSceneClear[i] * 255.0f + 0.5f);
    return packColor(rgba);
}

api::BlendEquation equation(gpu::Blend source, gpu::Blend dest) {
    auto func = [](gpu::Blend blend) {
        switch (blend) {
        case gpu::Blend::ONE:
            return api::BlendFunc::one;
        case gpu::Blend::SRC_ALPHA:
            return api::BlendFunc::src_alpha;
        case gpu::Blend::INV_SRC_ALPHA:
            return api::BlendFunc::one_minus_src_alpha;
        default:
            return api::BlendFunc::zero;
        }
    };
    return {func(source), func(dest), api::BlendOp::add};
}

void BM_D3D11StackQuads(benchmark::State& state) {
    auto engine = gpu::GlEngine::createHeadless();
    if (!engine) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    gpu::installGpuEngine(engine);
    {
        windows::D3D11SwapChain swapChain(
            nullptr, [] { return std::pair<std::int32_t, std::int32_t>(kTargetWidth, kTargetHeight); });
        if (!swapChain.init({})) {
            state.SkipWithError("no device");
            gpu::installGpuEngine(nullptr);
            return;
        }
        D3D11::D3D11Device* device = swapChain.d3d11Device();
        api::IDeviceQueue* queue = device->createDeviceQueue();
        api::ICommandBufferBuilder* builder = device->createCommandBufferBuilder();

        auto pass = std::make_unique<F2::renderer::d3d11test::QuadPass>(device);
        const gpu::RenderTargetBlendDesc scene = sceneBlend();
        api::BlendDescription blend;
        blend.enabled = true;
        blend.color = equation(scene.srcBlend, scene.destBlend);
        blend.alpha = equation(scene.srcBlendAlpha, scene.destBlendAlpha);
        pass->setBlend(blend);
        api::SamplerDescription sampler;
        sampler.min_filter = api::TextureFilter::linear;
        sampler.mag_filter = api::TextureFilter::linear;
        pass->setSampler(sampler);

        api::TextureDescription targetDesc;
        targetDesc.width = kTargetWidth;
        targetDesc.height = kTargetHeight;
        targetDesc.kind = api::TextureKind::RenderTarget;
        api::ITexture2D* target = device->createTexture2D(targetDesc);
        api::IImage* attachments[] = {target};
        api::IFramebuffer* framebuffer =
            device->createFramebuffer({kTargetWidth, kTargetHeight, attachments, attachments + 1});

        const auto pixels = makeSceneTexture();
        api::TextureDescription textureDesc;
        textureDesc.width = kTextureSize;
        textureDesc.height = kTextureSize;
        textureDesc.usage = api::ResourceUsage::Immutable;
        textureDesc.initialData = pixels.data();
        api::ITexture2D* texture = device->createTexture2D(textureDesc);

        std::vector<F2::renderer::d3d11test::QuadVertex> vertices;
        for (const SceneQuad& q : makeSceneQuads()) {
            const std::uint32_t c = packColor(q.rgba);
            vertices.push_back({toNdcX(q.left), toNdcY(q.top), 0, 0, c});
            vertices.push_back({toNdcX(q.right), toNdcY(q.top), 1, 0, c});
            vertices.push_back({toNdcX(q.left), toNdcY(q.bottom), 0, 1, c});
            vertices.push_back({toNdcX(q.right), toNdcY(q.bottom), 1, 1, c});
        }
        const std::vector<std::uint16_t> indices = makeSceneIndices();
        const auto vbBytes = static_cast<std::uint32_t>(vertices.size() * sizeof(vertices[0]));
        api::BufferDescription vbDesc;
        vbDesc.size = vbBytes;
        vbDesc.usage = api::ResourceUsage::Dynamic;
        vbDesc.cpuAccess = api::CpuAccess::Write;
        api::IBuffer* vb = device->createBuffer(vbDesc);
        api::BufferDescription ibDesc;
        ibDesc.size = static_cast<std::uint32_t>(indices.size() * 2);
        ibDesc.usage = api::ResourceUsage::Immutable;
        ibDesc.type = api::BufferType::Index;
        ibDesc.initialData = indices.data();
        api::IBuffer* ib = device->createBuffer(ibDesc);
        api::IStreamSource* stream = device->createStreamSource(
            device->createVertexLayout(F2::renderer::d3d11test::quadLayout(),
                                       F2::renderer::d3d11test::kQuadLayoutCount, pass.get()),
            &vb, 1);
        if (!framebuffer || !texture || !vb || !ib || !stream || !queue || !builder) {
            state.SkipWithError("scene set-up failed");
        } else {
            const gpu::GlFunctions& gl = engine->makeCurrent();
            const std::uint32_t clear = clearColor();
            auto frame = [&] {
                vb->update(0, vbBytes, vertices.data());
                builder->begin(false);
                builder->setFramebuffer(framebuffer).setViewport(framebuffer).clearColor(clear);
                builder->setEffectPass(pass.get()).setVertexStream(stream).setTexture(0, texture, nullptr);
                builder->setIndexBuffer(ib, 3).setTopology(api::PrimitiveTopology::triangles);
                builder->drawIndexed(0, kQuadCount * 6);
                api::ICommandBuffer* buffer = builder->end(true);
                queue->execute(&buffer, &buffer + 1);
                gl.Finish();
            };
            frame();
            for (auto _ : state)
                frame();
            state.SetLabel(engine->rendererName());
            state.counters["quads"] = kQuadCount;
        }
        if (auto* resource = F2::renderer::shared::asDeviceResource(stream))
            resource->release();
        device->releaseBuffer(ib);
        device->releaseBuffer(vb);
        device->releaseTexture(texture);
        device->releaseFramebuffer(framebuffer);
        device->releaseTexture(target);
        device->destroyCommandBufferBuilder(builder);
        pass.reset();
    }
    gpu::installGpuEngine(nullptr);
}

} // namespace

BENCHMARK(BM_D3D11StackQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

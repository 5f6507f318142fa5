#include "engine/renderer/d3d11/D3D11StateCache.h"

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d11/D3D11Framebuffer.h"
#include "engine/renderer/d3d11/D3D11StateObjects.h"
#include "engine/renderer/d3d11/D3D11Texture2D.h"
#include "engine/renderer/d3d11/testing/QuadPass.h"
#include "engine/renderer/d3d11/testing/RecordFixture.h"

#include <gmock/gmock.h>

namespace F2::renderer::d3d11test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class D3D11StateCacheTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        m_device = initDevice();
        ASSERT_NE(m_device, nullptr);
        m_cache = m_device->stateCache();
        m_queue = m_device->createDeviceQueue();
        m_builder = m_device->createCommandBufferBuilder();
        m_pass = std::make_unique<QuadPass>(m_device);
        api::BufferDescription vb;
        vb.size = 256;
        vb.usage = api::ResourceUsage::Dynamic;
        vb.cpuAccess = api::CpuAccess::Write;
        m_vertices = m_device->createBuffer(vb);
        m_stream = m_device->createStreamSource(
            m_device->createVertexLayout(quadLayout(), kQuadLayoutCount, m_pass.get()), &m_vertices, 1);
        m_engine->clearLog();
    }
    void TearDown() override {
        if (m_device) {
            if (auto* resource = shared::asDeviceResource(m_stream))
                resource->release();
            m_device->releaseBuffer(m_vertices);
            m_device->destroyCommandBufferBuilder(m_builder);
        }
        m_pass.reset();
        RecordFixture::TearDown();
    }

    // One command buffer drawing a triangle with the pass on the window framebuffer.
    void drawFrame(api::PrimitiveTopology topology = api::PrimitiveTopology::triangles) {
        api::IFramebuffer* framebuffer = m_swapChain->acquireFramebuffer(0);
        ASSERT_TRUE(m_builder->begin(false));
        m_builder->setFramebuffer(framebuffer).setViewport(framebuffer);
        m_builder->setEffectPass(m_pass.get()).setVertexStream(m_stream).setTopology(topology).draw(0, 3);
        api::ICommandBuffer* buffer = m_builder->end(true);
        ASSERT_TRUE(m_queue->execute(&buffer, &buffer + 1));
    }

    D3D11::D3D11Device* m_device = nullptr;
    D3D11::D3D11StateCache* m_cache = nullptr;
    api::IDeviceQueue* m_queue = nullptr;
    api::ICommandBufferBuilder* m_builder = nullptr;
    std::unique_ptr<QuadPass> m_pass;
    api::IBuffer* m_vertices = nullptr;
    api::IStreamSource* m_stream = nullptr;
};

TEST_F(D3D11StateCacheTest, StatesAlreadyBoundCostNoContextCall) {
    // The pass's default blend state is the one the cache starts with; its default rasterizer state (no
    // culling) is not.
    drawFrame();
    EXPECT_EQ(m_engine->countStartingWith("omSetBlendState"), 0u);
    EXPECT_EQ(m_engine->countStartingWith("rsSetState"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("vsSetShader"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("iaSetVertexBuffers"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("iaSetInputLayout"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("omSetRenderTargets"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("rsSetViewports"), 1u);

    api::BlendDescription alpha;
    alpha.enabled = true;
    alpha.color = {api::BlendFunc::src_alpha, api::BlendFunc::one_minus_src_alpha, api::BlendOp::add};
    m_pass->setBlend(alpha);
    m_engine->clearLog();
    drawFrame();
    drawFrame();
    EXPECT_THAT(m_engine->linesStartingWith("omSetBlendState"),
                ElementsAre(HasSubstr("factor=0,0,0,0 mask=0xffffffff")));
    EXPECT_EQ(m_engine->countStartingWith("vsSetShader"), 0u);
    EXPECT_EQ(m_engine->countStartingWith("rsSetState"), 0u);
    EXPECT_EQ(m_engine->countStartingWith("iaSetVertexBuffers"), 0u);
    EXPECT_EQ(m_engine->countStartingWith("omSetRenderTargets"), 0u);
    EXPECT_EQ(m_engine->countStartingWith("iaSetPrimitiveTopology"), 2u);
    EXPECT_EQ(m_engine->countStartingWith("draw "), 2u);

    const api::FrameStatistics* stats = m_queue->present(m_swapChain.get());
    EXPECT_EQ(stats->draw.blendStateChanges, 1u);
    EXPECT_EQ(stats->draw.drawCalls, 3u);
    EXPECT_EQ(stats->draw.trianglesDrawn, 3u);
}

TEST_F(D3D11StateCacheTest, RepeatedScissorAndViewportAreSentOnce) {
    m_cache->setViewport(0, 0, 640, 480);
    m_cache->setViewport(0, 0, 640, 480);
    m_cache->setScissor(10, 20, 110, 220);
    m_cache->setScissor(10, 20, 110, 220);
    EXPECT_EQ(m_engine->countStartingWith("rsSetViewports"), 1u);
    // Rows from the bottom of the 480-pixel viewport: top 480 - 220, bottom 480 - 20.
    EXPECT_THAT(m_engine->linesStartingWith("rsSetScissorRects"),
                ElementsAre("rsSetScissorRects [10,260,110,460]"));
}

TEST_F(D3D11StateCacheTest, BindingATargetUnbindsEveryTextureStageFirst) {
    api::TextureDescription desc;
    desc.width = 8;
    desc.height = 8;
    desc.kind = api::TextureKind::RenderTarget;
    auto* target = static_cast<D3D11::D3D11Texture2D*>(m_device->createTexture2D(desc));
    api::IImage* attachments[] = {target};
    auto* framebuffer = static_cast<D3D11::D3D11Framebuffer*>(
        m_device->createFramebuffer({8, 8, attachments, attachments + 1}));
    m_cache->setTexture(target, 0);
    m_cache->setTexture(target, 3);
    m_cache->setTexture(target, 3);
    EXPECT_FALSE(m_cache->setTexture(target, 8));
    m_engine->clearLog();
    m_cache->setFramebuffer(framebuffer);
    const auto log = m_engine->log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "psSetShaderResources 0 null");
    EXPECT_EQ(log[1], "psSetShaderResources 3 null");
    EXPECT_THAT(log[2], HasSubstr("omSetRenderTargets"));
    EXPECT_EQ(m_cache->texture(0), nullptr);
    m_cache->setFramebuffer(framebuffer);
    EXPECT_EQ(m_cache->statistics().framebufferChanges, 1u);
    EXPECT_EQ(m_cache->statistics().textureChanges, 2u);

    // A destroyed texture is forgotten by every stage.
    m_cache->setTexture(target, 1);
    m_device->releaseFramebuffer(framebuffer);
    m_device->releaseTexture(target);
    EXPECT_EQ(m_cache->texture(1), nullptr);
}

TEST_F(D3D11StateCacheTest, StencilReferenceOfTheCurrentStateWaitsForAnotherState) {
    auto* first = static_cast<D3D11::D3D11DepthStencilState*>(m_device->createDepthStencilState({}));
    api::DepthStencilDescription other;
    other.stencil.enabled = true;
    auto* second = static_cast<D3D11::D3D11DepthStencilState*>(m_device->createDepthStencilState(other));
    m_cache->setDepthStencilState(second, 0, 0, false, false);
    m_cache->setDepthStencilState(second, 5, 9, true, true);
    EXPECT_EQ(second->stencilReference(), 9);
    EXPECT_EQ(m_engine->countStartingWith("omSetDepthStencilState"), 1u);
    m_cache->setDepthStencilState(first, 0, 0, false, false);
    m_cache->setDepthStencilState(second, 0, 0, false, false);
    EXPECT_THAT(m_engine->linesStartingWith("omSetDepthStencilState"),
                ElementsAre(HasSubstr("ref=0"), HasSubstr("ref=0"), HasSubstr("ref=9")));
}

// A framebuffer made later at the same address must be bound, not taken for the destroyed one.
TEST_F(D3D11StateCacheTest, ADestroyedFramebufferIsForgotten) {
    api::TextureDescription desc;
    desc.width = 8;
    desc.height = 8;
    desc.kind = api::TextureKind::RenderTarget;
    api::ITexture2D* color = m_device->createTexture2D(desc);
    api::IImage* attachments[] = {color};
    api::IFramebuffer* framebuffer = m_device->createFramebuffer({8, 8, attachments, attachments + 1});
    ASSERT_NE(framebuffer, nullptr);
    ASSERT_TRUE(m_builder->begin(false));
    m_builder->setFramebuffer(framebuffer).setViewport(framebuffer);
    api::ICommandBuffer* buffer = m_builder->end(true);
    ASSERT_TRUE(m_queue->execute(&buffer, &buffer + 1));
    ASSERT_EQ(m_cache->framebuffer(), framebuffer);

    m_device->releaseFramebuffer(framebuffer);
    EXPECT_EQ(m_cache->framebuffer(), nullptr);
    m_device->releaseTexture(color);
}

TEST_F(D3D11StateCacheTest, FanDrawsPassAnUndefinedTopology) {
    drawFrame(api::PrimitiveTopology::triangle_fan);
    EXPECT_THAT(m_engine->linesStartingWith("iaSetPrimitiveTopology"),
                ElementsAre("iaSetPrimitiveTopology 0"));
}

TEST_F(D3D11StateCacheTest, EqualDescriptionsShareOneStateObject) {
    api::SamplerDescription a;
    api::SamplerDescription b;
    b.lod_bias = 1e-8f;
    EXPECT_EQ(m_device->createSamplerState(a), m_device->createSamplerState(b));
    api::BlendDescription blend;
    blend.enabled = true;
    EXPECT_EQ(m_device->createBlendState(blend), m_device->createBlendState(blend));
    EXPECT_NE(m_device->createBlendState(blend), m_device->createBlendState({}));

    m_engine->failCall("createRasterizerState", gpu::GpuStatus::fail);
    api::RasterizerDescription wire;
    wire.fill_mode = api::FillMode::wireframe;
    auto* failed = static_cast<D3D11::D3D11RasterizerState*>(m_device->createRasterizerState(wire));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->native(), nullptr);
    EXPECT_TRUE(m_sink->contains(spdlog::level::err, "Failed CreateRasterizerState"));
    m_cache->setRasterizerState(failed);
    EXPECT_THAT(m_engine->linesStartingWith("rsSetState"), ElementsAre("rsSetState null"));
}

} // namespace
} // namespace F2::renderer::d3d11test

#include "engine/renderer/d3d9/D3D9StateCache.h"

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/ICommandBuffer.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/d3d9/D3D9StateObjects.h"
#include "engine/renderer/d3d9/D3D9VertexBufferObject.h"
#include "engine/renderer/d3d9/testing/RecordFixture.h"

namespace F2::renderer::d3d9test {
namespace {

using gpu::GpuStatus;
using Lines = std::vector<std::string>;

class D3D9StateCacheTest : public RecordFixture {
protected:
    // A device whose capabilities lack what `strip` removes.
    void makeDevice(bool full = true) {
        if (!full) {
            gpu::DeviceCaps9 caps;
            caps.primitiveMiscCaps = 0;
            caps.stencilCaps = 0;
            caps.textureCaps = 0;
            caps.rasterCaps = 0;
            caps.maxAnisotropy = 0;
            m_engine->setDeviceCaps9(caps);
        }
        m_device = initDevice();
        ASSERT_NE(m_device, nullptr);
        m_cache = m_device->stateCache();
        m_engine->clearLog();
    }
    // The render and sampler states set since the last look, without their results.
    Lines states() {
        Lines lines;
        for (std::string line : m_engine->log()) {
            if (!line.starts_with("SetRenderState ") && !line.starts_with("SetSamplerState "))
                continue;
            lines.push_back(line.substr(0, line.find(" -> ")));
        }
        m_engine->clearLog();
        return lines;
    }
    D3D9::D3D9BlendState* blend(api::BlendEquation color, api::BlendEquation alpha, bool enabled,
                                std::uint32_t mask = api::ColorMask::all) {
        return static_cast<D3D9::D3D9BlendState*>(m_device->createBlendState({color, alpha, mask, enabled}));
    }

    D3D9::D3D9Device* m_device = nullptr;
    D3D9::D3D9StateCache* m_cache = nullptr;
};

TEST_F(D3D9StateCacheTest, BlendStatesSetOnlyTheRenderStatesThatDiffer) {
    using api::BlendFunc;
    using api::BlendOp;
    makeDevice();
    const api::BlendEquation alphaColor{BlendFunc::src_alpha, BlendFunc::one_minus_src_alpha, BlendOp::add};
    const api::BlendEquation alphaAlpha{BlendFunc::one, BlendFunc::one_minus_src_alpha, BlendOp::add};
    m_cache->setBlendState(blend({BlendFunc::one, BlendFunc::zero, BlendOp::add},
                                 {BlendFunc::one, BlendFunc::zero, BlendOp::add}, false));
    EXPECT_TRUE(states().empty()) << "the default state is current already";

    m_cache->setBlendState(blend(alphaColor, alphaAlpha, true));
    EXPECT_EQ(states(),
              (Lines{"SetRenderState SEPARATEALPHABLENDENABLE 1", "SetRenderState ALPHABLENDENABLE 1",
                     "SetRenderState SRCBLEND 5", "SetRenderState DESTBLEND 6",
                     "SetRenderState SRCBLENDALPHA 2", "SetRenderState DESTBLENDALPHA 6"}));
    m_cache->setBlendState(blend({BlendFunc::src_alpha, BlendFunc::one_minus_src_alpha, BlendOp::subtract},
                                 alphaAlpha, true, api::ColorMask::red));
    EXPECT_EQ(states(), (Lines{"SetRenderState BLENDOP 2", "SetRenderState BLENDOPALPHA 1",
                               "SetRenderState COLORWRITEENABLE 1"}));
    EXPECT_EQ(m_cache->statistics().blendStateChanges, 2u);

    // Without separate alpha blending the alpha equation is the colour one.
    makeDevice(false);
    m_cache->setBlendState(blend(alphaColor, alphaAlpha, true));
    EXPECT_EQ(states(),
              (Lines{"SetRenderState SEPARATEALPHABLENDENABLE 0", "SetRenderState ALPHABLENDENABLE 1",
                     "SetRenderState SRCBLEND 5", "SetRenderState DESTBLEND 6"}));
}

TEST_F(D3D9StateCacheTest, StencilReferencesGoWithTheStateAndTheBackOneWins) {
    for (const bool twoSided : {true, false}) {
        SCOPED_TRACE(twoSided ? "two-sided stencil" : "one-sided stencil");
        makeDevice(twoSided);
        api::DepthStencilDescription desc;
        desc.stencil.enabled = true;
        desc.stencil.front_face.func = api::ComparisonFunc::equal;
        desc.stencil.back_face.depth_pass = api::StencilOp::incr;
        auto* state = static_cast<D3D9::D3D9DepthStencilState*>(m_device->createDepthStencilState(desc));
        m_cache->setDepthStencilState(state, 3, 5, true, true);
        Lines expected{"SetRenderState STENCILENABLE 1", "SetRenderState STENCILREF 3",
                       "SetRenderState STENCILFUNC 3"};
        if (twoSided)
            expected.insert(expected.end(),
                            {"SetRenderState STENCILREF 5", "SetRenderState CCW_STENCILPASS 7"});
        expected.push_back("SetRenderState ZFUNC 2");
        EXPECT_EQ(states(), expected);
        // A new reference on the current state waits until another state was applied in between.
        m_cache->setDepthStencilState(state, 9, 0, true, false);
        EXPECT_TRUE(states().empty());
        EXPECT_EQ(state->frontReference(), 9);
    }
}

TEST_F(D3D9StateCacheTest, SamplersSendAllTheirStatesAtEveryApply) {
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full capabilities" : "no 3-D textures, LOD bias or anisotropy");
        makeDevice(full);
        api::SamplerDescription desc;
        desc.min_filter = api::TextureFilter::linear_mipmap_linear;
        desc.mag_filter = api::TextureFilter::linear;
        desc.wrap = {api::TextureWrap::clamp, api::TextureWrap::mirrored_repeat,
                     api::TextureWrap::normal_repeat};
        desc.lod_bias = 0.5f;
        desc.anisotropy = 4;
        auto* sampler = dynamic_cast<D3D9::D3D9SamplerState*>(m_device->createSamplerState(desc));
        m_cache->setSamplerState(sampler, 8);
        EXPECT_TRUE(states().empty()) << "stages above 7 are not used";
        m_cache->setSamplerState(sampler, 2);
        Lines expected{"SetSamplerState 2 MINFILTER 3", "SetSamplerState 2 MAGFILTER 2",
                       "SetSamplerState 2 ADDRESSU 3", "SetSamplerState 2 ADDRESSV 2"};
        if (full)
            expected.insert(expected.end(),
                            {"SetSamplerState 2 ADDRESSW 1", "SetSamplerState 2 MIPMAPLODBIAS 1056964608",
                             "SetSamplerState 2 MAXANISOTROPY 4"});
        EXPECT_EQ(states(), expected);
        m_cache->setSamplerState(sampler, 2);
        EXPECT_TRUE(states().empty());
        EXPECT_EQ(sampler->lastStage(), 2);
        EXPECT_EQ(m_cache->statistics().samplerStateChanges, 1u);
    }
}

TEST_F(D3D9StateCacheTest, DrawsPassPrimitiveCountsAndTheRangeTheirIndicesReach) {
    makeDevice();
    std::vector<std::uint16_t> indices = {7, 3, 9};
    for (std::uint16_t i = 0; i < 18; ++i)
        indices.push_back(static_cast<std::uint16_t>(200 - i));
    indices.push_back(65535);
    api::BufferDescription desc;
    desc.size = static_cast<std::uint32_t>(indices.size() * 2);
    desc.type = api::BufferType::Index;
    desc.initialData = indices.data();
    api::IBuffer* buffer = m_device->createBuffer(desc);
    m_cache->execute(shared::BeginSceneCommand{});
    m_cache->setIndexBuffer(static_cast<D3D9::D3D9Buffer*>(buffer));
    m_engine->clearLog();

    m_cache->drawIndexed(api::PrimitiveTopology::triangles, 0, 3);
    m_cache->drawIndexed(api::PrimitiveTopology::triangle_strip, 3, 19);
    m_cache->draw(api::PrimitiveTopology::line_strip, 0, 5);
    m_cache->draw(api::PrimitiveTopology::lines, 2, 6);
    EXPECT_EQ(calls("Draw"), (Lines{"DrawIndexedPrimitive 4 0 3 7 0 1 -> S_OK",
                                    "DrawIndexedPrimitive 5 0 183 65353 3 17 -> S_OK",
                                    "DrawPrimitive 3 0 4 -> S_OK", "DrawPrimitive 2 2 3 -> S_OK"}));
    // The adjacency topologies have no type here: the draw fails and is logged.
    m_cache->draw(api::PrimitiveTopology::lines_adjacency, 0, 4);
    EXPECT_TRUE(m_log.hasError("Failed to DrawPrimitive"));
    const api::DrawStatistics& stats = m_cache->statistics();
    EXPECT_EQ(stats.drawCalls, 4u);
    EXPECT_EQ(stats.verticesDrawn, 3u + 19u + 5u + 6u);
    EXPECT_EQ(stats.trianglesDrawn, 1u + 17u);

    m_cache->setIndexBuffer(nullptr);
    m_cache->drawIndexed(api::PrimitiveTopology::triangles, 0, 3);
    EXPECT_TRUE(m_log.hasError("Failed to calculate vertexes count"));
    m_device->releaseBuffer(buffer);
}

TEST_F(D3D9StateCacheTest, ScissorRowsCountFromTheViewportBottomAndAFailureIsNotSentAgain) {
    makeDevice();
    m_cache->setViewport(0, 0, 640, 480);
    m_engine->failCall("SetScissorRect", GpuStatus::d3d9InvalidCall);
    m_cache->setScissor(8, 4, 24, 20);
    EXPECT_TRUE(m_log.hasError("Failed to set scissors rect to (8, 460), (24, 476)"));
    m_cache->setScissor(8, 4, 24, 20);
    EXPECT_EQ(calls("SetScissorRect").size(), 1u);
    m_cache->setScissor(0, 0, 640, 480);
    EXPECT_EQ(calls("SetScissorRect").back(), "SetScissorRect 0,0,640,480 -> S_OK");
}

TEST_F(D3D9StateCacheTest, PrimaryRecordingsHoldTheSceneAndSecondaryOnesDoNot) {
    makeDevice();
    api::ICommandBufferBuilder* builder = m_device->createCommandBufferBuilder();
    api::IDeviceQueue* queue = m_device->createDeviceQueue();
    ASSERT_TRUE(builder->begin(true));
    api::ICommandBuffer* secondary = builder->end(false);
    EXPECT_FALSE(secondary->hasCommands());
    secondary->reset();
    ASSERT_TRUE(builder->begin(false));
    api::ICommandBuffer* primary = builder->end(true);
    ASSERT_TRUE(queue->execute(&primary, &primary + 1));
    EXPECT_EQ(calls("BeginScene"), Lines{"BeginScene -> S_OK"});
    EXPECT_EQ(calls("EndScene"), Lines{"EndScene -> S_OK"});
    m_device->destroyCommandBufferBuilder(builder);
}

} // namespace
} // namespace F2::renderer::d3d9test

#include "engine/base/Logger.h"
#include "engine/renderer/api/ICommandBuffer.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/shared/BaseDeviceStateListener.h"
#include "engine/renderer/shared/FunctionalResourceStateListener.h"
#include "engine/renderer/shared/testing/FakeDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <thread>

namespace F2::renderer::shared {
namespace {

using ::testing::ElementsAre;
using testing::EventLog;
using testing::FakeDevice;
using ::testing::IsEmpty;
using testing::RecordingDeviceListener;
using testing::RecordingResourceListener;

TEST(DeviceStateObjects, EqualDescriptionsShareOneObjectAndAreCounted) {
    FakeDevice device;
    api::BlendDescription alpha;
    alpha.enabled = true;
    alpha.color = {api::BlendFunc::src_alpha, api::BlendFunc::one_minus_src_alpha, api::BlendOp::add};
    api::IBlendState* blend = device.createBlendState(alpha);
    EXPECT_EQ(device.createBlendState(alpha), blend);
    EXPECT_NE(device.createBlendState({}), blend);

    api::DepthStencilDescription depth;
    depth.depth.enabled = true;
    EXPECT_EQ(device.createDepthStencilState(depth), device.createDepthStencilState(depth));
    EXPECT_NE(device.createDepthStencilState(depth), device.createDepthStencilState({}));

    api::RasterizerDescription scissored;
    scissored.flags |= api::scissors;
    EXPECT_EQ(device.createRasterizerState(scissored), device.createRasterizerState(scissored));
    EXPECT_NE(device.createRasterizerState(scissored), device.createRasterizerState({}));

    api::SamplerDescription sampler;
    api::SamplerDescription nearlySame = sampler;
    nearlySame.lod_bias = 1e-8f;
    api::SamplerDescription biased = sampler;
    biased.lod_bias = 0.5f;
    EXPECT_EQ(device.createSamplerState(sampler), device.createSamplerState(nearlySame));
    EXPECT_NE(device.createSamplerState(sampler), device.createSamplerState(biased));
    EXPECT_EQ(device.createSamplerState(sampler), device.defaultSamplerState());

    const api::DeviceStatistics stats = device.statistics();
    EXPECT_EQ(stats.blendStateCount, 2u);
    EXPECT_EQ(stats.depthStencilStateCount, 2u);
    EXPECT_EQ(stats.rasterizerStateCount, 2u);
    EXPECT_EQ(stats.samplerStateCount, 2u);
}

TEST(DeviceStateObjects, DefaultDescriptionsHoldTheDocumentedDefaults) {
    const api::SamplerDescription sampler;
    EXPECT_EQ(sampler.max_lod, 3.4028235e38f);
    EXPECT_EQ(sampler.anisotropy, 1u);
    EXPECT_EQ(sampler.wrap[2], api::TextureWrap::normal_repeat);
    const api::RasterizerDescription rasterizer;
    EXPECT_EQ(rasterizer.flags, 7u);
    EXPECT_EQ(rasterizer.fill_mode, api::FillMode::solid);
    const api::DepthStencilDescription depthStencil;
    EXPECT_EQ(depthStencil.depth.func, api::ComparisonFunc::less);
    EXPECT_TRUE(depthStencil.depth.write_enabled);
    EXPECT_EQ(depthStencil.stencil.back_face.func, api::ComparisonFunc::always);
    EXPECT_EQ(depthStencil.stencil.read_mask, 255);
    const api::BlendDescription blend;
    EXPECT_EQ(blend.color_mask, 15u);
    EXPECT_EQ(blend.alpha.source, api::BlendFunc::one);
    EXPECT_EQ(blend.alpha.dest, api::BlendFunc::zero);
}

TEST(DeviceStateObjects, ConcurrentRequestsGetTheSameObject) {
    FakeDevice device;
    api::BlendDescription desc;
    desc.color_mask = api::red;
    std::vector<api::IBlendState*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = device.createBlendState(desc); });
    for (auto& t : threads)
        t.join();
    for (api::IBlendState* state : seen)
        EXPECT_EQ(state, seen[0]);
    EXPECT_EQ(device.statistics().blendStateCount, 1u);
}

TEST(DefinitionsMatch, OrderDoesNotMatterButNamesValuesAndLengthDo) {
    struct Case {
        api::EffectDefinitions a, b;
        bool match;
    };
    const Case cases[] = {
        {{}, {}, true},
        {{{"A", "1"}, {"B", "2"}}, {{"B", "2"}, {"A", "1"}}, true},
        {{{"X", ""}, {"A", "1"}, {"B", "2"}}, {{"X", ""}, {"B", "2"}, {"A", "1"}}, true},
        {{{"A", "1"}, {"B", "2"}}, {{"A", "1"}}, false},
        {{{"A", "1"}}, {{"A", "2"}}, false},
        {{{"A", "1"}, {"A", "1"}}, {{"A", "1"}, {"B", "1"}}, false},
        {{{"A", ""}}, {{"A", "1"}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(definitionsMatch(c.a, c.b), c.match) << ::testing::PrintToString(c.a);
        EXPECT_EQ(definitionsMatch(c.b, c.a), c.match) << ::testing::PrintToString(c.b);
    }
}

TEST(DeviceEffects, SameNameAndDefinitionsInAnyOrderShareOneEffect) {
    FakeDevice device;
    api::IEffect* first = device.createEffect("canvas_effects.lua", {{"A", "1"}, {"B", "2"}});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(device.createEffect("canvas_effects.lua", {{"B", "2"}, {"A", "1"}}), first);
    auto* resource = dynamic_cast<DeviceResource*>(first);
    EXPECT_EQ(resource->refCount(), 2u);
    api::IEffect* other = device.createEffect("canvas_effects.lua", {{"A", "1"}});
    EXPECT_NE(other, first);
    EXPECT_EQ(device.effectsMade, 2);

    device.releaseEffect(first);
    device.releaseEffect(first);
    // Gone from the cache: the next request makes a new one.
    api::IEffect* again = device.createEffect("canvas_effects.lua", {{"A", "1"}, {"B", "2"}});
    EXPECT_EQ(device.effectsMade, 3);
    device.releaseEffect(again);
    device.releaseEffect(other);
    EXPECT_THAT(device.resources(), IsEmpty());
}

TEST(DeviceEffects, AnEffectWithoutContentIsNotCached) {
    FakeDevice device;
    device.nextEffectEmpty = true;
    EXPECT_EQ(device.createEffect("missing.lua", {}), nullptr);
    EXPECT_THAT(device.resources(), IsEmpty());
    api::IEffect* effect = device.createEffect("missing.lua", {});
    EXPECT_NE(effect, nullptr);
    EXPECT_EQ(device.effectsMade, 2);
    device.releaseEffect(effect);
}

TEST(DeviceVertexLayouts, EqualSlotsInAnyElementOrderShareALayout) {
    FakeDevice device;
    using E = api::VertexLayoutElement;
    using T = api::VertexComponentType;
    const E position{"a_position", T::Float32, 2, 0, 20, 0, false, true};
    const E color{"a_color", T::UInt8, 4, 8, 20, 0, true, true};
    const E uv0{"a_texCoord0", T::Int16, 2, 12, 20, 0, true, true};
    const E uv1{"a_texCoord1", T::Int16, 2, 16, 20, 0, true, true};
    const E colorInSlot1{"a_color", T::UInt8, 4, 8, 20, 1, true, true};

    const E base[] = {position, color, uv0, uv1};
    api::IVertexLayout* layout = device.createVertexLayout(base, 4, nullptr);
    const E swapped[] = {color, position, uv0, uv1};
    EXPECT_EQ(device.createVertexLayout(swapped, 4, nullptr), layout);
    // Texture coordinates are numbered in order of appearance, so swapping them changes the layout.
    const E texSwapped[] = {position, color, uv1, uv0};
    EXPECT_NE(device.createVertexLayout(texSwapped, 4, nullptr), layout);
    const E otherSlot[] = {position, colorInSlot1, uv0, uv1};
    EXPECT_NE(device.createVertexLayout(otherSlot, 4, nullptr), layout);
    EXPECT_EQ(device.vertexLayoutCount(), 3u);

    const auto& slots = static_cast<VertexLayout*>(layout)->slots();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0][2].semantic, VertexSemantic::TexCoord);
    EXPECT_EQ(slots[0][3].semanticIndex, 1u);
    EXPECT_EQ(slots[0][1].format, 141u);   // UInt8, 4 components, normalised (the fake's encoding)
    EXPECT_EQ(slots[0][0].inputIndex, -1); // no pass
}

TEST(DeviceVertexLayouts, InputIndicesComeFromThePass) {
    FakeDevice device;
    testing::FakePass pass(&device, "p");
    pass.setInputLayout({{"a_color", 3, true}, {"a_position", 0, false}});
    const api::VertexLayoutElement elements[] = {
        {"a_position", api::VertexComponentType::Float32, 2, 0, 8, 0},
        {"a_color", api::VertexComponentType::UInt8, 4, 8, 12, 0},
        {"a_texCoord", api::VertexComponentType::Int16, 2, 12, 16, 0}};
    auto* layout = static_cast<VertexLayout*>(device.createVertexLayout(elements, 3, &pass));
    EXPECT_EQ(layout->slots()[0][0].inputIndex, 0);
    EXPECT_EQ(layout->slots()[0][1].inputIndex, 3);
    EXPECT_EQ(layout->slots()[0][2].inputIndex, -1);
}

TEST(DeviceStreamSources, SameLayoutAndBuffersGiveTheSameObjectWithAnotherReference) {
    FakeDevice device;
    api::BufferDescription desc;
    desc.size = 16;
    api::IBuffer* a = device.createBuffer(desc);
    api::IBuffer* b = device.createBuffer(desc);
    const api::VertexLayoutElement element{"a_position", api::VertexComponentType::Float32, 2, 0, 8, 0};
    api::IVertexLayout* layout = device.createVertexLayout(&element, 1, nullptr);
    api::IBuffer* ab[] = {a, b};
    api::IBuffer* ba[] = {b, a};
    api::IStreamSource* first = device.createStreamSource(layout, ab, 2);
    EXPECT_EQ(device.createStreamSource(layout, ab, 2), first);
    EXPECT_EQ(asDeviceResource(first)->refCount(), 2u);
    api::IStreamSource* reversed = device.createStreamSource(layout, ba, 2);
    EXPECT_NE(reversed, first);
    EXPECT_NE(device.createStreamSource(layout, ab, 1), first);
    // The stream sources hold no references on their buffers.
    EXPECT_EQ(asDeviceResource(a)->refCount(), 1u);
    // Released to nothing it leaves the cache: the same request then makes a fresh object.
    const std::size_t before = device.resources().size();
    asDeviceResource(first)->release();
    asDeviceResource(first)->release();
    EXPECT_EQ(device.resources().size(), before - 1);
    api::IStreamSource* remade = device.createStreamSource(layout, ab, 2);
    EXPECT_EQ(asDeviceResource(remade)->refCount(), 1u);
}

TEST(DeviceQueueOwnership, OnlyOneQueueAtATime) {
    FakeDevice device;
    api::IDeviceQueue* queue = device.createDeviceQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(device.createDeviceQueue(), nullptr);
    device.destroyDeviceQueue();
    EXPECT_NE(device.createDeviceQueue(), nullptr);
}

TEST(DeviceQueueExecution, StopsAtTheFirstRefusedBufferKeepingEarlierOnesRun) {
    FakeDevice device;
    api::IDeviceQueue* queue = device.createDeviceQueue();
    std::unique_ptr<api::ICommandBufferBuilder> builder(device.createCommandBufferBuilder());
    ASSERT_TRUE(builder->begin(false));
    builder->draw(0, 1);
    api::ICommandBuffer* first = builder->end(true);
    ASSERT_TRUE(builder->begin(false));
    api::ICommandBuffer* empty = builder->end(true);
    ASSERT_TRUE(builder->begin(false));
    builder->draw(0, 3);
    api::ICommandBuffer* last = builder->end(true);
    api::ICommandBuffer* buffers[] = {first, empty, last};
    EXPECT_FALSE(queue->execute(buffers, buffers + 3));
    EXPECT_THAT(device.executed, ElementsAre("draw 0 1"));
    EXPECT_EQ(queue->present(nullptr)->executeTime, 0); // a refused call adds no time
    empty->reset();
    last->reset();
}

TEST(DeviceListeners, RemovalSwapsWithTheLastAndDuplicatesAreIgnored) {
    FakeDevice device;
    EventLog log;
    RecordingDeviceListener one("1", &log), two("2", &log), three("3", &log);
    device.addDeviceStateListener(&one);
    device.addDeviceStateListener(&two);
    device.addDeviceStateListener(&three);
    device.addDeviceStateListener(&two);
    device.removeDeviceStateListener(&one);
    device.removeDeviceStateListener(&one);
    EXPECT_THAT(device.deviceStateListeners(), ElementsAre(&three, &two));
}

TEST(DeviceLoss, ResourcesAreToldFirstOnLossAndLastOnRestoration) {
    EventLog log;
    FakeDevice device(&log);
    api::BufferDescription desc;
    desc.size = 4;
    device.setNextName("buffer");
    api::IBuffer* buffer = device.createBuffer(desc);
    api::TextureDescription tex;
    tex.width = tex.height = 2;
    device.setNextName("texture");
    api::ITexture2D* texture = device.createTexture2D(tex);

    RecordingResourceListener bufferA("buffer A", &log), bufferB("buffer B", &log);
    buffer->addListener(&bufferA);
    buffer->addListener(&bufferB);
    buffer->addListener(&bufferA);
    int refills = 0;
    api::IResource* refilled = nullptr;
    auto refill = makeResourceStateListener(texture, [&](api::IResource* r) {
        ++refills;
        refilled = r;
    });
    RecordingDeviceListener first("first", &log), second("second", &log);
    device.addDeviceStateListener(&first);
    device.addDeviceStateListener(&second);

    device.notifyDeviceLost();
    EXPECT_FALSE(device.hasStateCache());
    device.notifyDeviceRestored();
    EXPECT_THAT(log,
                ElementsAre("lost buffer A", "lost buffer B", "release buffer", "release texture",
                            "device lost first", "device lost second", "state cache destroyed",
                            "state cache created", "device restored first", "device restored second",
                            "restore buffer", "restored buffer A", "restored buffer B", "restore texture"));
    EXPECT_TRUE(device.hasStateCache());
    EXPECT_EQ(refills, 1);
    // Listeners receive the pointer they registered with.
    EXPECT_EQ(refilled, static_cast<api::IResource*>(texture));
    EXPECT_EQ(bufferA.lastResource, static_cast<api::IResource*>(buffer));

    refill.reset();
    buffer->removeListener(&bufferA);
    buffer->removeListener(&bufferB);
    device.releaseBuffer(buffer);
    device.releaseTexture(texture);
}

TEST(DeviceLoss, BaseListenersRegisterForTheirLifetime) {
    EventLog log;
    FakeDevice device(&log);
    api::BufferDescription desc;
    desc.size = 4;
    device.setNextName("b");
    api::IBuffer* buffer = device.createBuffer(desc);
    {
        BaseDeviceStateListener deviceListener(&device);
        BaseResourceStateListener resourceListener(buffer);
        EXPECT_THAT(device.deviceStateListeners(), ElementsAre(&deviceListener));
        EXPECT_EQ(asDeviceResource(buffer)->listeners().size(), 1u);
        device.notifyDeviceLost(); // the base notifications do nothing
        device.notifyDeviceRestored();
    }
    EXPECT_THAT(device.deviceStateListeners(), IsEmpty());
    EXPECT_THAT(asDeviceResource(buffer)->listeners(), IsEmpty());
    device.releaseBuffer(buffer);
}

TEST(DeviceLoss, WithoutListenersEveryResourceIsStillRestored) {
    EventLog log;
    FakeDevice device(&log);
    api::BufferDescription desc;
    desc.size = 4;
    device.setNextName("b");
    api::IBuffer* buffer = device.createBuffer(desc);
    device.notifyDeviceLost();
    device.notifyDeviceRestored();
    EXPECT_THAT(log, ElementsAre("release b", "state cache destroyed", "state cache created", "restore b"));
    device.releaseBuffer(buffer);
}

TEST(DeviceRegistry, TheLastReleaseDeletesOnceAndLeavesBothLists) {
    EventLog log;
    FakeDevice device(&log);
    api::BufferDescription desc;
    desc.size = 4;
    device.setNextName("b");
    api::IBuffer* buffer = device.createBuffer(desc);
    EXPECT_EQ(device.resources().size(), 1u);
    EXPECT_EQ(device.restoreList().size(), 1u);
    asDeviceResource(buffer)->addRef();
    device.releaseBuffer(buffer);
    EXPECT_THAT(log, IsEmpty());
    device.releaseBuffer(buffer);
    EXPECT_THAT(log, ElementsAre("delete b"));
    EXPECT_THAT(device.resources(), IsEmpty());
    EXPECT_THAT(device.restoreList(), IsEmpty());
    device.releaseBuffer(nullptr);
}

TEST(DeviceRegistry, ReleasesFromManyThreadsDeleteEachResourceOnce) {
    FakeDevice device;
    api::BufferDescription desc;
    desc.size = 4;
    std::vector<api::IBuffer*> buffers;
    for (int i = 0; i < 64; ++i) {
        buffers.push_back(device.createBuffer(desc));
        for (int extra = 0; extra < 3; ++extra)
            asDeviceResource(buffers.back())->addRef();
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (api::IBuffer* buffer : buffers)
                device.releaseBuffer(buffer);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(device.deleted.load(), static_cast<int>(buffers.size()));
    EXPECT_THAT(device.resources(), IsEmpty());
}

TEST(DeviceShaders, FoundByPathAndMatchingDefinitionsWithTheirBytecode) {
    FakeDevice device;
    int released = 0;
    std::shared_ptr<void> shader(new int(7), [&](void* p) {
        ++released;
        delete static_cast<int*>(p);
    });
    void* raw = shader.get();
    device.addShader("shaders/hlsl1000/default.vshader", {{"A", "1"}, {"B", ""}}, std::move(shader),
                     {1, 2, 3});
    std::vector<std::uint8_t> bytecode;
    EXPECT_EQ(device.findShader("shaders/hlsl1000/default.vshader", {{"B", ""}, {"A", "1"}}, &bytecode), raw);
    EXPECT_THAT(bytecode, ElementsAre(1, 2, 3));
    EXPECT_EQ(device.findShader("shaders/hlsl1000/default.vshader", {{"A", "1"}}, nullptr), nullptr);
    EXPECT_EQ(device.findShader("shaders/hlsl0910/default.vshader", {{"A", "1"}, {"B", ""}}, nullptr),
              nullptr);
    EXPECT_EQ(released, 0);
    {
        FakeDevice scoped;
        scoped.addShader("x", {}, std::shared_ptr<void>(new int(1), [&](void* p) {
                             ++released;
                             delete static_cast<int*>(p);
                         }));
    }
    EXPECT_EQ(released, 1);
}

TEST(DeviceDestruction, DeletesWhatIsLeftIncludingResourcesHeldByRecordedBuffers) {
    EventLog log;
    {
        FakeDevice device(&log);
        api::TextureDescription tex;
        tex.width = tex.height = 2;
        device.setNextName("texture");
        api::ITexture2D* texture = device.createTexture2D(tex);
        api::IImage* attachments[] = {texture};
        device.setNextName("framebuffer");
        api::FramebufferDescription fb{2, 2, attachments, attachments + 1};
        api::IFramebuffer* framebuffer = device.createFramebuffer(fb);
        std::unique_ptr<api::ICommandBufferBuilder> builder(device.createCommandBufferBuilder());
        ASSERT_TRUE(builder->begin(false));
        builder->setFramebuffer(framebuffer).setTexture(0, texture, nullptr).draw(0, 3);
        builder->end(false); // recorded, never executed nor reset
        (void)device.createEffect("e", {});
    }
    std::erase_if(log, [](const std::string& event) { return !event.starts_with("delete"); });
    std::sort(log.begin(), log.end());
    EXPECT_THAT(log, ElementsAre("delete e", "delete framebuffer", "delete texture"));
}

TEST(DeviceCapabilityReport, ListsTrueFeaturesEveryCapabilityAndSupportedFormats) {
    struct ReportingDevice : FakeDevice {
        ReportingDevice() {
            m_features = {};
            m_features.SubTexImageBroken = m_features.SubBufferDataBroken = false;
            m_features.AnisotropicFiltering = true;
            m_features.UVLeftBottom = true;
            m_capabilities = {16, 0, 8192, 0, 0, 0, 0, 0, -1, 8};
            m_supportedFormats[2] = m_supportedFormats[26] = true;
        }
    } device;
    EXPECT_TRUE(device.isFormatSupported(api::PixelFormat::BC1));
    EXPECT_FALSE(device.isFormatSupported(api::PixelFormat::None));
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    F2::setLogLevel(0);
    F2::addLogSink(sink);
    sink->set_level(spdlog::level::trace);
    device.writeCapabilityReport();
    F2::removeLogSink(sink);
    std::vector<std::string> lines;
    for (const auto& message : sink->last_raw()) {
        EXPECT_EQ(message.level, spdlog::level::trace);
        lines.emplace_back(message.payload.data(), message.payload.size());
    }
    EXPECT_THAT(lines, ElementsAre("DeviceFeatures: AnisotropicFiltering UVLeftBottom",
                                   "DeviceCapabilities: 16 0 8192 0 0 0 0 0 -1 8",
                                   "SupportedTextureFormats: RGBA8 BC1"));
}

} // namespace
} // namespace F2::renderer::shared

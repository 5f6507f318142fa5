#include "engine/renderer/d3d9/D3D9SwapChain.h"

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d9/D3D9EffectPass.h"
#include "engine/renderer/d3d9/D3D9Framebuffer.h"
#include "engine/renderer/d3d9/D3D9Texture2D.h"
#include "engine/renderer/d3d9/D3D9VertexBufferObject.h"
#include "engine/renderer/d3d9/testing/RecordFixture.h"
#include "engine/renderer/shared/BaseDeviceStateListener.h"
#include "engine/renderer/shared/FunctionalResourceStateListener.h"

#include <functional>

namespace F2::renderer::d3d9test {
namespace {

using gpu::GpuStatus;

class D3D9SwapChainTest : public RecordFixture {};

TEST_F(D3D9SwapChainTest, MissingLibraryOrEntryPointLeavesInitFalse) {
    struct Case {
        std::function<void(gpu::RecordEngine&)> script;
        const char* message;
    };
    const Case cases[] = {
        {[](gpu::RecordEngine& e) { e.setLibraryMissing(true); }, "Failed to load d3d9.dll"},
        {[](gpu::RecordEngine& e) { e.setEntryPointMissing(true); }, "Failed to load Direct3DCreate9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_engine = std::make_shared<gpu::RecordEngine>();
        gpu::installGpuEngine(m_engine);
        c.script(*m_engine);
        m_log.clear();
        EXPECT_EQ(initDevice(), nullptr);
        EXPECT_TRUE(m_log.hasError(c.message));
        EXPECT_EQ(m_swapChain->device(), nullptr);
        EXPECT_EQ(m_swapChain->framebuffer(), nullptr);
    }
}

TEST_F(D3D9SwapChainTest, DeviceIsMadeWithTheFirstTypeAndModeThatWork) {
    using gpu::Create9::HARDWARE_VERTEXPROCESSING;
    using gpu::Create9::MIXED_VERTEXPROCESSING;
    struct Case {
        std::vector<std::pair<gpu::DeviceType9, std::uint32_t>> failing;
        std::uint32_t samples;
        const char* renderType;
    };
    const Case cases[] = {
        {{}, 1, "D3D9 HAL HARDWARE_VERTEX"},
        {{{gpu::DeviceType9::HAL, HARDWARE_VERTEXPROCESSING}}, 1, "D3D9 HAL MIXED_VERTEX"},
        {{{gpu::DeviceType9::HAL, HARDWARE_VERTEXPROCESSING},
          {gpu::DeviceType9::HAL, MIXED_VERTEXPROCESSING}},
         1,
         "D3D9 HAL SOFTWARE_VERTEX"},
        {{{gpu::DeviceType9::HAL, 0}}, 1, "D3D9 REF HARDWARE_VERTEX"},
        {{}, 4, "D3D9 HAL HARDWARE_VERTEX MSAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderType);
        m_engine = std::make_shared<gpu::RecordEngine>();
        gpu::installGpuEngine(m_engine);
        for (const auto& [type, behaviour] : c.failing)
            m_engine->failDevice9Creation(type, behaviour, GpuStatus::d3d9NotAvailable);
        api::SwapChainSettings settings;
        settings.samples = c.samples;
        ASSERT_NE(initDevice(settings), nullptr);
        EXPECT_STREQ(m_swapChain->renderType(), c.renderType);
        EXPECT_STREQ(m_swapChain->renderName(), "Record Adapter");
        EXPECT_TRUE(m_log.hasLine(std::string("Render type: ") + c.renderType));
        EXPECT_EQ(m_swapChain->presentParameters().multiSampleType,
                  c.samples > 1 ? gpu::MultiSample9::SAMPLES_4 : gpu::MultiSample9::NONE);
    }

    m_engine->failDevice9Creation(gpu::DeviceType9::REF, 0, GpuStatus::d3d9NotAvailable);
    m_engine->failDevice9Creation(gpu::DeviceType9::SW, 0, GpuStatus::d3d9NotAvailable);
    m_engine->failDevice9Creation(gpu::DeviceType9::HAL, 0, GpuStatus::d3d9NotAvailable);
    m_engine->clearLog();
    EXPECT_EQ(initDevice(), nullptr);
    EXPECT_TRUE(
        m_log.hasLine("Cannot initialize Direct3D9: This device does not support the queried technique."));
    EXPECT_EQ(calls("CreateDevice ").size(), 9u) << "three device types, three modes each";
}

TEST_F(D3D9SwapChainTest, PresentParametersFollowTheSettings) {
    struct Case {
        const char* name;
        api::PixelFormat color;
        std::int32_t swapInterval;
        bool rejectDisplayFormat;
        gpu::Format9 format;
        std::uint32_t interval;
    };
    const Case cases[] = {
        {"RGBA8", api::PixelFormat::RGBA8, 0, false, gpu::Format9::A8R8G8B8, gpu::PresentInterval9::DEFAULT},
        {"RGBA8 refused for the display", api::PixelFormat::RGBA8, 1, true, gpu::Format9::X8R8G8B8,
         gpu::PresentInterval9::ONE},
        {"RGB565", api::PixelFormat::RGB565, 2, false, gpu::Format9::R5G6B5, gpu::PresentInterval9::ONE},
        {"RGB8", api::PixelFormat::RGB8, 0, false, gpu::Format9::X8R8G8B8, gpu::PresentInterval9::DEFAULT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine = std::make_shared<gpu::RecordEngine>();
        gpu::installGpuEngine(m_engine);
        if (c.rejectDisplayFormat)
            m_engine->failCall("CheckDeviceType", GpuStatus::d3d9NotAvailable, -1);
        api::SwapChainSettings settings;
        settings.colorFormat = c.color;
        settings.swapInterval = c.swapInterval;
        ASSERT_NE(initDevice(settings), nullptr);
        const gpu::PresentParameters9& p = m_swapChain->presentParameters();
        EXPECT_EQ(p.backBufferFormat, c.format);
        EXPECT_EQ(p.presentationInterval, c.interval);
        EXPECT_EQ(p.backBufferWidth, 640u);
        EXPECT_EQ(p.backBufferCount, 2u);
        EXPECT_FALSE(p.enableAutoDepthStencil);
        // The interval cannot leave or enter 0 once the device is made.
        m_swapChain->setSwapInterval(3);
        EXPECT_EQ(m_swapChain->swapInterval(), c.swapInterval ? 3 : 0);
        m_swapChain->setSwapInterval(0);
        EXPECT_EQ(m_swapChain->swapInterval(), c.swapInterval ? 3 : 0);
    }
    api::SwapChainSettings settings;
    settings.swapInterval = 2;
    settings.depthStencilFormat = api::PixelFormat::Depth24Stencil8;
    ASSERT_NE(initDevice(settings), nullptr);
    EXPECT_EQ(m_swapChain->framePeriodNs(), 33'333'000);
    EXPECT_EQ(m_swapChain->presentParameters().autoDepthStencilFormat, gpu::Format9::D24S8);
    auto* window = static_cast<D3D9::D3D9Framebuffer*>(m_swapChain->framebuffer());
    EXPECT_NE(window->depthStencilSurface(), nullptr);
    EXPECT_EQ(window->getSize()->width, 640u);
}

TEST_F(D3D9SwapChainTest, FeaturesAndCapabilitiesComeFromTheDeviceCaps) {
    D3D9::D3D9Device* device = initDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(
        m_log.hasLine("DeviceFeatures: AnisotropicFiltering Multisampling MRT FullTextureNPOTSupport "
                      "DepthTexture SharedDepthStencil DiscardFramebuffer FloatTextures "
                      "MultisampledFramebuffer TextureLODs Texture3D SeparateBlendState TwoSidedStencil"));
    EXPECT_TRUE(m_log.hasLine("DeviceCapabilities: 16 0 8192 0 0 0 0 0 16777215 4"));
    // Depth formats are textures only for depth-stencil use, which this question does not ask about.
    EXPECT_TRUE(m_log.hasLine(
        "SupportedTextureFormats: RGB8 RGBA8 R8 RG8 RGB565 RGBA4 RGB5_A1 BC1 BC2 BC3 RGBA16F RGBA32F"));
    EXPECT_EQ(D3D9::D3D9EffectPass::preferredVersions(device),
              (std::vector<std::string>{"hlsl300", "hlsl200"}));

    gpu::DeviceCaps9 caps;
    caps.pixelShaderVersion = gpu::pixelShaderVersion9(2, 0);
    caps.maxAnisotropy = 0;
    caps.rasterCaps = 0;
    caps.textureCaps = gpu::TextureCaps9::POW2;
    caps.primitiveMiscCaps = 0;
    caps.stencilCaps = 0;
    caps.numSimultaneousRTs = 1;
    caps.maxTextureWidth = 4096;
    caps.maxTextureHeight = 2048;
    caps.maxVertexIndex = 0xFFFF;
    m_engine->setDeviceCaps9(caps);
    m_log.clear();
    device = initDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(
        m_log.hasLine("DeviceFeatures: DepthTexture SharedDepthStencil DiscardFramebuffer FloatTextures "
                      "MultisampledFramebuffer"));
    EXPECT_TRUE(m_log.hasLine("DeviceCapabilities: 0 0 2048 0 0 0 0 0 65535 1"));
    EXPECT_EQ(D3D9::D3D9EffectPass::preferredVersions(device), std::vector<std::string>{"hlsl200"});

    m_engine->failCall("GetDeviceCaps", GpuStatus::d3d9InvalidCall);
    m_log.clear();
    device = initDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(m_log.hasError("GetDeviceCaps failed"));
    EXPECT_TRUE(device->features().SubTexImageBroken && device->features().SubBufferDataBroken);
    EXPECT_FALSE(device->features().DepthTexture);
    EXPECT_EQ(device->capabilities().maxTextureSize, 0);
    EXPECT_EQ(device->pixelShaderMajorVersion(), 2u);
    for (const std::string& line : m_log.lines()) {
        EXPECT_FALSE(line.starts_with("DeviceFeatures:")) << line;
        EXPECT_FALSE(line.starts_with("DeviceCapabilities:")) << line;
    }
}

// Records the notifications of the device-loss protocol in the order they come.
class ProtocolTest : public RecordFixture {
protected:
    class DeviceListener : public shared::BaseDeviceStateListener {
    public:
        DeviceListener(api::IDevice* device, std::vector<std::string>& events)
            : BaseDeviceStateListener(device)
            , m_events(events) {}
        void onDeviceLost(api::IDevice*) override { m_events.push_back("device lost"); }
        void onDeviceRestored(api::IDevice*) override { m_events.push_back("device restored"); }

    private:
        std::vector<std::string>& m_events;
    };

    void SetUp() override {
        RecordFixture::SetUp();
        m_device = initDevice();
        ASSERT_NE(m_device, nullptr);
    }
    void TearDown() override {
        m_listeners.clear();
        m_deviceListener.reset();
        for (api::IResource* resource : m_resources)
            shared::asDeviceResource(resource)->release();
        RecordFixture::TearDown();
    }

    template <typename R> R* watch(R* resource, const std::string& name) {
        auto listener = std::make_unique<shared::FunctionalResourceStateListener>(resource);
        listener->onLost = [this, name](api::IResource*) { m_events.push_back("lost " + name); };
        listener->onRestored = [this, name](api::IResource*) { m_events.push_back("restored " + name); };
        m_listeners.push_back(std::move(listener));
        m_resources.push_back(resource);
        return resource;
    }
    api::ITexture2D* texture(api::ResourceUsage usage, const std::uint32_t* pixels) {
        api::TextureDescription desc;
        desc.width = 2;
        desc.height = 2;
        desc.usage = usage;
        desc.initialData = pixels;
        return m_device->createTexture2D(desc);
    }

    D3D9::D3D9Device* m_device = nullptr;
    std::vector<std::string> m_events;
    std::vector<std::unique_ptr<shared::FunctionalResourceStateListener>> m_listeners;
    std::vector<api::IResource*> m_resources;
    std::unique_ptr<DeviceListener> m_deviceListener;
};

TEST_F(ProtocolTest, LostDeviceIsResetWithResourcesOutsideTheDeviceListeners) {
    const std::uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80808080};
    api::ITexture2D* plain = watch(texture(api::ResourceUsage::Default, pixels), "plain");
    api::ITexture2D* managed = watch(texture(api::ResourceUsage::Dynamic, pixels), "managed");
    api::BufferDescription vb;
    vb.size = 64;
    vb.cpuAccess = api::CpuAccess::Write;
    auto* vertices =
        static_cast<D3D9::D3D9VertexBufferObject*>(watch(m_device->createBuffer(vb), "vertices"));
    m_deviceListener = std::make_unique<DeviceListener>(m_device, m_events);
    ASSERT_NE(m_swapChain->acquireFramebuffer(0), nullptr);

    m_engine->queueCallResults("Present", {GpuStatus::deviceLost});
    m_engine->queueCallResults("TestCooperativeLevel", {GpuStatus::deviceLost});
    EXPECT_FALSE(m_swapChain->present(1));
    EXPECT_EQ(m_waits, std::vector<std::chrono::nanoseconds>{std::chrono::milliseconds(250)});
    EXPECT_TRUE(m_events.empty()) << "nothing is told while the device cannot be reset";

    // The device can be reset now; the platform refuses a reset while anything of its default pool is held,
    // so a reset that succeeds shows that everything was let go.
    m_engine->clearLog();
    EXPECT_TRUE(m_swapChain->present(1));
    EXPECT_EQ(m_events, (std::vector<std::string>{"lost plain", "lost managed", "lost vertices",
                                                  "device lost", "device restored", "restored plain",
                                                  "restored managed", "restored vertices"}));
    EXPECT_EQ(calls("Reset "), std::vector<std::string>{"Reset 640x480 -> S_OK"});
    const auto log = m_engine->log();
    const auto reset = std::find(log.begin(), log.end(), "Reset 640x480 -> S_OK");
    ASSERT_NE(reset, log.end());
    EXPECT_NE(std::find(reset, log.end(), "Clear flags=0x1 color=0x00000000 z=0 stencil=0 -> S_OK"),
              log.end())
        << "the back buffer starts cleared";

    // The managed texture kept its content; the other came back empty.
    EXPECT_TRUE(managed->keepsContent());
    EXPECT_FALSE(plain->keepsContent());
    const api::PixelData kept = m_device->readImagePixels(managed);
    ASSERT_EQ(kept.pixels.size(), 16u);
    EXPECT_EQ(0, std::memcmp(kept.pixels.data(), pixels, 16));
    const api::PixelData empty = m_device->readImagePixels(plain);
    ASSERT_EQ(empty.pixels.size(), 16u);
    EXPECT_TRUE(std::all_of(empty.pixels.begin(), empty.pixels.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(vertices->isCreated());
    const api::DeviceStatistics stats = m_device->statistics();
    EXPECT_EQ(stats.textureCount, 2u);
    EXPECT_EQ(stats.bufferCount, 1u);
    EXPECT_EQ(stats.textureMemoryBytes, 16u);
    auto* window = static_cast<D3D9::D3D9Framebuffer*>(m_swapChain->framebuffer());
    ASSERT_EQ(window->colors().size(), 1u);
    EXPECT_NE(window->colors().front().first, nullptr);
}

TEST_F(ProtocolTest, FailedResetIsTriedAgainWithoutTellingTheLossTwice) {
    api::ITexture2D* plain = watch(texture(api::ResourceUsage::Default, nullptr), "plain");
    m_deviceListener = std::make_unique<DeviceListener>(m_device, m_events);
    m_engine->queueCallResults("Present", {GpuStatus::deviceLost});
    m_engine->failCall("Reset", GpuStatus::d3d9InvalidCall);
    EXPECT_FALSE(m_swapChain->present(1));
    EXPECT_TRUE(m_log.hasError("Cannot reset device"));
    EXPECT_EQ(m_device->stateCache(), nullptr);
    EXPECT_EQ(m_device->drawStatistics(), nullptr) << "nothing executes between the loss and the reset";

    EXPECT_TRUE(m_swapChain->present(1));
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"lost plain", "device lost", "device restored", "restored plain"}));
    EXPECT_NE(m_device->stateCache(), nullptr);
    EXPECT_NE(static_cast<D3D9::D3D9Texture2D*>(plain)->nativeTexture(), nullptr);
}

TEST_F(ProtocolTest, ResizeResetsInsteadOfPresentingAndAMinimisedWindowKeepsItsSize) {
    m_deviceListener = std::make_unique<DeviceListener>(m_device, m_events);
    resizeWindow(800, 600);
    api::IFramebuffer* framebuffer = m_swapChain->acquireFramebuffer(0);
    m_engine->clearLog();
    EXPECT_TRUE(m_swapChain->present(1));
    EXPECT_TRUE(calls("Present").empty());
    EXPECT_EQ(calls("Reset "), std::vector<std::string>{"Reset 800x600 -> S_OK"});
    EXPECT_EQ(m_events, (std::vector<std::string>{"device lost", "device restored"}));
    EXPECT_EQ(framebuffer->getSize()->width, 800u);
    EXPECT_EQ(framebuffer->getSize()->height, 600u);

    // Lost while minimised: the reset keeps the size it had.
    resizeWindow(0, 0);
    m_engine->queueCallResults("Present", {GpuStatus::deviceLost});
    EXPECT_TRUE(m_swapChain->present(1));
    EXPECT_EQ(framebuffer->getSize()->width, 800u);
    EXPECT_EQ(framebuffer->getSize()->height, 600u);
}

TEST_F(D3D9SwapChainTest, IntervalsAboveOneWaitOutTheFramePeriod) {
    api::SwapChainSettings settings;
    settings.swapInterval = 2;
    ASSERT_NE(initDevice(settings), nullptr);
    EXPECT_TRUE(m_swapChain->present(1));
    EXPECT_TRUE(m_swapChain->present(1));
    ASSERT_EQ(m_waits.size(), 1u);
    EXPECT_GT(m_waits[0].count(), 0);
    EXPECT_LE(m_waits[0].count(), 33'333'000);
    EXPECT_EQ(m_swapChain->presentCount(), 2u);
    EXPECT_EQ(m_swapChain->currentBufferIndex(), 0u);
}

} // namespace
} // namespace F2::renderer::d3d9test

#include "engine/renderer/d3d11/D3D11SwapChain.h"

#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IDeviceStateListener.h"
#include "engine/renderer/api/IResourceStateListener.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11Framebuffer.h"
#include "engine/renderer/d3d11/D3D11StateCache.h"
#include "engine/renderer/d3d11/testing/RecordFixture.h"

#include <gmock/gmock.h>

namespace F2::renderer::d3d11test {
namespace {

using gpu::DriverType;
using gpu::GpuStatus;
using spdlog::level::err;
using spdlog::level::trace;
using ::testing::ElementsAre;

class D3D11SwapChainTest : public RecordFixture {};

TEST_F(D3D11SwapChainTest, MissingLibraryOrEntryPointLeavesInitFailing) {
    m_engine->setLibraryMissing(true);
    auto withoutLibrary = makeSwapChain();
    EXPECT_FALSE(withoutLibrary->init({}));
    EXPECT_TRUE(m_sink->contains(err, "Cannot find and load 'd3d11.dll'"));
    EXPECT_TRUE(m_sink->contains(trace, "Failed to load d3d11.dll"));

    m_engine->setLibraryMissing(false);
    m_engine->setEntryPointMissing(true);
    auto withoutEntryPoint = makeSwapChain();
    EXPECT_FALSE(withoutEntryPoint->init({}));
    EXPECT_TRUE(m_sink->contains(err, "Failed to load D3D11CreateDevice"));
    EXPECT_EQ(m_engine->countStartingWith("createDevice"), 0u);
    EXPECT_EQ(withoutEntryPoint->device(), nullptr);
    EXPECT_EQ(withoutEntryPoint->acquireFramebuffer(0), nullptr);
}

TEST_F(D3D11SwapChainTest, DeviceCreationFallsBackThroughTheDriverTypes) {
    struct Case {
        std::vector<DriverType> failing;
        const char* renderType; // null: init fails
        std::size_t attempts;
    };
    const Case cases[] = {
        {{}, "D3D11 HARD Feature Level 11.0", 1},
        {{DriverType::hardware}, "D3D11 WARP Feature Level 11.0", 2},
        {{DriverType::hardware, DriverType::warp}, "D3D11 REF Feature Level 11.0", 3},
        {{DriverType::hardware, DriverType::warp, DriverType::reference}, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts);
        m_engine = std::make_shared<gpu::RecordEngine>();
        gpu::installGpuEngine(m_engine);
        for (DriverType type : c.failing)
            m_engine->failDeviceCreation(type, GpuStatus::unsupported);
        auto swapChain = makeSwapChain();
        const bool ok = swapChain->init({});
        EXPECT_EQ(ok, c.renderType != nullptr);
        EXPECT_EQ(m_engine->countStartingWith("createDevice"), c.attempts);
        // Every attempt asks for the seven levels from 11_1 down.
        for (const std::string& line : m_engine->linesStartingWith("createDevice"))
            EXPECT_NE(line.find("flags=0 levels=b100,b000,a100,a000,9300,9200,9100"), std::string::npos)
                << line;
        if (c.renderType) {
            EXPECT_STREQ(swapChain->renderType(), c.renderType);
            EXPECT_TRUE(m_sink->contains(trace, std::string("Render type: ") + c.renderType));
        } else {
            EXPECT_TRUE(m_sink->containsPrefix(err, "Cannot initialize Direct3D 11: "));
            EXPECT_EQ(swapChain->device(), nullptr);
        }
    }
}

TEST_F(D3D11SwapChainTest, FeatureLevelDecidesCapabilitiesAndReport) {
    struct Case {
        gpu::FeatureLevel level;
        const char* renderType;
        const char* capabilities;
        bool mrt;
    };
    const Case cases[] = {
        {gpu::FeatureLevel::level_11_0, "D3D11 HARD Feature Level 11.0",
         "DeviceCapabilities: 16 0 8192 0 0 0 0 0 -1 8", true},
        {gpu::FeatureLevel::level_10_0, "D3D11 HARD Feature Level 10.0",
         "DeviceCapabilities: 16 0 8192 0 0 0 0 0 -1 8", true},
        {gpu::FeatureLevel::level_9_3, "D3D11 HARD Feature Level 9.3",
         "DeviceCapabilities: 2 0 2048 0 0 0 0 0 65534 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderType);
        m_engine->setMaxFeatureLevel(c.level);
        D3D11::D3D11Device* device = initDevice();
        ASSERT_NE(device, nullptr);
        EXPECT_STREQ(m_swapChain->renderType(), c.renderType);
        EXPECT_TRUE(m_sink->contains(trace, c.capabilities));
        EXPECT_EQ(device->features().MRT, c.mrt);
        EXPECT_TRUE(device->features().AnisotropicFiltering);
        EXPECT_FALSE(device->features().SubTexImageBroken);
        m_swapChain.reset();
    }
}

TEST_F(D3D11SwapChainTest, MultisamplingNeedsTheRequestAndQualityLevels) {
    struct Case {
        std::uint32_t samples;
        std::uint32_t qualityLevels;
        bool msaa;
    };
    for (const Case c : {Case{4, 1, true}, Case{1, 1, false}, Case{4, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.samples << " samples, " << c.qualityLevels << " levels");
        m_engine->setMultisampleQualityLevels(gpu::Format::R8G8B8A8_UNORM, 4, c.qualityLevels);
        api::SwapChainSettings settings;
        settings.samples = c.samples;
        D3D11::D3D11Device* device = initDevice(settings);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(std::string(m_swapChain->renderType()).ends_with(" MSAA"), c.msaa);
        EXPECT_EQ(device->features().Multisampling, c.msaa);
        EXPECT_EQ(m_swapChain->swapChainDesc().sampleDesc.count, c.msaa ? 4u : 1u);
        EXPECT_EQ(m_swapChain->swapChainDesc().sampleDesc.quality, 0u);
        m_swapChain.reset();
    }
}

TEST_F(D3D11SwapChainTest, SixteenBitColourOnlyWhenRenderable) {
    api::SwapChainSettings settings;
    settings.colorFormat = api::PixelFormat::RGB565;
    m_engine->setFormatSupport(gpu::Format::B5G6R5_UNORM, gpu::FormatSupport::TEXTURE2D);
    ASSERT_NE(initDevice(settings), nullptr);
    EXPECT_EQ(m_swapChain->swapChainDesc().bufferDesc.format, gpu::Format::R8G8B8A8_UNORM);

    m_engine->setFormatSupport(gpu::Format::B5G6R5_UNORM,
                               gpu::FormatSupport::TEXTURE2D | gpu::FormatSupport::RENDER_TARGET);
    ASSERT_NE(initDevice(settings), nullptr);
    EXPECT_EQ(m_swapChain->swapChainDesc().bufferDesc.format, gpu::Format::B5G6R5_UNORM);
}

TEST_F(D3D11SwapChainTest, SwapChainDescriptionAndAdapterName) {
    m_engine->setAdapterDescription(u"Stand-in Adapter");
    api::SwapChainSettings settings;
    settings.bufferCount = 5;
    ASSERT_NE(initDevice(settings), nullptr);
    const gpu::SwapChainDesc& desc = m_swapChain->swapChainDesc();
    EXPECT_EQ(desc.bufferDesc.width, 640u);
    EXPECT_EQ(desc.bufferDesc.height, 480u);
    EXPECT_EQ(desc.bufferDesc.refreshRate.numerator, 60u);
    EXPECT_EQ(desc.bufferCount, 2u);
    EXPECT_EQ(desc.bufferUsage, gpu::kUsageRenderTargetOutput);
    EXPECT_TRUE(desc.windowed);
    EXPECT_EQ(desc.flags, gpu::SwapChainFlag::ALLOW_MODE_SWITCH);
    EXPECT_EQ(desc.outputWindow, window());
    EXPECT_STREQ(m_swapChain->renderName(), "Stand-in Adapter");
    EXPECT_TRUE(m_sink->contains(trace, "Render name: Stand-in Adapter"));
    EXPECT_EQ(m_engine->countStartingWith("makeWindowAssociation"), 1u);
    // A second init does nothing.
    const std::size_t lines = m_engine->log().size();
    EXPECT_TRUE(m_swapChain->init(settings));
    EXPECT_EQ(m_engine->log().size(), lines);
}

TEST_F(D3D11SwapChainTest, CreationStepFailuresAreLogged) {
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {"queryDxgiDevice", "Cannot QueryInterface IDXGIDevice: "},
        {"getAdapter", "Cannot GetAdapter IDXGIAdapter: "},
        {"getParent", "Cannot GetParent IDXGIFactory: "},
        {"createSwapChain", "Cannot Create SwapChain: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_engine->failCall(c.call, GpuStatus::fail);
        EXPECT_EQ(initDevice(), nullptr);
        EXPECT_TRUE(m_sink->containsPrefix(err, c.message));
        // Whatever was made before the failing step goes with the swap chain.
        m_swapChain.reset();
        EXPECT_EQ(m_engine->liveObjects(), 0);
    }
    m_engine->failCall("makeWindowAssociation", GpuStatus::fail);
    EXPECT_NE(initDevice(), nullptr);
    EXPECT_TRUE(m_sink->contains(err, "Cannot disable DXGI_MWA_NO_ALT_ENTER"));
}

TEST_F(D3D11SwapChainTest, DepthBufferSettingGivesDepth24Stencil8) {
    api::SwapChainSettings settings;
    settings.depthBuffer = 1;
    ASSERT_NE(initDevice(settings), nullptr);
    EXPECT_EQ(m_swapChain->depthStencilFormat(), api::PixelFormat::Depth24Stencil8);
    auto* framebuffer = static_cast<D3D11::D3D11Framebuffer*>(m_swapChain->framebuffer());
    EXPECT_EQ(framebuffer->renderTargetViews().size(), 1u);
    EXPECT_NE(framebuffer->depthStencilView(), nullptr);

    ASSERT_NE(initDevice({}), nullptr);
    framebuffer = static_cast<D3D11::D3D11Framebuffer*>(m_swapChain->framebuffer());
    EXPECT_EQ(framebuffer->renderTargetViews().size(), 1u);
    EXPECT_EQ(framebuffer->depthStencilView(), nullptr);
}

TEST_F(D3D11SwapChainTest, SwapIntervalPacesAndChoosesSync) {
    api::SwapChainSettings settings;
    settings.swapInterval = 2;
    ASSERT_NE(initDevice(settings), nullptr);
    EXPECT_EQ(m_swapChain->framePeriodNs(), 33'333'000);
    m_swapChain->present(1);
    EXPECT_THAT(m_engine->linesStartingWith("present"), ElementsAre(::testing::HasSubstr("sync=1")));

    m_engine->clearLog();
    m_swapChain->setFrameDelayCallback([] { return std::int64_t{0}; });
    EXPECT_EQ(m_swapChain->swapInterval(), 0);
    m_swapChain->present(1);
    EXPECT_THAT(m_engine->linesStartingWith("present"), ElementsAre(::testing::HasSubstr("sync=0")));

    m_engine->clearLog();
    m_swapChain->setFrameDelayCallback({});
    EXPECT_TRUE(m_swapChain->setSwapInterval(0));
    m_swapChain->present(1);
    EXPECT_THAT(m_engine->linesStartingWith("present"), ElementsAre(::testing::HasSubstr("sync=0")));
    EXPECT_EQ(m_swapChain->presentCount(), 3u);
    EXPECT_EQ(m_swapChain->currentBufferIndex(), 1u);
}

TEST_F(D3D11SwapChainTest, ResizeAppliesAtTheNextPresentAndClearsTheBackBuffer) {
    ASSERT_NE(initDevice(), nullptr);
    resizeWindow(800, 600);
    api::IFramebuffer* framebuffer = m_swapChain->acquireFramebuffer(0);
    ASSERT_NE(framebuffer, nullptr);
    EXPECT_EQ(framebuffer->getSize()->width, 800u);
    EXPECT_EQ(framebuffer->getSize()->height, 600u);
    EXPECT_EQ(m_engine->countStartingWith("resizeBuffers"), 0u);

    m_engine->clearLog();
    m_swapChain->present(1);
    EXPECT_EQ(m_engine->countStartingWith("present"), 0u);
    const auto resize = m_engine->linesStartingWith("resizeBuffers");
    ASSERT_EQ(resize.size(), 1u);
    EXPECT_NE(resize[0].find("800x600"), std::string::npos) << resize[0];
    EXPECT_NE(resize[0].find("S_OK"), std::string::npos) << resize[0];
    EXPECT_EQ(m_engine->countStartingWith("clearRenderTargetView"), 1u);
    EXPECT_EQ(m_swapChain->d3d11Device()->stateCache()->framebuffer(), framebuffer);

    m_engine->clearLog();
    m_swapChain->present(1);
    EXPECT_EQ(m_engine->countStartingWith("present"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("resizeBuffers"), 0u);
}

// A minimised window has no client area: its framebuffer has nothing to draw into until it comes back,
// and that is nothing to complain about at each resize.
TEST_F(D3D11SwapChainTest, MinimisedWindowHasAnEmptyFramebufferAndNoErrors) {
    api::SwapChainSettings settings;
    settings.depthBuffer = 1;
    ASSERT_NE(initDevice(settings), nullptr);
    auto* framebuffer = static_cast<D3D11::D3D11Framebuffer*>(m_swapChain->framebuffer());
    for (int frame = 0; frame < 2; ++frame) {
        resizeWindow(0, 0);
        ASSERT_EQ(m_swapChain->acquireFramebuffer(0), framebuffer);
        m_swapChain->present(1);
        EXPECT_TRUE(framebuffer->renderTargetViews().empty());
        EXPECT_EQ(framebuffer->depthStencilView(), nullptr);
        m_swapChain->acquireFramebuffer(0);
        m_swapChain->present(1);

        resizeWindow(320, 200);
        m_swapChain->acquireFramebuffer(0);
        m_swapChain->present(1);
        EXPECT_EQ(framebuffer->renderTargetViews().size(), 1u);
        EXPECT_NE(framebuffer->depthStencilView(), nullptr);
    }
    for (const auto& line : m_sink->lines())
        EXPECT_LT(line.level, err) << line.text;
}

class RecordingListener : public api::IDeviceStateListener, public api::IResourceStateListener {
public:
    explicit RecordingListener(std::vector<std::string>& events)
        : m_events(events) {}
    void onDeviceLost(api::IDevice*) override { m_events.push_back("device lost"); }
    void onDeviceRestored(api::IDevice*) override { m_events.push_back("device restored"); }
    void onResourceLost(api::IResource*) override { m_events.push_back("resource lost"); }
    void onResourceRestored(api::IResource*) override { m_events.push_back("resource restored"); }

private:
    std::vector<std::string>& m_events;
};

TEST_F(D3D11SwapChainTest, DeviceResetRunsTheLossAndRestoreCycle) {
    D3D11::D3D11Device* device = initDevice();
    ASSERT_NE(device, nullptr);
    std::vector<std::string> events;
    RecordingListener listener(events);
    device->addDeviceStateListener(&listener);
    api::TextureDescription desc;
    desc.width = 16;
    desc.height = 16;
    desc.kind = api::TextureKind::RenderTarget;
    api::ITexture2D* target = device->createTexture2D(desc);
    target->addListener(&listener);
    EXPECT_EQ(device->statistics().textureCount, 1u);

    m_engine->queuePresentResults({GpuStatus::deviceReset});
    m_engine->clearLog();
    EXPECT_TRUE(m_swapChain->present(1));
    EXPECT_THAT(events, ElementsAre("resource lost", "device lost", "device restored", "resource restored"));
    EXPECT_EQ(m_engine->countStartingWith("resizeBuffers"), 1u);
    EXPECT_EQ(m_engine->countStartingWith("clearRenderTargetView"), 1u);
    // The render target was released and made again.
    EXPECT_EQ(m_engine->countStartingWith("createTexture2D"), 1u);
    EXPECT_EQ(device->statistics().textureCount, 1u);
    EXPECT_NE(device->stateCache(), nullptr);

    m_engine->clearLog();
    events.clear();
    EXPECT_TRUE(m_swapChain->present(1));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(m_engine->countStartingWith("present"), 1u);

    target->removeListener(&listener);
    device->removeDeviceStateListener(&listener);
    device->releaseTexture(target);
}

TEST_F(D3D11SwapChainTest, AdditionalSwapChainBorrowsThePrimaryDevice) {
    ASSERT_NE(initDevice(), nullptr);
    int otherToken = 0;
    windows::D3D11SwapChain other(&otherToken,
                                  [] { return std::pair<std::int32_t, std::int32_t>(320, 200); });
    EXPECT_TRUE(other.initShared(m_swapChain.get()));
    EXPECT_EQ(other.device(), nullptr);
    EXPECT_STREQ(other.renderType(), m_swapChain->renderType());
    EXPECT_EQ(other.swapChainDesc().bufferDesc.width, 320u);
    EXPECT_FALSE(other.initShared(m_swapChain.get()));

    m_engine->queuePresentResults({GpuStatus::deviceReset});
    m_engine->clearLog();
    EXPECT_TRUE(other.present(1));
    EXPECT_EQ(m_engine->countStartingWith("resizeBuffers"), 1u);

    int failingToken = 0;
    windows::D3D11SwapChain failing(&failingToken,
                                    [] { return std::pair<std::int32_t, std::int32_t>(10, 10); });
    m_engine->failCall("createSwapChain", GpuStatus::fail);
    EXPECT_FALSE(failing.initShared(m_swapChain.get()));
    EXPECT_TRUE(m_sink->containsPrefix(err, "Cannot create additional SwapChain: "));
}

TEST_F(D3D11SwapChainTest, QueuePresentReportsAndZeroesTheDrawCounters) {
    D3D11::D3D11Device* device = initDevice();
    ASSERT_NE(device, nullptr);
    api::IDeviceQueue* queue = device->createDeviceQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(device->createDeviceQueue(), nullptr);
    device->stateCache()->statistics().drawCalls = 3;
    const api::FrameStatistics* first = queue->present(m_swapChain.get());
    EXPECT_EQ(first->draw.drawCalls, 3u);
    const api::FrameStatistics* second = queue->present(m_swapChain.get());
    EXPECT_EQ(second->draw.drawCalls, 0u);
    EXPECT_EQ(second->executeTime, 0);
}

TEST_F(D3D11SwapChainTest, DestructionReleasesEveryPlatformObject) {
    {
        D3D11::D3D11Device* device = initDevice();
        ASSERT_NE(device, nullptr);
        api::TextureDescription desc;
        desc.width = 4;
        desc.height = 4;
        desc.kind = api::TextureKind::RenderTarget;
        device->createTexture2D(desc); // left for the device to delete
        m_swapChain.reset();
    }
    EXPECT_EQ(m_engine->liveObjects(), 0);
}

} // namespace
} // namespace F2::renderer::d3d11test

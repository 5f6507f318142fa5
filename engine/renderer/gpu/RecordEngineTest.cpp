#include "engine/renderer/gpu/RecordEngine.h"

#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"

#include <gtest/gtest.h>

using namespace F2::renderer::gpu;

namespace {

constexpr FeatureLevel kAllLevels[] = {
    FeatureLevel::level_11_1, FeatureLevel::level_11_0, FeatureLevel::level_10_1, FeatureLevel::level_10_0,
    FeatureLevel::level_9_3,  FeatureLevel::level_9_2,  FeatureLevel::level_9_1};

class RecordEngineTest : public ::testing::Test {
protected:
    void SetUp() override { installGpuEngine(m_engine); }
    void TearDown() override {
        m_context.reset();
        m_device.reset();
        installGpuEngine(nullptr);
        EXPECT_EQ(0, m_engine->liveObjects());
    }

    CreateDeviceFunction entryPoint() {
        GpuLibrary* library = GpuLibrary::load(kDeviceLibraryName);
        if (!library)
            return nullptr;
        auto fn = reinterpret_cast<CreateDeviceFunction>(library->procAddress(kCreateDeviceEntryPoint));
        GpuLibrary::unload(library);
        return fn;
    }

    GpuStatus create(DriverType type) {
        return entryPoint()(nullptr, type, nullptr, 0, kAllLevels, 7, kSdkVersion, m_device.put(), &m_level,
                            m_context.put());
    }

    std::shared_ptr<RecordEngine> m_engine = std::make_shared<RecordEngine>();
    GpuRef<IGpuDevice> m_device;
    GpuRef<IGpuDeviceContext> m_context;
    FeatureLevel m_level = FeatureLevel::unknown;
};

TEST_F(RecordEngineTest, LibraryAndEntryPointCanBeMissing) {
    EXPECT_NE(nullptr, entryPoint());
    m_engine->setEntryPointMissing(true);
    GpuLibrary* library = GpuLibrary::load(kDeviceLibraryName);
    ASSERT_NE(nullptr, library);
    EXPECT_EQ(nullptr, library->procAddress(kCreateDeviceEntryPoint));
    GpuLibrary::unload(library);
    m_engine->setLibraryMissing(true);
    EXPECT_EQ(nullptr, GpuLibrary::load(kDeviceLibraryName));
    EXPECT_EQ(nullptr, GpuLibrary::load("other.dll"));
    installGpuEngine(nullptr);
    m_engine->setLibraryMissing(false);
    EXPECT_EQ(nullptr, GpuLibrary::load(kDeviceLibraryName));
}

TEST_F(RecordEngineTest, DeviceCreationFailsPerDriverTypeAndPicksTheFirstOfferedLevel) {
    m_engine->failDeviceCreation(DriverType::hardware, GpuStatus::invalidArg);
    m_engine->setMaxFeatureLevel(FeatureLevel::level_10_1);
    EXPECT_EQ(GpuStatus::invalidArg, create(DriverType::hardware));
    EXPECT_FALSE(m_device);
    EXPECT_FALSE(m_context);
    ASSERT_EQ(GpuStatus::ok, create(DriverType::warp));
    ASSERT_TRUE(m_device && m_context);
    EXPECT_EQ(FeatureLevel::level_10_1, m_level);
    EXPECT_EQ(FeatureLevel::level_10_1, m_device->featureLevel());
    const auto lines = m_engine->linesStartingWith("createDevice");
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("createDevice hardware flags=0 levels=b100,b000,a100,a000,9300,9200,9100 -> E_INVALIDARG null "
              "level=0",
              lines[0]);
    EXPECT_EQ(
        "createDevice warp flags=0 levels=b100,b000,a100,a000,9300,9200,9100 -> S_OK device#1 level=a100",
        lines[1]);

    // No level low enough: the call fails like a device without the feature.
    m_engine->setMaxFeatureLevel(FeatureLevel::level_9_1);
    const FeatureLevel high[] = {FeatureLevel::level_11_0};
    EXPECT_TRUE(failed(entryPoint()(nullptr, DriverType::reference, nullptr, 0, high, 1, kSdkVersion, nullptr,
                                    nullptr, nullptr)));
}

TEST_F(RecordEngineTest, FormatSupportAndQualityLevelsAreScripted) {
    ASSERT_EQ(GpuStatus::ok, create(DriverType::hardware));
    std::uint32_t bits = 0, levels = 0;
    EXPECT_EQ(GpuStatus::ok, m_device->checkFormatSupport(Format::B5G6R5_UNORM, &bits));
    EXPECT_TRUE(bits & FormatSupport::RENDER_TARGET);
    m_engine->setFormatSupport(Format::B5G6R5_UNORM, FormatSupport::TEXTURE2D);
    EXPECT_EQ(GpuStatus::ok, m_device->checkFormatSupport(Format::B5G6R5_UNORM, &bits));
    EXPECT_EQ(FormatSupport::TEXTURE2D, bits);
    m_engine->setFormatSupport(Format::BC7_UNORM, 0);
    EXPECT_TRUE(failed(m_device->checkFormatSupport(Format::BC7_UNORM, &bits)));

    EXPECT_EQ(GpuStatus::ok, m_device->checkMultisampleQualityLevels(Format::R8G8B8A8_UNORM, 4, &levels));
    EXPECT_EQ(1u, levels);
    m_engine->setMultisampleQualityLevels(Format::R8G8B8A8_UNORM, 4, 0);
    EXPECT_EQ(GpuStatus::ok, m_device->checkMultisampleQualityLevels(Format::R8G8B8A8_UNORM, 4, &levels));
    EXPECT_EQ(0u, levels);
    // A texture the device cannot multisample is refused.
    Texture2DDesc desc{64, 64, 1, 1, Format::R8G8B8A8_UNORM, {4, 0}, Usage::DEFAULT, BindFlag::RENDER_TARGET};
    GpuRef<IGpuTexture2D> texture;
    EXPECT_EQ(GpuStatus::invalidArg, m_device->createTexture2D(&desc, nullptr, texture.put()));
}

TEST_F(RecordEngineTest, ScriptedFailuresCountDownAndRemovalFailsCreation) {
    ASSERT_EQ(GpuStatus::ok, create(DriverType::hardware));
    BufferDesc desc{64, Usage::DYNAMIC, BindFlag::VERTEX_BUFFER, CpuAccess::WRITE};
    GpuRef<IGpuBuffer> buffer;
    m_engine->failCall("createBuffer", GpuStatus::outOfMemory, 2);
    EXPECT_EQ(GpuStatus::outOfMemory, m_device->createBuffer(&desc, nullptr, buffer.put()));
    EXPECT_EQ(GpuStatus::outOfMemory, m_device->createBuffer(&desc, nullptr, buffer.put()));
    EXPECT_FALSE(buffer);
    EXPECT_EQ(GpuStatus::ok, m_device->createBuffer(&desc, nullptr, buffer.put()));
    EXPECT_TRUE(buffer);

    m_engine->setDeviceRemoved(GpuStatus::deviceHung);
    EXPECT_EQ(GpuStatus::deviceHung, m_device->deviceRemovedReason());
    EXPECT_EQ(GpuStatus::deviceRemoved, m_device->createBuffer(&desc, nullptr, buffer.put()));
    m_engine->setDeviceRemoved(GpuStatus::ok);
    EXPECT_EQ(GpuStatus::ok, m_device->deviceRemovedReason());
}

TEST_F(RecordEngineTest, SwapChainPresentsScriptedResultsAndResizesOnlyWhenTheBackBufferIsFree) {
    ASSERT_EQ(GpuStatus::ok, create(DriverType::hardware));
    GpuRef<IGpuDxgiDevice> dxgi;
    GpuRef<IGpuAdapter> adapter;
    GpuRef<IGpuFactory> factory;
    ASSERT_EQ(GpuStatus::ok, m_device->queryDxgiDevice(dxgi.put()));
    ASSERT_EQ(GpuStatus::ok, dxgi->getAdapter(adapter.put()));
    ASSERT_EQ(GpuStatus::ok, adapter->getParent(factory.put()));
    AdapterDesc adapterDesc;
    m_engine->setAdapterDescription(u"Test GPU");
    ASSERT_EQ(GpuStatus::ok, adapter->getDesc(&adapterDesc));
    EXPECT_EQ(std::u16string(u"Test GPU"), std::u16string(adapterDesc.description));

    int window = 0;
    SwapChainDesc desc;
    desc.bufferDesc = {320, 200, {60, 1}, Format::R8G8B8A8_UNORM};
    desc.bufferUsage = kUsageRenderTargetOutput;
    desc.bufferCount = 2;
    desc.outputWindow = &window;
    GpuRef<IGpuSwapChain> swapChain;
    ASSERT_EQ(GpuStatus::ok, factory->createSwapChain(m_device.get(), &desc, swapChain.put()));

    m_engine->queuePresentResults({GpuStatus::deviceReset});
    EXPECT_EQ(GpuStatus::deviceReset, swapChain->present(1, 0));
    EXPECT_EQ(GpuStatus::ok, swapChain->present(1, 0));
    m_engine->setDeviceRemoved(GpuStatus::deviceRemoved);
    EXPECT_EQ(GpuStatus::deviceRemoved, swapChain->present(0, 0));
    m_engine->setDeviceRemoved(GpuStatus::ok);

    GpuRef<IGpuTexture2D> backBuffer;
    ASSERT_EQ(GpuStatus::ok, swapChain->getBuffer(0, backBuffer.put()));
    m_engine->setWindowSize(&window, 640, 480);
    EXPECT_EQ(GpuStatus::invalidCall, swapChain->resizeBuffers(0, 0, 0, Format::UNKNOWN, 0));
    backBuffer.reset();
    EXPECT_EQ(GpuStatus::ok, swapChain->resizeBuffers(0, 0, 0, Format::UNKNOWN, 0));
    ASSERT_EQ(GpuStatus::ok, swapChain->getBuffer(0, backBuffer.put()));
    Texture2DDesc t;
    backBuffer->getDesc(&t);
    EXPECT_EQ(640u, t.width);
    EXPECT_EQ(480u, t.height);
    EXPECT_EQ(Format::R8G8B8A8_UNORM, t.format);
    swapChain->getDesc(&desc);
    EXPECT_EQ(2u, desc.bufferCount);
}

TEST_F(RecordEngineTest, ViewsHoldTheirResourceAndEveryReleaseIsLogged) {
    ASSERT_EQ(GpuStatus::ok, create(DriverType::hardware));
    const std::uint8_t pixels[16] = {1, 2, 3, 4};
    const SubresourceData data{pixels, 8};
    Texture2DDesc desc{2, 2, 1, 1, Format::R8G8B8A8_UNORM, {}, Usage::DEFAULT, BindFlag::SHADER_RESOURCE};
    IGpuTexture2D* texture = nullptr;
    ASSERT_EQ(GpuStatus::ok, m_device->createTexture2D(&desc, &data, &texture));
    IGpuShaderResourceView* view = nullptr;
    ASSERT_EQ(GpuStatus::ok, m_device->createShaderResourceView(texture, nullptr, &view));
    EXPECT_EQ(1u, texture->release()); // the view still holds it
    EXPECT_EQ(0u, m_engine->countStartingWith("destroy tex#1"));
    IGpuRenderTargetView* rtv = nullptr;
    EXPECT_EQ(GpuStatus::invalidArg, m_device->createRenderTargetView(texture, nullptr, &rtv));
    EXPECT_EQ(nullptr, rtv);
    EXPECT_EQ(0u, view->release());
    const auto log = m_engine->log();
    EXPECT_EQ("destroy tex#1", log.back());
    EXPECT_EQ("destroy srv#1", log[log.size() - 3]);
}

TEST_F(RecordEngineTest, MapFollowsUsageRules) {
    ASSERT_EQ(GpuStatus::ok, create(DriverType::hardware));
    struct Case {
        Usage usage;
        std::uint32_t bind;
        std::uint32_t cpu;
        MapType type;
        GpuStatus expected;
    };
    const Case cases[] = {
        {Usage::DYNAMIC, BindFlag::VERTEX_BUFFER, CpuAccess::WRITE, MapType::WRITE_DISCARD, GpuStatus::ok},
        {Usage::DYNAMIC, BindFlag::VERTEX_BUFFER, CpuAccess::WRITE, MapType::WRITE_NO_OVERWRITE,
         GpuStatus::ok},
        {Usage::DYNAMIC, BindFlag::CONSTANT_BUFFER, CpuAccess::WRITE, MapType::WRITE_NO_OVERWRITE,
         GpuStatus::invalidArg},
        {Usage::DYNAMIC, BindFlag::INDEX_BUFFER, CpuAccess::WRITE, MapType::READ, GpuStatus::invalidArg},
        {Usage::DEFAULT, BindFlag::INDEX_BUFFER, 0, MapType::WRITE_DISCARD, GpuStatus::invalidArg},
        {Usage::STAGING, 0, CpuAccess::READ, MapType::READ, GpuStatus::ok},
    };
    for (const Case& c : cases) {
        BufferDesc desc{64, c.usage, c.bind, c.cpu};
        std::uint8_t initial[64] = {};
        const SubresourceData data{initial};
        GpuRef<IGpuBuffer> buffer;
        ASSERT_EQ(GpuStatus::ok, m_device->createBuffer(&desc, &data, buffer.put()));
        MappedSubresource mapped;
        EXPECT_EQ(c.expected, m_context->map(buffer.get(), 0, c.type, 0, &mapped)) << int(c.type);
        EXPECT_EQ(succeeded(c.expected), mapped.data != nullptr);
        if (mapped.data) {
            // Mapped twice without unmap: refused.
            MappedSubresource again;
            EXPECT_TRUE(failed(m_context->map(buffer.get(), 0, c.type, 0, &again)));
            m_context->unmap(buffer.get(), 0);
        }
    }
}

} // namespace

#include "engine/base/testing/LogCapture.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/LocalStorage.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ISwapChain.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace F2 {
namespace {

using renderer::api::SwapChainSettings;

// A core whose platform hands out no swap chain and remembers what it was asked for.
class SettingsCore : public AppCoreCommon {
public:
    renderer::api::ISwapChain* createSwapChain(const SwapChainSettings& settings) override {
        asked = settings;
        ++calls;
        return nullptr;
    }
    std::optional<SwapChainSettings> asked;
    int calls = 0;
};

std::filesystem::path storageFile(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / "zr-core-renderer-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    std::filesystem::remove(file);
    return file;
}

TEST(AppCoreRendererTest, SwapChainSettingsFollowSwitchesAndStoredSettings) {
    struct Case {
        const char* name;
        bool storage;
        const char* limitFps;      // null: not stored
        const char* multisampling; // null: not stored
        std::int64_t vsyncRate;
        bool multisamplingOff;
        std::int32_t interval;
        std::uint32_t samples;
    };
    const Case cases[] = {
        {"no storage", false, nullptr, nullptr, -1, false, 2, 1},
        {"fresh storage", true, nullptr, nullptr, -1, false, 2, 4},
        {"limit off, multisampling off", true, "off", "off", -1, false, 1, 1},
        {"limit on", true, "on", "on", -1, false, 2, 4},
        {"vsync-rate wins", true, "on", "on", 0, false, 0, 4},
        {"vsync-rate 3", false, nullptr, nullptr, 3, false, 3, 1},
        {"vsync-rate 4", true, "off", "off", 4, false, 4, 1},
        // Out of range: refused, as if not given.
        {"vsync-rate 5", true, "off", "off", 5, false, 1, 1},
        {"vsync-rate 99999", true, "on", "off", 99999, false, 2, 1},
        {"vsync-rate 2^31", true, "off", "off", 2147483648, false, 1, 1},
        {"vsync-rate -2", false, nullptr, nullptr, -2, false, 2, 1},
        {"core forbids multisampling", true, "on", "on", -1, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsCore core;
        if (c.storage) {
            auto storage = std::make_unique<LocalStorage>(storageFile("settings"));
            if (c.limitFps)
                storage->setValue("LimitFPS", c.limitFps);
            if (c.multisampling)
                storage->setValue("Multisampling", c.multisampling);
            core.setLocalStorage(std::move(storage));
        }
        test::LogCapture log;
        core.setRendererSwitches(c.vsyncRate, false);
        EXPECT_EQ(log.hasWarning("Ignoring vsync-rate"), c.vsyncRate < -1 || c.vsyncRate > 4);
        core.setMultisamplingDisabled(c.multisamplingOff);
        core.initRenderer();
        ASSERT_TRUE(core.asked.has_value());
        EXPECT_EQ(core.asked->bufferCount, 2u);
        EXPECT_EQ(core.asked->swapInterval, c.interval);
        EXPECT_EQ(core.asked->colorFormat, renderer::api::PixelFormat::RGBA8);
        EXPECT_EQ(core.asked->depthStencilFormat, renderer::api::PixelFormat::None);
        EXPECT_EQ(core.asked->depthBuffer, 0u);
        EXPECT_EQ(core.asked->samples, c.samples);
        EXPECT_FALSE(core.asked->fullscreen);
    }
}

TEST(AppCoreRendererTest, WithoutASwapChainThereIsNoDeviceAndTheNextAskTriesAgain) {
    SettingsCore core;
    EXPECT_EQ(core.device(), nullptr);
    EXPECT_EQ(core.deviceQueue(), nullptr);
    EXPECT_EQ(core.swapChain(), nullptr);
    EXPECT_EQ(core.calls, 2);
}

TEST(AppCoreRendererTest, TheRendererFrontObjectTakesTheCoresDevice) {
    {
        SettingsCore core;
        MVRenderer* renderer = MVRenderer::instance();
        EXPECT_EQ(core.calls, 1) << "the renderer asked the core for its device";
        EXPECT_EQ(renderer->device(), nullptr);
        EXPECT_NE(renderer->fontManager(), nullptr);
    }
    // The core released the renderer with its device; the next one asks again and finds no core.
    MVRenderer* again = MVRenderer::instance();
    EXPECT_EQ(again->device(), nullptr);
    MVRenderer::releaseInstance();
}

} // namespace
} // namespace F2

#pragma once

#include "engine/base/Logger.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9SwapChain.h"
#include "engine/renderer/gpu/IGpuEngine.h"
#include "engine/renderer/gpu/RecordEngine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace F2::renderer::d3d9test {

// A record engine installed for the test, a window token of a given client size, a log capture at trace
// level, and the waits of the swap chain collected instead of slept.
class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousLevel = getLogger().level();
        setLogLevel(spdlog::level::trace);
        gpu::installGpuEngine(m_engine);
    }
    void TearDown() override {
        m_swapChain.reset();
        EXPECT_EQ(m_engine->liveObjects(), 0) << "every object of the engine below was released";
        gpu::installGpuEngine(nullptr);
        setLogLevel(m_previousLevel);
    }

    gpu::WindowHandle window() { return &m_windowToken; }
    void resizeWindow(std::int32_t width, std::int32_t height) {
        m_width = width;
        m_height = height;
    }
    std::unique_ptr<windows::D3D9SwapChain> makeSwapChain() {
        auto swapChain = std::make_unique<windows::D3D9SwapChain>(
            window(), [this] { return std::pair<std::int32_t, std::int32_t>(m_width, m_height); });
        swapChain->setSleepFunctionForTesting(
            [this](std::chrono::nanoseconds wait) { m_waits.push_back(wait); });
        return swapChain;
    }
    // The device of a swap chain that initialised with the settings; null when it did not.
    D3D9::D3D9Device* initDevice(api::SwapChainSettings settings = {}) {
        m_swapChain = makeSwapChain();
        if (!m_swapChain->init(settings))
            return nullptr;
        return m_swapChain->d3d9Device();
    }
    // Log lines of the Direct3D 9 calls that start with the prefix.
    std::vector<std::string> calls(std::string_view prefix) const {
        return m_engine->linesStartingWith(prefix);
    }

    std::shared_ptr<gpu::RecordEngine> m_engine = std::make_shared<gpu::RecordEngine>();
    test::LogCapture m_log;
    std::unique_ptr<windows::D3D9SwapChain> m_swapChain;
    std::vector<std::chrono::nanoseconds> m_waits;
    spdlog::level::level_enum m_previousLevel = spdlog::level::info;
    int m_windowToken = 0;
    std::int32_t m_width = 640;
    std::int32_t m_height = 480;
};

} // namespace F2::renderer::d3d9test

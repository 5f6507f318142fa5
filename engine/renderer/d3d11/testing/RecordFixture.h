#pragma once

#include "engine/base/Logger.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/IGpuEngine.h"
#include "engine/renderer/gpu/RecordEngine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <string>
#include <vector>

namespace F2::renderer::d3d11test {

// Keeps every log line written while installed, with its level.
class CapturingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };
    std::vector<Line> lines() {
        std::lock_guard lock(mutex_);
        return m_lines;
    }
    bool contains(spdlog::level::level_enum level, const std::string& text) {
        std::lock_guard lock(mutex_);
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [&](const Line& line) { return line.level == level && line.text == text; });
    }
    bool containsPrefix(spdlog::level::level_enum level, const std::string& prefix) {
        std::lock_guard lock(mutex_);
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& line) {
            return line.level == level && line.text.rfind(prefix, 0) == 0;
        });
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        m_lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<Line> m_lines;
};

// A record engine installed for the test, a window token of a given client size and a log capture.
class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousLevel = getLogger().level();
        setLogLevel(spdlog::level::trace);
        addLogSink(m_sink);
        gpu::installGpuEngine(m_engine);
        m_engine->setWindowSize(window(), 640, 480);
    }
    void TearDown() override {
        m_swapChain.reset();
        gpu::installGpuEngine(nullptr);
        removeLogSink(m_sink);
        setLogLevel(m_previousLevel);
    }

    gpu::WindowHandle window() { return &m_windowToken; }
    void resizeWindow(std::int32_t width, std::int32_t height) {
        m_width = width;
        m_height = height;
        m_engine->setWindowSize(window(), static_cast<std::uint32_t>(width),
                                static_cast<std::uint32_t>(height));
    }

    std::unique_ptr<windows::D3D11SwapChain> makeSwapChain() {
        return std::make_unique<windows::D3D11SwapChain>(
            window(), [this] { return std::pair<std::int32_t, std::int32_t>(m_width, m_height); });
    }
    // A swap chain that initialised with the settings, or a failed test.
    D3D11::D3D11Device* initDevice(api::SwapChainSettings settings = {}) {
        m_swapChain = makeSwapChain();
        if (!m_swapChain->init(settings))
            return nullptr;
        return m_swapChain->d3d11Device();
    }

    std::shared_ptr<gpu::RecordEngine> m_engine = std::make_shared<gpu::RecordEngine>();
    std::shared_ptr<CapturingSink> m_sink = std::make_shared<CapturingSink>();
    std::unique_ptr<windows::D3D11SwapChain> m_swapChain;
    spdlog::level::level_enum m_previousLevel = spdlog::level::info;
    int m_windowToken = 0;
    std::int32_t m_width = 640;
    std::int32_t m_height = 480;
};

} // namespace F2::renderer::d3d11test

#pragma once

#include "engine/io/testing/PackContext.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/d3d9/D3D9SwapChain.h"
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/shared/DeviceBase.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace F2::renderer::canvastest {

using Rgba = std::array<int, 4>;

// The two device back-ends, each over the GL engine.
enum class Backend { D3D11, D3D9 };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::D3D11 ? "D3D11" : "D3D9";
}

// Pixel tests run on both back-ends: INSTANTIATE_TEST_SUITE_P(Backends, Suite, kBackends, backendName).
inline const auto kBackends = ::testing::Values(Backend::D3D11, Backend::D3D9);

// A canvas on a back-end's device over the GL engine, off-screen, with the shipped canvas effect: what the
// canvas draws is read back from the window's framebuffer.
class GlCanvasFixture {
public:
    // False when this machine has no OpenGL 3.3 context. A Direct3D 9 device reports `caps9` when given.
    bool start(Backend backend, std::uint32_t width, std::uint32_t height, float scale = 1.0f,
               std::optional<gpu::DeviceCaps9> caps9 = {}) {
        m_engine = gpu::GlEngine::createHeadless();
        if (!m_engine)
            return false;
        if (caps9)
            m_engine->setDeviceCaps9(*caps9);
        gpu::installGpuEngine(m_engine);
        m_width = width;
        m_height = height;
        auto size = [this] {
            return std::pair<std::int32_t, std::int32_t>(static_cast<std::int32_t>(m_width),
                                                         static_cast<std::int32_t>(m_height));
        };
        if (backend == Backend::D3D9)
            m_swapChain = std::make_unique<windows::D3D9SwapChain>(nullptr, size);
        else
            m_swapChain = std::make_unique<windows::D3D11SwapChain>(nullptr, size);
        if (!m_swapChain->init({}))
            return false;
        device = m_swapChain->device();
        m_queue = device->createDeviceQueue();
        m_builder = device->createCommandBufferBuilder();
        const std::uint32_t white = 0xFFFFFFFFu;
        whiteTexture = makeTexture(1, 1, &white);
        canvas = std::make_unique<Canvas>(device, whiteTexture, static_cast<std::uint32_t>(width / scale),
                                          static_cast<std::uint32_t>(height / scale), scale);
        canvas->beginFrame();
        return true;
    }
    void stop() {
        canvas.reset();
        if (device) {
            for (api::ITexture2D* texture : m_textures)
                device->releaseTexture(texture);
            device->destroyCommandBufferBuilder(m_builder);
        }
        m_textures.clear();
        device = nullptr;
        m_swapChain.reset();
        if (m_engine)
            gpu::installGpuEngine(nullptr);
        m_engine.reset();
    }

    api::ITexture2D* makeTexture(std::uint32_t w, std::uint32_t h, const void* texels,
                                 api::PixelFormat format = api::PixelFormat::RGBA8,
                                 api::ResourceUsage usage = api::ResourceUsage::Default) {
        api::TextureDescription desc;
        desc.width = w;
        desc.height = h;
        desc.format = format;
        desc.usage = usage;
        if (usage == api::ResourceUsage::Dynamic)
            desc.cpuAccess = api::CpuAccess::Write;
        desc.initialData = texels;
        m_textures.push_back(device->createTexture2D(desc));
        return m_textures.back();
    }

    // Clears the window to `background`, renders the frame and reads the window back; the next frame begins.
    api::PixelData render(std::uint32_t background, std::uint32_t* batches = nullptr) {
        api::IFramebuffer* target = m_swapChain->acquireFramebuffer(0);
        // The clear is a buffer of its own: a pending clear is replaced by the next target's.
        m_builder->begin(false);
        m_builder->setFramebuffer(target).setViewport(target).clearColor(background);
        api::ICommandBuffer* clear = m_builder->end(true);
        m_builder->begin(false);
        const std::uint32_t count = canvas->render(m_builder, target);
        if (batches)
            *batches = count;
        api::ICommandBuffer* frame = m_builder->end(true);
        for (api::ICommandBuffer* buffer : {clear, frame})
            if (buffer)
                m_queue->execute(&buffer, &buffer + 1);
        canvas->beginFrame();
        return device->readFramebufferPixels(m_swapChain->framebuffer());
    }

    // The window takes a new client size, which the swap chain takes up at the next present (a Direct3D 9
    // device through its reset); the canvas follows.
    void resizeWindow(std::uint32_t width, std::uint32_t height) {
        m_width = width;
        m_height = height;
        m_swapChain->acquireFramebuffer(0);
        m_queue->present(m_swapChain.get());
        canvas->resize(width, height);
        canvas->beginFrame();
    }

    // The loss and restoration every back-end device goes through (a lost Direct3D 9 device, a reset
    // Direct3D 11 one), told to the device's listeners and resources.
    void loseDevice() { static_cast<shared::DeviceBase*>(device)->notifyDeviceLost(); }
    void restoreDevice() { static_cast<shared::DeviceBase*>(device)->notifyDeviceRestored(); }

    static Rgba pixel(const api::PixelData& data, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * data.width + static_cast<std::size_t>(x)) * 4;
        return {data.pixels[at], data.pixels[at + 1], data.pixels[at + 2], data.pixels[at + 3]};
    }
    static Rgba rgba(std::uint32_t color) {
        return {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF), int(color >> 24)};
    }

    // The window's framebuffer, which render() draws into and reads back.
    api::IFramebuffer* framebuffer() const { return m_swapChain ? m_swapChain->framebuffer() : nullptr; }

    api::IDevice* device = nullptr;
    api::ITexture2D* whiteTexture = nullptr;
    std::unique_ptr<Canvas> canvas;

private:
    test::PackContext m_pack;
    std::shared_ptr<gpu::GlEngine> m_engine;
    std::unique_ptr<api::ISwapChain> m_swapChain;
    api::IDeviceQueue* m_queue = nullptr;
    api::ICommandBufferBuilder* m_builder = nullptr;
    std::vector<api::ITexture2D*> m_textures;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

} // namespace F2::renderer::canvastest

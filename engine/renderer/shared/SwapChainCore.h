#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/api/ISwapChain.h"

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace F2::renderer::shared {

// What the swap chains of both back-ends share: the window and its stored client size, the window
// framebuffer that follows it, the settings and names, the present count and frame period, and the fresh
// start of the state cache after a reset or a resize. Backend names the device and framebuffer classes; its
// swap chain derives from this core, makes both in init and deletes them in its destructor.
template <class Backend> class SwapChainCore : public api::ISwapChain {
public:
    // The window's client size in pixels, read whenever the swap chain needs it.
    using ClientSizeFunction = std::function<std::pair<std::int32_t, std::int32_t>()>;
    using Device = typename Backend::Device;
    using Framebuffer = typename Backend::Framebuffer;

    SwapChainCore(const SwapChainCore&) = delete;
    SwapChainCore& operator=(const SwapChainCore&) = delete;

    // A changed client size is applied at the next present; the window framebuffer takes it at once.
    api::IFramebuffer* acquireFramebuffer(std::int32_t unused) override;
    api::IFramebuffer* framebuffer() override;
    std::uint32_t currentBufferIndex() const override { return m_presentCount % 2; }
    std::int32_t width() const override { return clientSize().first; }
    std::int32_t height() const override { return clientSize().second; }
    bool isFullscreen() const override { return m_settings.fullscreen; }
    api::PixelFormat colorFormat() const override { return m_settings.colorFormat; }
    api::PixelFormat depthStencilFormat() const override { return m_settings.depthStencilFormat; }
    std::uint32_t depthBuffer() const override { return m_settings.depthBuffer; }
    bool isAvailable() const override { return true; }
    void setFrameDelayCallback(FrameDelayCallback callback) override { m_frameDelay = std::move(callback); }
    api::IDevice* device() override;
    const char* renderType() const override { return m_renderType.c_str(); }
    const char* renderName() const override { return m_renderName.c_str(); }

    std::int64_t framePeriodNs() const { return m_framePeriodNs; }
    std::uint32_t presentCount() const { return m_presentCount; }

protected:
    // Without a size function the window handle must be an SDL window.
    SwapChainCore(void* window, ClientSizeFunction clientSize)
        : m_window(window)
        , m_clientSize(std::move(clientSize)) {}
    ~SwapChainCore() override = default;

    static std::int64_t steadyNowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::pair<std::int32_t, std::int32_t> clientSize() const {
        if (m_clientSize)
            return m_clientSize();
        int w = 0;
        int h = 0;
        if (m_window)
            SDL_GetWindowSizeInPixels(static_cast<SDL_Window*>(m_window), &w, &h);
        return {w, h};
    }
    // Reads the client size into the stored one.
    void storeClientSize() {
        const auto [w, h] = clientSize();
        m_width = w;
        m_height = h;
    }
    // The frame period of the stored swap interval at this refresh rate.
    void computeFramePeriod(std::int64_t refreshRate) {
        m_framePeriodNs =
            (static_cast<std::int64_t>(m_settings.swapInterval) * 1'000'000 / refreshRate) * 1'000;
    }
    // The state cache starts again from the window framebuffer, its colour cleared to transparent black.
    void rebindWindowFramebuffer();

    Device* m_device = nullptr;
    Framebuffer* m_framebuffer = nullptr;
    void* m_window;
    ClientSizeFunction m_clientSize;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    api::SwapChainSettings m_settings{2, 0, api::PixelFormat::RGBA8, api::PixelFormat::None, 0, 1, false};
    std::string m_renderType;
    std::string m_renderName;
    FrameDelayCallback m_frameDelay;
    std::int64_t m_lastPresentNs = 0;
    std::int64_t m_framePeriodNs = 0;
    std::uint32_t m_presentCount = 0;
    bool m_resize = false;
};

// The members below use Backend's classes whole: they are instantiated once, in the back-end's swap chain
// source.

template <class Backend> api::IFramebuffer* SwapChainCore<Backend>::acquireFramebuffer(std::int32_t) {
    if (!m_framebuffer)
        return nullptr;
    const auto [w, h] = clientSize();
    if (w != m_width || h != m_height)
        m_resize = true;
    m_width = w;
    m_height = h;
    m_framebuffer->setSize(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    return m_framebuffer;
}

template <class Backend> api::IFramebuffer* SwapChainCore<Backend>::framebuffer() {
    return m_framebuffer;
}

template <class Backend> api::IDevice* SwapChainCore<Backend>::device() {
    return m_device;
}

template <class Backend> void SwapChainCore<Backend>::rebindWindowFramebuffer() {
    auto* cache = m_device->stateCache();
    cache->setFramebuffer(nullptr);
    cache->setFramebuffer(m_framebuffer);
    cache->clear(0, 0.0f, 0, true, false);
}

} // namespace F2::renderer::shared

#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/gpu/Gpu9Types.h"
#include "engine/renderer/gpu/GpuLibrary.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace F2::renderer::gpu {
class IGpu9;
class IGpu9Device;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D9 {
class D3D9Device;
class D3D9Framebuffer;
} // namespace F2::renderer::D3D9

namespace F2::renderer::windows {

// The swap chain of a window on the Direct3D 9 road: it makes the device, trying device types and vertex
// processing modes in turn, presents, paces frames and drives the lost-device and reset cycle. A resize
// goes through the same reset.
class D3D9SwapChain : public api::ISwapChain {
public:
    // The window's client size in pixels, read whenever the swap chain needs it.
    using ClientSizeFunction = std::function<std::pair<std::int32_t, std::int32_t>()>;
    using SleepFunction = std::function<void(std::chrono::nanoseconds)>;

    // Never fails; without the library or its entry point init answers false. Without a size function the
    // window handle must be an SDL window.
    explicit D3D9SwapChain(gpu::WindowHandle window, ClientSizeFunction clientSize = {});
    ~D3D9SwapChain() override;
    D3D9SwapChain(const D3D9SwapChain&) = delete;
    D3D9SwapChain& operator=(const D3D9SwapChain&) = delete;

    api::IFramebuffer* acquireFramebuffer(std::int32_t unused) override;
    api::IFramebuffer* framebuffer() override;
    std::uint32_t bufferCount() const override { return m_parameters.backBufferCount; }
    std::uint32_t currentBufferIndex() const override { return m_presentCount % 2; }
    std::int32_t width() const override;
    std::int32_t height() const override;
    bool isFullscreen() const override { return m_settings.fullscreen; }
    api::PixelFormat colorFormat() const override { return m_settings.colorFormat; }
    api::PixelFormat depthStencilFormat() const override { return m_settings.depthStencilFormat; }
    std::uint32_t depthBuffer() const override { return m_settings.depthBuffer; }
    bool isAvailable() const override { return true; }
    // Stored only: frames are paced by the swap interval here.
    void setFrameDelayCallback(FrameDelayCallback callback) override { m_frameDelay = std::move(callback); }
    // The presentation interval is fixed when the device is made: nothing changes while it or n is 0 or less.
    bool setSwapInterval(std::int32_t interval) override;
    std::int32_t swapInterval() const override { return m_settings.swapInterval; }
    bool init(const api::SwapChainSettings& settings) override;
    // There are no additional swap chains on Direct3D 9.
    bool initShared(api::ISwapChain*) override { return false; }
    api::IDevice* device() override;
    // False while the device is lost or could not be reset; the next present tries again.
    bool present(std::int32_t unused) override;
    const char* renderType() const override { return m_renderType.c_str(); }
    const char* renderName() const override { return m_renderName.c_str(); }

    D3D9::D3D9Device* d3d9Device() const { return m_device; }
    const gpu::PresentParameters9& presentParameters() const { return m_parameters; }
    std::int64_t framePeriodNs() const { return m_framePeriodNs; }
    std::uint32_t presentCount() const { return m_presentCount; }
    // Waits of the lost-device cycle and of the pacing go here instead of sleeping.
    void setSleepFunctionForTesting(SleepFunction sleep) { m_sleep = std::move(sleep); }

private:
    std::pair<std::int32_t, std::int32_t> clientSize() const;
    void computeFramePeriod();
    void pace();
    void sleepFor(std::chrono::nanoseconds duration);
    bool reset();

    gpu::GpuLibrary* m_library = nullptr;
    gpu::Create9Function m_create = nullptr;
    D3D9::D3D9Device* m_device = nullptr;
    D3D9::D3D9Framebuffer* m_framebuffer = nullptr;
    gpu::WindowHandle m_window = nullptr;
    ClientSizeFunction m_clientSize;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    gpu::IGpu9* m_direct3D = nullptr;
    gpu::IGpu9Device* m_gpuDevice = nullptr;
    gpu::PresentParameters9 m_parameters;
    std::uint32_t m_presentCount = 0;
    api::SwapChainSettings m_settings{2, 0, api::PixelFormat::RGBA8, api::PixelFormat::None, 0, 1, false};
    std::string m_renderType;
    std::string m_renderName;
    FrameDelayCallback m_frameDelay;
    std::int64_t m_lastPresentNs = 0;
    std::int64_t m_framePeriodNs = 0;
    bool m_resize = false;
    bool m_lostNotified = false;
    SleepFunction m_sleep;
};

} // namespace F2::renderer::windows

#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/GpuTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace F2::renderer::gpu {
class IGpuAdapter;
class IGpuDevice;
class IGpuDeviceContext;
class IGpuDxgiDevice;
class IGpuFactory;
class IGpuSwapChain;
} // namespace F2::renderer::gpu

namespace F2::renderer::D3D11 {
class D3D11Device;
class D3D11Framebuffer;
} // namespace F2::renderer::D3D11

namespace F2::renderer::windows {

// The swap chain of a window on the Direct3D 11 road: it makes the device, presents, paces frames and
// rebuilds its buffers after a resize or a device reset.
class D3D11SwapChain : public api::ISwapChain {
public:
    // The window's client size in pixels, read whenever the swap chain needs it.
    using ClientSizeFunction = std::function<std::pair<std::int32_t, std::int32_t>()>;

    // Never fails; without the library or its entry point init answers false. Without a size function
    // the window handle must be an SDL window.
    explicit D3D11SwapChain(gpu::WindowHandle window, ClientSizeFunction clientSize = {});
    ~D3D11SwapChain() override;
    D3D11SwapChain(const D3D11SwapChain&) = delete;
    D3D11SwapChain& operator=(const D3D11SwapChain&) = delete;

    api::IFramebuffer* acquireFramebuffer(std::int32_t unused) override;
    api::IFramebuffer* framebuffer() override;
    std::uint32_t bufferCount() const override;
    std::uint32_t currentBufferIndex() const override { return m_presentCount % 2; }
    std::int32_t width() const override;
    std::int32_t height() const override;
    bool isFullscreen() const override { return m_settings.fullscreen; }
    api::PixelFormat colorFormat() const override { return m_settings.colorFormat; }
    api::PixelFormat depthStencilFormat() const override { return m_settings.depthStencilFormat; }
    std::uint32_t depthBuffer() const override { return m_settings.depthBuffer; }
    bool isAvailable() const override { return true; }
    void setFrameDelayCallback(FrameDelayCallback callback) override;
    bool setSwapInterval(std::int32_t interval) override;
    std::int32_t swapInterval() const override;
    bool init(const api::SwapChainSettings& settings) override;
    bool initShared(api::ISwapChain* primary) override;
    api::IDevice* device() override;
    bool present(std::int32_t unused) override;
    const char* renderType() const override { return m_renderType.c_str(); }
    const char* renderName() const override { return m_renderName.c_str(); }

    D3D11::D3D11Device* d3d11Device() const { return m_device; }
    const gpu::SwapChainDesc& swapChainDesc() const { return m_desc; }
    std::int64_t framePeriodNs() const { return m_framePeriodNs; }
    std::uint32_t presentCount() const { return m_presentCount; }

private:
    std::pair<std::int32_t, std::int32_t> clientSize() const;
    void computeFramePeriod();
    void pace();
    void rebuildBuffers();
    void presentShared();

    gpu::GpuLibrary* m_library = nullptr;
    gpu::CreateDeviceFunction m_createDevice = nullptr;
    gpu::IGpuDevice* m_gpuDevice = nullptr;
    gpu::IGpuDeviceContext* m_context = nullptr;
    gpu::IGpuSwapChain* m_swapChain = nullptr;
    gpu::IGpuDxgiDevice* m_dxgiDevice = nullptr;
    gpu::IGpuAdapter* m_adapter = nullptr;
    gpu::IGpuFactory* m_factory = nullptr;
    D3D11::D3D11Device* m_device = nullptr;
    D3D11::D3D11Framebuffer* m_framebuffer = nullptr;
    // The device of an additional swap chain belongs to its primary.
    D3D11::D3D11Device* m_sharedDevice = nullptr;
    gpu::WindowHandle m_window = nullptr;
    ClientSizeFunction m_clientSize;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    gpu::SwapChainDesc m_desc;
    FrameDelayCallback m_frameDelay;
    std::int64_t m_lastPresentNs = 0;
    std::int64_t m_framePeriodNs = 0;
    std::uint32_t m_presentCount = 0;
    api::SwapChainSettings m_settings{2, 0, api::PixelFormat::RGBA8, api::PixelFormat::None, 0, 1, false};
    std::string m_renderType;
    std::string m_renderName;
    bool m_resize = false;
};

} // namespace F2::renderer::windows

#pragma once

#include "engine/renderer/d3d11/D3D11Backend.h"
#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/gpu/GpuTypes.h"
#include "engine/renderer/shared/SwapChainCore.h"

#include <cstdint>

namespace F2::renderer::gpu {
class IGpuAdapter;
class IGpuDevice;
class IGpuDeviceContext;
class IGpuDxgiDevice;
class IGpuFactory;
class IGpuSwapChain;
} // namespace F2::renderer::gpu

namespace F2::renderer::windows {

// The swap chain of a window on the Direct3D 11 road: it makes the device, presents, paces frames and
// rebuilds its buffers after a resize or a device reset.
class D3D11SwapChain : public shared::SwapChainCore<D3D11::D3D11Backend> {
public:
    // Never fails; without the library or its entry point init answers false. Without a size function
    // the window handle must be an SDL window.
    explicit D3D11SwapChain(gpu::WindowHandle window, ClientSizeFunction clientSize = {});
    ~D3D11SwapChain() override;

    std::uint32_t bufferCount() const override;
    bool setSwapInterval(std::int32_t interval) override;
    std::int32_t swapInterval() const override;
    bool init(const api::SwapChainSettings& settings) override;
    bool initShared(api::ISwapChain* primary) override;
    bool present(std::int32_t unused) override;

    D3D11::D3D11Device* d3d11Device() const { return m_device; }
    const gpu::SwapChainDesc& swapChainDesc() const { return m_desc; }

private:
    void updateFramePeriod();
    void pace();
    // Applies the client size noted by acquireFramebuffer.
    void resizeBuffers();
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
    // The device of an additional swap chain belongs to its primary.
    D3D11::D3D11Device* m_sharedDevice = nullptr;
    gpu::SwapChainDesc m_desc;
};

} // namespace F2::renderer::windows

extern template class F2::renderer::shared::SwapChainCore<F2::renderer::D3D11::D3D11Backend>;

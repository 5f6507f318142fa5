#pragma once

#include "engine/renderer/d3d9/D3D9Backend.h"
#include "engine/renderer/gpu/Gpu9Types.h"
#include "engine/renderer/gpu/GpuLibrary.h"
#include "engine/renderer/shared/SwapChainCore.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace F2::renderer::gpu {
class IGpu9;
class IGpu9Device;
} // namespace F2::renderer::gpu

namespace F2::renderer::windows {

// The swap chain of a window on the Direct3D 9 road: it makes the device, trying device types and vertex
// processing modes in turn, presents, paces frames and drives the lost-device and reset cycle. A resize
// goes through the same reset.
class D3D9SwapChain : public shared::SwapChainCore<D3D9::D3D9Backend> {
public:
    using SleepFunction = std::function<void(std::chrono::nanoseconds)>;

    // Never fails; without the library or its entry point init answers false. Without a size function the
    // window handle must be an SDL window.
    explicit D3D9SwapChain(gpu::WindowHandle window, ClientSizeFunction clientSize = {});
    ~D3D9SwapChain() override;

    std::uint32_t bufferCount() const override { return m_parameters.backBufferCount; }
    // Frames are paced by the swap interval here; a frame-delay callback is stored only.
    // The presentation interval is fixed when the device is made: nothing changes while it or n is 0 or less.
    bool setSwapInterval(std::int32_t interval) override;
    std::int32_t swapInterval() const override { return m_settings.swapInterval; }
    bool init(const api::SwapChainSettings& settings) override;
    // There are no additional swap chains on Direct3D 9.
    bool initShared(api::ISwapChain*) override { return false; }
    // False while the device is lost or could not be reset; the next present tries again.
    bool present(std::int32_t unused) override;

    D3D9::D3D9Device* d3d9Device() const { return m_device; }
    const gpu::PresentParameters9& presentParameters() const { return m_parameters; }
    // Waits of the lost-device cycle and of the pacing go here instead of sleeping.
    void setSleepFunctionForTesting(SleepFunction sleep) { m_sleep = std::move(sleep); }

private:
    void pace();
    void sleepFor(std::chrono::nanoseconds duration);
    bool reset();

    gpu::GpuLibrary* m_library = nullptr;
    gpu::Create9Function m_create = nullptr;
    gpu::IGpu9* m_direct3D = nullptr;
    gpu::IGpu9Device* m_gpuDevice = nullptr;
    gpu::PresentParameters9 m_parameters;
    bool m_lostNotified = false;
    SleepFunction m_sleep;
};

} // namespace F2::renderer::windows

extern template class F2::renderer::shared::SwapChainCore<F2::renderer::D3D9::D3D9Backend>;

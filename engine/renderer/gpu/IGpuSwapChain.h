#pragma once

#include "engine/renderer/gpu/GpuStatus.h"
#include "engine/renderer/gpu/IGpuResources.h"

namespace F2::renderer::gpu {

class IGpuDevice;

// Back buffers of one window. Buffer 0 is drawn top-down like any target;
// present shows it.
class IGpuSwapChain : public IGpuUnknown {
public:
    // Adds a reference to the texture handed out.
    virtual GpuStatus getBuffer(std::uint32_t index, IGpuTexture2D** out) = 0;
    // ok, or deviceReset / deviceRemoved after a loss.
    virtual GpuStatus present(std::uint32_t syncInterval, std::uint32_t flags) = 0;
    // 0 for count, size or UNKNOWN format keeps the current value (size: the window's).
    virtual GpuStatus resizeBuffers(std::uint32_t count, std::uint32_t width, std::uint32_t height,
                                    Format format, std::uint32_t flags) = 0;
    virtual GpuStatus getDesc(SwapChainDesc* desc) const = 0;
};

class IGpuFactory : public IGpuUnknown {
public:
    virtual GpuStatus createSwapChain(IGpuDevice* device, const SwapChainDesc* desc, IGpuSwapChain** out) = 0;
    virtual GpuStatus makeWindowAssociation(WindowHandle window, std::uint32_t flags) = 0;
};

class IGpuAdapter : public IGpuUnknown {
public:
    virtual GpuStatus getDesc(AdapterDesc* desc) const = 0;
    // The factory that made the adapter (adds a reference).
    virtual GpuStatus getParent(IGpuFactory** out) = 0;
};

class IGpuDxgiDevice : public IGpuUnknown {
public:
    virtual GpuStatus getAdapter(IGpuAdapter** out) = 0;
};

} // namespace F2::renderer::gpu

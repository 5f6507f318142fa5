#pragma once

#include "engine/renderer/api/DeviceRecords.h"

#include <cstdint>
#include <functional>

namespace F2::renderer::api {

class IDevice;
class IFramebuffer;

class ISwapChain {
public:
    // Returns a delay in microseconds to wait before the next frame is shown.
    using FrameDelayCallback = std::function<std::int64_t()>;

    virtual ~ISwapChain() = default;
    virtual IFramebuffer* acquireFramebuffer(std::int32_t unused) = 0;
    virtual IFramebuffer* framebuffer() = 0;
    virtual std::uint32_t bufferCount() const = 0;
    virtual std::uint32_t currentBufferIndex() const = 0;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    virtual bool isFullscreen() const = 0;
    virtual PixelFormat colorFormat() const = 0;
    virtual PixelFormat depthStencilFormat() const = 0;
    virtual std::uint32_t depthBuffer() const = 0;
    virtual bool isAvailable() const = 0;
    virtual void setFrameDelayCallback(FrameDelayCallback callback) = 0;
    virtual bool setSwapInterval(std::int32_t interval) = 0;
    virtual std::int32_t swapInterval() const = 0;
    virtual bool init(const SwapChainSettings& settings) = 0;
    virtual bool initShared(ISwapChain* primary) = 0;
    virtual IDevice* device() = 0;
    virtual bool present(std::int32_t unused) = 0;
    virtual const char* renderType() const = 0;
    virtual const char* renderName() const = 0;
};

} // namespace F2::renderer::api

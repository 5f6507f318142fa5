#pragma once

#include "engine/renderer/api/DeviceRecords.h"

namespace F2::renderer::api {

class ICommandBuffer;
class ISwapChain;

class IDeviceQueue {
public:
    virtual ~IDeviceQueue() = default;
    // Runs the buffers in order; refuses (false) the first one that is secondary or holds no records.
    virtual bool execute(ICommandBuffer* const* first, ICommandBuffer* const* last) = 0;
    // Presents the swap chain and returns this frame's statistics (overwritten by the next present).
    virtual const FrameStatistics* present(ISwapChain* swapChain) = 0;
};

} // namespace F2::renderer::api

#pragma once

#include "engine/renderer/api/IDeviceQueue.h"

#include <cstdint>

namespace F2::renderer::shared {

class DeviceBase;

// The device's single submission queue: runs primary buffers with records and presents the swap chain,
// keeping the frame's statistics.
class DeviceQueue : public api::IDeviceQueue {
public:
    explicit DeviceQueue(DeviceBase* device)
        : m_device(device) {}

    bool execute(api::ICommandBuffer* const* first, api::ICommandBuffer* const* last) override;
    const api::FrameStatistics* present(api::ISwapChain* swapChain) override;

private:
    DeviceBase* m_device;
    api::FrameStatistics m_statistics;
    std::int64_t m_executeTime = 0;
};

} // namespace F2::renderer::shared

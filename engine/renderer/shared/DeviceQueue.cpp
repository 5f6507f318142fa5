#include "engine/renderer/shared/DeviceQueue.h"

#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/shared/CommandBuffer.h"
#include "engine/renderer/shared/DeviceBase.h"

#include <chrono>

namespace F2::renderer::shared {

namespace {
std::int64_t nanosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
        .count();
}
} // namespace

bool DeviceQueue::execute(api::ICommandBuffer* const* first, api::ICommandBuffer* const* last) {
    const auto start = std::chrono::steady_clock::now();
    CommandExecutor* executor = m_device->commandExecutor();
    for (auto it = first; it != last; ++it) {
        api::ICommandBuffer* buffer = *it;
        if (!buffer || buffer->isSecondary() || !buffer->hasCommands())
            return false;
        auto* commands = static_cast<CommandBuffer*>(buffer);
        if (executor)
            commands->execute(*executor);
        else if (commands->resetAfterExecution())
            commands->reset();
    }
    m_executeTime += nanosecondsSince(start);
    return true;
}

const api::FrameStatistics* DeviceQueue::present(api::ISwapChain* swapChain) {
    if (api::DrawStatistics* draw = m_device->drawStatistics()) {
        m_statistics.draw = *draw;
        *draw = api::DrawStatistics{};
    } else {
        m_statistics.draw = api::DrawStatistics{};
    }
    const auto start = std::chrono::steady_clock::now();
    if (swapChain)
        swapChain->present(1);
    const std::int64_t presentTime = nanosecondsSince(start);
    m_statistics.executeTime = m_executeTime;
    m_executeTime = 0;
    m_statistics.presentTime = presentTime;
    return &m_statistics;
}

} // namespace F2::renderer::shared

#include "services/commands/PerformanceStatistics.h"

#include "engine/core/AppCoreCommon.h"
#include "engine/core/AppInfo.h"
#include "engine/net/websocket/WebSocket.h"
#include "engine/platform/SystemInfo.h"
#include "engine/renderer/api/ISwapChain.h"
#include "services/commands/CommandEndpoints.h"
#include "services/model/IApplicationStatisticsService.h"
#include "services/registry/ServiceRegistry.h"

#include <fmt/format.h>
#include <mutex>

namespace F2 {

namespace {

// The process's share of the machine's processor time since the previous reading, in percent.
float cpuShareSinceLastReading() {
    static std::mutex mutex;
    static platform::CpuTimes previous;
    const std::optional<platform::CpuTimes> now = platform::SystemInfo::cpuTimes();
    if (!now)
        return 0;
    std::lock_guard lock(mutex);
    const std::uint64_t machine = now->machine - previous.machine;
    const std::uint64_t process = now->process - previous.process;
    previous = *now;
    return machine == 0 ? 0.0f : static_cast<float>(process) * 100.0f / static_cast<float>(machine);
}

} // namespace

std::atomic<std::int32_t>& candleCounter() {
    static std::atomic<std::int32_t> counter{0};
    return counter;
}

PerformanceFigures takePerformanceFigures() {
    PerformanceFigures figures;
    figures.userAgent = buildUserAgent();
    figures.deviceKind = platform::SystemInfo::deviceKind();
    figures.osName = platform::SystemInfo::osVersionName();
    if (AppCoreCommon* core = AppCoreCommon::instance()) {
        if (renderer::api::ISwapChain* swapChain = core->swapChain(); swapChain && swapChain->isAvailable())
            figures.renderingBackend = swapChain->renderType();
        // The frame loop's own figures stand for the renderer's.
        figures.fps = core->frameDuration() > 0 ? 1'000'000'000 / core->frameDuration() : 0;
        figures.uptime = AppCoreCommon::elapsedMs() / 1000;
    }
    figures.memoryUsage = static_cast<std::uint32_t>(platform::SystemInfo::processMemoryBytes());
    figures.cpu = cpuShareSinceLastReading();
    if (const auto* statistics = services::getService<services::IApplicationStatisticsService>())
        figures.disconnectsNotifications = statistics->count("no_connection");
    WebSocket::TrafficStats& socket = *WebSocket::trafficStats();
    figures.disconnects = static_cast<std::uint32_t>(socket.disconnects.load());
    // Read and cleared in one step, so that no byte counted in between is lost.
    figures.socketIn = static_cast<std::uint32_t>(socket.received.exchange(0));
    figures.socketOut = static_cast<std::uint32_t>(socket.sent.exchange(0));
    figures.candles = candleCounter().exchange(0);
    figures.connects = static_cast<std::uint32_t>(socket.connects.load());
    figures.endpoint = websocketHost();
    return figures;
}

std::string performanceStatisticsText(std::int64_t userId, const PerformanceFigures& figures) {
    std::string text = "type=perfomance stats&source=gl client&";
    text += fmt::format("user_id={}&platform_id={}&platform={}&version={}&", userId, platformId,
                        applicationId, applicationVersionText());
    if (!figures.userAgent.empty())
        text += "useragent=" + figures.userAgent + "&";
    if (!figures.deviceKind.empty())
        text += "device=" + figures.deviceKind + "&";
    text += "os=" + figures.osName + "&";
    if (!figures.manufacturer.empty())
        text += "manufacturer=" + figures.manufacturer + "&";
    if (figures.renderingBackend)
        text += "rendering_backend=" + *figures.renderingBackend + "&";
    text += fmt::format("fps={}&uptime={}&memory_usage={}&cpu={}&", figures.fps, figures.uptime,
                        figures.memoryUsage, figures.cpu);
    text += fmt::format("disconnectsNotifications={}&disconnects={}&socket_in={}&socket_out={}&candles={}&"
                        "connects={}&endpoint={}",
                        figures.disconnectsNotifications, figures.disconnects, figures.socketIn,
                        figures.socketOut, figures.candles, figures.connects, figures.endpoint);
    return text;
}

} // namespace F2

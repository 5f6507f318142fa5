#include "services/timesync/TimeSync.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/Signal.h"
#include "engine/base/VozClock.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIService.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace F2 {

namespace {

constexpr std::int64_t kNoSample = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kWakeUpGapNs = 60'000'000'000;
constexpr std::int64_t kRestartGapSeconds = 22;

struct Window {
    std::array<std::int64_t, timesync::kWindowSize> samples{};
    std::uint32_t sampleCount = 0;
    std::uint32_t nextIndex = 0;
    std::int64_t lastSampleLocal = kNoSample;
};

Window g_window;
std::atomic<timesync::LocalClock> g_localClock{nullptr};
// Set after a value that is not a number was logged, cleared by the next good one.
std::atomic<bool> g_badValueLogged{false};

// Keeps the listener connected until the process exits.
struct Connections {
    std::mutex mutex;
    std::int32_t nextId = 0;
    std::unordered_map<std::int32_t, connection> connections;
};

Connections& timeSyncConnections() {
    static Connections* holder = new Connections();
    return *holder;
}

std::int64_t localNowNs() {
    if (const timesync::LocalClock clock = g_localClock.load())
        return clock();
    return vizevod::VozClock::localNow().time_since_epoch().count();
}

// The server time in milliseconds: the message's value when it is a JSON integer that fits in
// nanoseconds; nothing otherwise.
std::optional<std::int64_t> serverMillis(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    const std::size_t digits = begin < end && text[begin] == '-' ? begin + 1 : begin;
    if (digits == end || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits),
                                      text.begin() + static_cast<std::ptrdiff_t>(end),
                                      [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    errno = 0;
    const long long value = std::strtoll(text.c_str() + begin, nullptr, 10);
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    if (errno == ERANGE || value > limit || value < -limit)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

void postWakeUp() {
    auto* messages = services::getService<services::IMessageQueueService>();
    if (const auto bus = messages ? messages->queue() : nullptr)
        bus->postLater<EventWakeUp>();
}

} // namespace

void onTimeSync(const services::wsapi::Message& message) {
    const std::string text = message.text();
    const std::optional<std::int64_t> millis = serverMillis(text);
    if (!millis) {
        if (!g_badValueLogged.exchange(true))
            getLogger().error("timeSync: '{}' is not a time; ignored", logExcerpt(text));
        return;
    }
    g_badValueLogged.store(false);
    const std::int64_t serverNs = *millis * 1'000'000;
    const std::int64_t localNs = localNowNs();
    Window& window = g_window;

    if (window.lastSampleLocal != kNoSample) {
        const std::int64_t gap = localNs - window.lastSampleLocal;
        if (gap > kWakeUpGapNs) {
            getLogger().trace("wake up");
            postWakeUp();
        }
        const std::int64_t gapSeconds = gap / 1'000'000'000;
        if (gapSeconds > kRestartGapSeconds || gapSeconds < -kRestartGapSeconds)
            window.sampleCount = 1;
        else if (window.sampleCount < timesync::kWindowSize)
            ++window.sampleCount;
    } else if (window.sampleCount < timesync::kWindowSize) {
        ++window.sampleCount;
    }

    if (++window.nextIndex >= window.sampleCount)
        window.nextIndex = 0;
    window.samples[window.nextIndex] = serverNs - localNs;

    std::array<std::int64_t, timesync::kWindowSize> sorted = window.samples;
    std::sort(sorted.begin(), sorted.begin() + window.sampleCount);
    vizevod::VozClock::setOffset(vizevod::VozClock::duration(sorted[window.sampleCount / 2]));
    window.lastSampleLocal = localNs;
    vizevod::VozClock::setLastSampleLocal(
        vizevod::VozClock::time_point(vizevod::VozClock::duration(localNs)));
}

void bindTimeSync() {
    auto* client = services::getService<services::IWSAPIService>();
    services::IWSAPIService::EventSignal* signal =
        client ? client->bindEventListener("timeSync", "default") : nullptr;
    if (!signal)
        return;
    Connections& holder = timeSyncConnections();
    std::lock_guard lock(holder.mutex);
    holder.connections.emplace(holder.nextId++, signal->connect([](const services::wsapi::Message& message) {
        onTimeSync(message);
    }));
}

namespace timesync {

void setLocalClockForTesting(LocalClock clock) {
    g_localClock.store(clock);
}

void resetForTesting() {
    g_window = Window();
    g_badValueLogged.store(false);
    vizevod::VozClock::resetForTesting();
}

std::uint32_t sampleCount() {
    return g_window.sampleCount;
}

} // namespace timesync

} // namespace F2

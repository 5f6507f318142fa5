#include "services/wsapi/WireClock.h"

#include "engine/platform/SystemInfo.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>

namespace F2::services::wsapi {

namespace {

std::atomic<std::int32_t> g_requestCounter{0};
std::atomic<std::int32_t> g_subscriptionCounter{0};

struct Generator {
    std::mutex mutex;
    std::mt19937 engine;

    Generator() {
        std::uint32_t seed = 0;
        if (!platform::SystemInfo::fillRandom(&seed, sizeof seed))
            seed = std::random_device{}();
        engine.seed(seed);
    }
};

Generator& generator() {
    static Generator instance;
    return instance;
}

} // namespace

std::string nextRequestId() {
    return std::to_string(g_requestCounter.fetch_add(1));
}

std::string nextSubscriptionId() {
    return "s_" + std::to_string(g_subscriptionCounter.fetch_add(1));
}

std::int64_t steadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t randomInRange(std::int64_t low, std::int64_t high) {
    Generator& random = generator();
    std::uniform_int_distribution<std::int64_t> distribution(low, high);
    std::lock_guard lock(random.mutex);
    return distribution(random.engine);
}

std::int64_t backoffDelay(std::uint32_t attempt) {
    const std::int64_t high = attempt <= 4 ? std::int64_t{1000} << attempt : 16000;
    return randomInRange(1000, high);
}

} // namespace F2::services::wsapi

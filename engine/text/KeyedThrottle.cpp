#include "engine/text/KeyedThrottle.h"

#include "engine/base/Logger.h"
#include "engine/text/Timer.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace F2 {

namespace {

struct KeyHash {
    // FNV-1a over the key's four bytes.
    std::size_t operator()(std::uint32_t key) const {
        unsigned char bytes[sizeof key];
        std::memcpy(bytes, &key, sizeof key);
        std::uint32_t hash = 2166136261u;
        for (const unsigned char byte : bytes)
            hash = (hash ^ byte) * 16777619u;
        return hash;
    }
};

struct Entry {
    std::int64_t lastRun = 0; // 100-ns ticks
    std::int64_t intervalMs = 0;
    std::function<void()> action;
    bool idle = false; // ran, and nothing was requested since
};

class Throttle {
public:
    Throttle()
        : m_timer([this] { tick(); }, 1000, true) {}

    void request(std::uint32_t key, std::int64_t intervalMs, std::function<void()> action, bool runFirst) {
        const std::int64_t now = Timer::nowTicks();
        const auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            Entry& entry = m_entries[key];
            entry.lastRun = now;
            entry.intervalMs = intervalMs;
            entry.action = std::move(action);
            m_timer.start();
            if (runFirst) {
                entry.idle = true;
                run(key);
            }
            return;
        }
        Entry& entry = found->second;
        if (entry.idle) {
            entry.idle = false;
            return;
        }
        entry.intervalMs = intervalMs;
        entry.action = std::move(action);
    }

    void forget(std::uint32_t key) { m_entries.erase(key); }

private:
    // Runs the key's action from a copy: the action may request or restart keys, its own included, which
    // changes the table and may destroy the stored action while it runs.
    void run(std::uint32_t key) {
        const std::function<void()> action = m_entries.at(key).action;
        if (!action) {
            getLogger().error("throttleByKey: key {} has no action", key);
            return;
        }
        action();
    }

    void tick() {
        const std::int64_t now = Timer::nowTicks();
        std::vector<std::uint32_t> due;
        std::vector<std::uint32_t> finished;
        for (const auto& [key, entry] : m_entries) {
            if (now - entry.lastRun > entry.intervalMs * 10000)
                (entry.idle ? finished : due).push_back(key);
        }
        for (const std::uint32_t key : finished)
            m_entries.erase(key);
        for (const std::uint32_t key : due) {
            const auto found = m_entries.find(key);
            // An action run before may have restarted this key: it is then no longer due.
            if (found == m_entries.end() || found->second.idle ||
                now - found->second.lastRun <= found->second.intervalMs * 10000)
                continue;
            found->second.idle = true;
            found->second.lastRun = now;
            run(key);
        }
        if (m_entries.empty())
            m_timer.stop();
    }

    std::unordered_map<std::uint32_t, Entry, KeyHash> m_entries;
    Timer m_timer;
};

Throttle& throttle() {
    static Throttle instance;
    return instance;
}

} // namespace

void throttleByKey(std::uint32_t key, std::int64_t intervalMs, std::function<void()> action, bool runFirst) {
    throttle().request(key, intervalMs, std::move(action), runFirst);
}

void throttleByKeyRestart(std::uint32_t key, std::int64_t intervalMs, std::function<void()> action,
                          bool runFirst) {
    throttle().forget(key);
    throttle().request(key, intervalMs, std::move(action), runFirst);
}

} // namespace F2

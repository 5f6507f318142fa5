#pragma once

#include "engine/base/Logger.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <string>
#include <string_view>
#include <vector>

namespace F2::test {

// Collects what the program logger writes while it lives.
class LogCapture {
public:
    LogCapture()
        : m_sink(std::make_shared<Sink>()) {
        getLogger().sinks().push_back(m_sink);
    }
    ~LogCapture() {
        auto& sinks = getLogger().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors() const {
        std::lock_guard lock(m_sink->mutex);
        return m_sink->errors;
    }
    bool hasError(std::string_view part) const {
        const auto lines = errors();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // Every line the logger let through (lower levels only when it is set to write them), in order.
    std::vector<std::string> lines() const {
        std::lock_guard lock(m_sink->mutex);
        return m_sink->lines;
    }
    bool hasLine(std::string_view line) const {
        const auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    void clear() {
        std::lock_guard lock(m_sink->mutex);
        m_sink->errors.clear();
        m_sink->lines.clear();
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::mutex mutex;
        std::vector<std::string> errors;
        std::vector<std::string> lines;

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            std::lock_guard lock(mutex);
            lines.emplace_back(message.payload.data(), message.payload.size());
            if (message.level >= spdlog::level::err)
                errors.emplace_back(message.payload.data(), message.payload.size());
        }
        void flush_() override {}
    };

    std::shared_ptr<Sink> m_sink;
};

} // namespace F2::test

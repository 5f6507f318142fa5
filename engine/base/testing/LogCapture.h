#pragma once

#include "engine/base/Logger.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <string>
#include <string_view>
#include <utility>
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

    // What was written at error level or above.
    std::vector<std::string> errors() const { return linesFrom(spdlog::level::err); }
    bool hasError(std::string_view part) const { return contains(errors(), part); }
    // What was written at warning level or above.
    std::vector<std::string> warnings() const { return linesFrom(spdlog::level::warn); }
    bool hasWarning(std::string_view part) const { return contains(warnings(), part); }
    // Every line the logger let through (lower levels only when it is set to write them), in order.
    std::vector<std::string> lines() const { return linesFrom(spdlog::level::trace); }
    bool hasLine(std::string_view line) const {
        const auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    void clear() {
        std::lock_guard lock(m_sink->mutex);
        m_sink->lines.clear();
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::mutex mutex;
        std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            std::lock_guard lock(mutex);
            lines.emplace_back(message.level, std::string(message.payload.data(), message.payload.size()));
        }
        void flush_() override {}
    };

    std::vector<std::string> linesFrom(spdlog::level::level_enum level) const {
        std::lock_guard lock(m_sink->mutex);
        std::vector<std::string> out;
        for (const auto& [lineLevel, text] : m_sink->lines) {
            if (lineLevel >= level)
                out.push_back(text);
        }
        return out;
    }
    static bool contains(const std::vector<std::string>& lines, std::string_view part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::shared_ptr<Sink> m_sink;
};

} // namespace F2::test

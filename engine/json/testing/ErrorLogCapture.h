#pragma once

#include "engine/core/Logger.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <string>
#include <vector>

namespace F2::json::testing {

// Collects the error lines the program logger writes while it lives.
class ErrorLogCapture {
public:
    ErrorLogCapture()
        : m_sink(std::make_shared<Sink>()) {
        getLogger().sinks().push_back(m_sink);
    }
    ~ErrorLogCapture() {
        auto& sinks = getLogger().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
    }
    ErrorLogCapture(const ErrorLogCapture&) = delete;
    ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(m_sink->linesMutex);
        return m_sink->lines;
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::mutex linesMutex;
        std::vector<std::string> lines;

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            if (message.level < spdlog::level::err)
                return;
            std::lock_guard<std::mutex> lock(linesMutex);
            lines.emplace_back(message.payload.data(), message.payload.size());
        }
        void flush_() override {}
    };

    std::shared_ptr<Sink> m_sink;
};

} // namespace F2::json::testing

#pragma once

#include "engine/base/Logger.h"

#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <string>
#include <vector>

namespace F2::services::wsapi::testing {

// What every logger writes (the traffic log has loggers of its own), while it lives.
class AllLogs {
public:
    AllLogs()
        : m_sink(std::make_shared<Sink>()) {
        addLogSink(m_sink);
    }
    ~AllLogs() { removeLogSink(m_sink); }
    std::vector<std::string> errors() const {
        std::lock_guard lock(m_sink->linesMutex);
        return m_sink->lines;
    }
    void clear() {
        std::lock_guard lock(m_sink->linesMutex);
        m_sink->lines.clear();
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::mutex linesMutex;
        std::vector<std::string> lines;

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            if (message.level < spdlog::level::err)
                return;
            std::lock_guard lock(linesMutex);
            lines.emplace_back(message.payload.data(), message.payload.size());
        }
        void flush_() override {}
    };
    std::shared_ptr<Sink> m_sink;
};

} // namespace F2::services::wsapi::testing

#pragma once

#include <memory>
#include <string>

namespace spdlog {
class logger;
}

namespace F2 {
namespace services::wsapi {
class TrafficLogFilter;
}

// Writes selected outgoing requests to a trace log: those whose message name, or for an envelope
// ("sendMessage") the name of the message inside, the pattern is found in.
class RequestTraceFilter {
public:
    // Tracing is off until a pattern is set. An empty logger traces into the program's log.
    void setPattern(const std::string& pattern, std::shared_ptr<spdlog::logger> logger = {});
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // "[name] innerName" at error level on the trace logger, once, when either name matches.
    void traceRequest(const std::string& name, const std::string& innerName) const;

private:
    bool m_enabled = false;
    std::shared_ptr<services::wsapi::TrafficLogFilter> m_pattern;
    std::shared_ptr<spdlog::logger> m_logger;
};

} // namespace F2

#include "services/bootstrap/RequestTraceFilter.h"

#include "engine/base/Logger.h"
#include "services/wsapi/TrafficLogFilter.h"

namespace F2 {

void RequestTraceFilter::setPattern(const std::string& pattern, std::shared_ptr<spdlog::logger> logger) {
    m_pattern = std::make_shared<services::wsapi::TrafficLogFilter>(pattern, true);
    m_logger = std::move(logger);
    m_enabled = true;
}

void RequestTraceFilter::traceRequest(const std::string& name, const std::string& innerName) const {
    if (!m_enabled || !m_pattern)
        return;
    if (m_pattern->matches(name) || (name == "sendMessage" && m_pattern->matches(innerName)))
        (m_logger ? *m_logger : getLogger()).error("[{}] {}", name, innerName);
}

} // namespace F2

#include "services/wsapi/TrafficLogFilter.h"

#include "engine/base/Logger.h"
#include "engine/net/http/TrafficMask.h"

#include <rapidjson/document.h>

namespace F2::services::wsapi {

namespace {

// The name a frame is filtered by: for request and subscription envelopes the name inside "msg".
std::string frameName(std::string_view frame) {
    rapidjson::Document document;
    document.Parse(frame.data(), frame.size());
    if (document.HasParseError() || !document.IsObject())
        return {};
    const auto name = document.FindMember("name");
    if (name == document.MemberEnd() || !name->value.IsString())
        return {};
    const std::string text(name->value.GetString(), name->value.GetStringLength());
    if (text == "sendMessage" || text == "subscribeMessage" || text == "unsubscribeMessage") {
        const auto msg = document.FindMember("msg");
        if (msg != document.MemberEnd() && msg->value.IsObject()) {
            const auto inner = msg->value.FindMember("name");
            if (inner != msg->value.MemberEnd() && inner->value.IsString())
                return std::string(inner->value.GetString(), inner->value.GetStringLength());
        }
        return {};
    }
    return text;
}

} // namespace

TrafficLogFilter::TrafficLogFilter()
    : m_response(&getChildLogger("Response"))
    , m_request(&getChildLogger("Request")) {}

TrafficLogFilter::TrafficLogFilter(const std::string& expression, bool matchWholeText)
    : m_matchWholeText(matchWholeText)
    , m_logAll(false)
    , m_response(&getChildLogger("Response"))
    , m_request(&getChildLogger("Request")) {
    try {
        m_expression = std::regex(expression, std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        m_valid = false;
        getLogger().error("Traffic log filter '{}' does not compile: {}", expression, error.what());
    }
}

bool TrafficLogFilter::matches(std::string_view text) const {
    if (m_logAll)
        return true;
    return m_valid && std::regex_search(text.begin(), text.end(), m_expression);
}

void TrafficLogFilter::logOutgoing(std::string_view frame) const {
    const bool log = m_logAll || (m_matchWholeText ? matches(frame) : matches(frameName(frame)));
    if (log)
        m_request->error("{}", core::http::maskBody(frame));
}

void TrafficLogFilter::logIncomingText(std::string_view frame) const {
    if (m_matchWholeText && matches(frame))
        m_response->error("{}", core::http::maskBody(frame));
}

void TrafficLogFilter::logIncomingMessage(const std::string& name, const std::string& requestId,
                                          const std::string& text) const {
    if (m_matchWholeText || !matches(name))
        return;
    if (requestId.empty())
        m_response->error("[{}] {}", name, core::http::maskBody(text));
    else
        m_response->error("[{}, {}] {}", name, requestId, core::http::maskBody(text));
}

} // namespace F2::services::wsapi

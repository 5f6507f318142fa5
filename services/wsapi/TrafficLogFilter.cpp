#include "services/wsapi/TrafficLogFilter.h"

#include "engine/base/Logger.h"
#include "engine/net/http/TrafficMask.h"

#include <rapidjson/document.h>
#include <re2/re2.h>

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

// A frame as the log shows it: secrets masked in the whole text first, so that the cut cannot split one.
std::string shown(std::string_view frame) {
    return logExcerpt(core::http::maskBody(frame));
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
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    auto compiled = std::make_unique<const RE2>(expression, options);
    if (compiled->ok())
        m_expression = std::move(compiled);
    else
        getLogger().error("Traffic log filter '{}' does not compile: {}", expression, compiled->error());
}

TrafficLogFilter::~TrafficLogFilter() = default;

bool TrafficLogFilter::matches(std::string_view text) const {
    if (m_logAll)
        return true;
    return m_expression && RE2::PartialMatch(text, *m_expression);
}

void TrafficLogFilter::logOutgoing(std::string_view frame) const {
    const bool log = m_logAll || (m_matchWholeText ? matches(frame) : matches(frameName(frame)));
    if (log)
        m_request->error("{}", shown(frame));
}

void TrafficLogFilter::logIncomingText(std::string_view frame) const {
    if (m_matchWholeText && matches(frame))
        m_response->error("{}", shown(frame));
}

void TrafficLogFilter::logIncomingMessage(const std::string& name, const std::string& requestId,
                                          const std::string& text) const {
    if (m_matchWholeText || !matches(name))
        return;
    if (requestId.empty())
        m_response->error("[{}] {}", name, shown(text));
    else
        m_response->error("[{}, {}] {}", name, requestId, shown(text));
}

} // namespace F2::services::wsapi

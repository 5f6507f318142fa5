#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}
namespace spdlog {
class logger;
}

namespace F2::services::wsapi {

// The developer switch that logs a channel's frames: every frame, or those whose text (or message name)
// the expression matches. What it writes never holds a session id, token or password: those values are
// masked; a long frame is written as its first kilobytes and its length.
//
// Expressions are RE2's (Perl-like, without back-references or look-around) over bytes, as std::regex reads
// char text. It matches on the socket's network thread, over frames of megabytes, in time linear in the
// frame and with a fixed stack; a backtracking matcher recurses per character there and overflows.
class TrafficLogFilter {
public:
    // Logs everything.
    TrafficLogFilter();
    // An expression that does not compile matches nothing (logged once here).
    TrafficLogFilter(const std::string& expression, bool matchWholeText);
    ~TrafficLogFilter();
    TrafficLogFilter(const TrafficLogFilter&) = delete;
    TrafficLogFilter& operator=(const TrafficLogFilter&) = delete;

    bool logsAll() const { return m_logAll; }
    bool matchesWholeText() const { return m_matchWholeText; }
    bool matches(std::string_view text) const;

    // An outgoing frame: logged when all are, when the expression is found in its text, or (matching names)
    // when it matches the name inside "msg" of a request or subscription envelope, else the frame's name.
    void logOutgoing(std::string_view frame) const;
    // An incoming frame's text, as it came; for filters that match whole texts.
    void logIncomingText(std::string_view frame) const;
    // A routed message, for filters that match names: "[name, request id] text" or "[name] text".
    void logIncomingMessage(const std::string& name, const std::string& requestId,
                            const std::string& text) const;

private:
    std::unique_ptr<const re2::RE2> m_expression; // null: logs all, or did not compile
    bool m_matchWholeText = true;
    bool m_logAll = true;
    spdlog::logger* m_response;
    spdlog::logger* m_request;
};

} // namespace F2::services::wsapi

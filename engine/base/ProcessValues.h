#pragma once

#include "engine/base/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace F2 {

// Process-wide values set by the start-up code and the application object on the main thread, and
// read by the rest of the program.

// The two-letter interface language ("en", "th", "ru").
std::string& currentLanguage();
inline std::string& interfaceLanguage() {
    return currentLanguage();
}
// The user's locale such as "en_US"; every new formatting context copies it.
std::string& currentLocaleName();
inline std::string& userLocale() {
    return currentLocaleName();
}
// Extra translation groups, "&groups[]=" before each group name; empty by default.
std::string& extraTranslationGroups();
// The text the day-month-year formatter uses to choose month names.
std::string& monthNameSetting();

// Network settings of the start-up (switches, local configuration). Worker threads read them, so they
// are copied in and out under a lock.
// The platform API's scheme with its colon ("https:" by default).
std::string apiScheme();
void setApiScheme(std::string scheme);
// The platform API's host name, optionally with ":port".
std::string apiHost();
void setApiHost(std::string host);
// The websocket address given at start-up; empty when none was given.
std::string targetWebSocketUrl();
void setTargetWebSocketUrl(std::string url);
// "[login:password@]address[:port]" of the proxy every connection goes through; empty: none.
std::string proxySetting();
// Stores a new value only when it differs, then emits proxyChanged() on the calling thread.
void setProxySetting(std::string proxy);
// Emitted after the proxy setting changed.
signal<void()>& proxyChanged();
// A file of certificate authorities trusted for TLS in place of the system's; empty: the system's.
std::string caFilePath();
void setCaFilePath(std::string path);
// The application's user-agent text, which the core sets at start-up; empty before.
std::string applicationUserAgent();
void setApplicationUserAgent(std::string userAgent);
// The version an update should go to, as the start-up was given it ("upd-ver"); empty when not given.
std::string targetVersion();
void setTargetVersion(std::string version);

// The non-empty group names of an extra-groups text, in order.
std::vector<std::string> splitTranslationGroups(std::string_view text);

// Applies a "locale" switch: when longer than one character its first two characters become the
// interface language and the whole text the user's locale. Answers whether anything changed.
bool applyLocaleSwitch(std::string_view localeSwitch);

} // namespace F2

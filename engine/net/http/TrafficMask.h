#pragma once

#include "engine/net/http/Headers.h"
#include "engine/net/http/Uri.h"

#include <map>
#include <string>
#include <string_view>

namespace F2::core::http {

// What stands in the logs for a secret.
inline constexpr const char* kMaskedValue = "***";

// Names of fields, parameters and headers whose values are secrets (passwords, session ids, tokens,
// credentials, cookies), compared without regard to ASCII case.
bool isSecretName(std::string_view name);

// Copies fit for a log: every cookie value, and the value of every secret-named header, query or form
// parameter and JSON member, is replaced by kMaskedValue.
std::string maskCookieText(std::string_view cookieText);
std::string maskUri(const Uri& uri);
// With `everyQueryValue`, the value of every query parameter is masked, whatever its name.
std::string maskUri(const Uri& uri, bool everyQueryValue);
std::string maskHeaderValue(std::string_view name, std::string_view value);
std::map<std::string, std::string> maskHeaders(const Headers& headers);
// JSON bodies member by member, form bodies pair by pair; any other text is replaced whole when it
// names a secret. JSON nested deeper than 1,000 levels is shown by its size alone.
std::string maskBody(std::string_view body);

} // namespace F2::core::http

#include "services/session/IdentifierChecks.h"

#include "services/bootstrap/ServerEndpoints.h"

#include <regex>

namespace F2 {
namespace {

// The published RFC 5322 address pattern, unchanged.
constexpr const char* kEmailPattern =
    R"((?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*")@(?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?|\[(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[a-z0-9-]*[a-z0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))";

// The host without its port: identifiers end with the bare host name.
std::string hostName() {
    std::string host = ServerEndpoints::apiHost();
    const auto colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']', colon) == std::string::npos)
        host.erase(colon);
    return host;
}

} // namespace

bool isValidEmail(const std::string& text) {
    static const std::regex pattern(kEmailPattern, std::regex::ECMAScript);
    return std::regex_search(text, pattern);
}

bool isValidPhone(const std::string& text, bool starForm) {
    static const std::regex star(R"(^(\+?(\s|\*|\d)+)$)", std::regex::ECMAScript);
    static const std::regex plain(R"(^[+]*[(]{0,1}[0-9]{1,4}[)]{0,1}[-\s\./0-9]*$)", std::regex::ECMAScript);
    return std::regex_search(text, starForm ? star : plain);
}

bool isGeneratedEmail(const std::string& identifier) {
    if (identifier.empty())
        return true;
    std::string host = hostName();
    if (host.rfind("int.", 0) == 0)
        host.erase(0, 4);
    const std::string suffix = "@" + host;
    const auto at = identifier.find(suffix);
    if (at == std::string::npos || at + suffix.size() != identifier.size())
        return false;
    return identifier.find_first_not_of("01234567890abcdefABCDEF") >= at;
}

} // namespace F2

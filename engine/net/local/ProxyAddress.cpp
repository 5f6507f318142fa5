#include "engine/net/local/ProxyAddress.h"

#include "engine/net/http/Cookie.h"

namespace F2 {

ProxyAddress ProxyAddress::parse(std::string_view setting) {
    ProxyAddress address;
    const auto at = setting.rfind('@');
    if (at == std::string_view::npos) {
        address.hostAndPort = std::string(setting);
        return address;
    }
    address.hasCredentials = true;
    const std::string_view credentials = setting.substr(0, at);
    const auto colon = credentials.find(':');
    address.login = std::string(credentials.substr(0, colon));
    if (colon != std::string_view::npos)
        address.password = std::string(credentials.substr(colon + 1));
    address.hostAndPort = std::string(setting.substr(at + 1));
    return address;
}

std::string ProxyAddress::escapedText() const {
    if (!hasCredentials)
        return hostAndPort;
    return core::http::encodeCookieValue(login) + ":" + core::http::encodeCookieValue(password) + "@" +
           hostAndPort;
}

} // namespace F2

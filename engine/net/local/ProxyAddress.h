#pragma once

#include <string>
#include <string_view>

namespace F2 {

// The parts of a proxy setting "[login[:password]@]address[:port]". The credentials end at the last "@",
// since an address never holds one; the login ends at the first ":".
struct ProxyAddress {
    bool hasCredentials = false;
    std::string login;
    std::string password;
    std::string hostAndPort;

    static ProxyAddress parse(std::string_view setting);
    // The address with login and password percent-escaped, so that no character of theirs ("@", ":", "/")
    // can change where the address points: "login:password@address:port".
    std::string escapedText() const;
};

} // namespace F2

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace F2 {

// Identity of this build. Several names are in use for the same numbers; they are kept as aliases.
inline constexpr int platformKind = 1; // desktop; 6 is the touch platform, never this program
inline constexpr int platformIdentifier = platformKind;
inline constexpr int buildPlatformKind = platformKind;
inline constexpr int platformVariant = 5;
inline constexpr int buildOsKind = platformVariant;
inline constexpr int deviceClass = 7;
inline constexpr int brandId = deviceClass;
inline constexpr int platformId = 140; // the "platform" cookie and the platform field of requests
inline constexpr int clientPlatformId = platformId;

inline constexpr std::string_view productName = "Zurered";
inline constexpr std::string_view programVersion = "3529.10.7821.release";
inline constexpr std::string_view cpuArchitectureName = "x86_32";

// Built-in platform address, used until the start-up switches name another host.
inline constexpr std::string_view builtInHttpScheme = "https:";
inline constexpr std::string_view builtInPlatformHost = "zurered.com";

std::string getProgramVersion();
inline std::string applicationVersionText() {
    return getProgramVersion();
}
inline std::string buildVersionText() {
    return getProgramVersion();
}

struct ParsedVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    std::string suffix;
    bool found = false;
};

// The first "N.N.N" in the text, and whatever follows it (after an optional ".") as the suffix.
ParsedVersion parseVersion(std::string_view text);
bool isDevVersion(std::string_view text);

// "N.N.N" followed by a blank and the build label: "(experimental build)" for "dev", "(official
// build)" when the suffix contains "release", else the suffix itself.
std::string formatBuildVersion(std::string_view text);
inline std::string formatVersionForDisplay(std::string_view text) {
    return formatBuildVersion(text);
}

// "name/version (os Build:build;deviceKind;x86_32)", with the running system's name and build.
std::string buildUserAgent(std::string_view name, std::string_view version);
std::string buildUserAgent();
// The same with the system parts given, for callers that know them (and for tests).
std::string buildUserAgent(std::string_view name, std::string_view version, std::string_view osName,
                           std::uint32_t osBuild, std::string_view deviceKind);

// The installation's device id: "DeviceID" under the maker's registry key (machine-wide first, then per
// user), made and stored per user when missing. When it cannot be stored, a fixed text with the platform
// id in its first byte ("8C000000-0000-0000-0000-000000000000"). Read once per process.
inline constexpr std::string_view makerRegistryKey = "SOFTWARE\\Tolvane";
std::string storedDeviceId();

// scheme + "//updates." + host + "/api/v1/build/current/pkg/WinGL".
std::string installerPackageUrl(std::string_view httpScheme, std::string_view host);
std::string installerPackageUrl();
inline std::string currentPackageUrl() {
    return installerPackageUrl();
}

} // namespace F2

namespace F2 {
// True when the exported hybrid-graphics preferences ask for the discrete adapter.
bool preferDiscreteGpu();
} // namespace F2

#include "engine/core/AppInfo.h"

#include "engine/platform/RegistryStore.h"
#include "engine/platform/SystemInfo.h"

#include <fmt/format.h>
#include <regex>

namespace F2 {

std::string getProgramVersion() {
    return std::string(programVersion);
}

ParsedVersion parseVersion(std::string_view text) {
    static const std::regex pattern(R"((\d+\.)(\d+\.)(\d+)(\.?)(.*))");
    ParsedVersion result;
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(text.begin(), text.end(), match, pattern))
        return result;
    // Each group ends at its dot; the conversion stops there. Overlong digit runs saturate.
    const auto number = [](const std::string& digits) {
        long long value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                break;
            value = value * 10 + (c - '0');
            if (value > 0x7fffffff)
                return 0x7fffffff;
        }
        return static_cast<int>(value);
    };
    result.major = number(match[1].str());
    result.minor = number(match[2].str());
    result.patch = number(match[3].str());
    result.suffix = match[5].str();
    result.found = true;
    return result;
}

bool isDevVersion(std::string_view text) {
    return parseVersion(text).suffix == "dev";
}

std::string formatBuildVersion(std::string_view text) {
    const ParsedVersion version = parseVersion(text);
    std::string out = fmt::format("{}.{}.{}", version.major, version.minor, version.patch);
    if (version.suffix.empty())
        return out;
    // The labels are shown untranslated until the string tables are loaded by the caller.
    if (version.suffix == "dev")
        out += " (experimental build)";
    else if (version.suffix.find("release") != std::string::npos)
        out += " (official build)";
    else
        out += " " + version.suffix;
    return out;
}

std::string buildUserAgent(std::string_view name, std::string_view version, std::string_view osName,
                           std::uint32_t osBuild, std::string_view deviceKind) {
    return fmt::format("{}/{} ({} Build:{};{};{})", name, version, osName, osBuild & 0xffffu, deviceKind,
                       cpuArchitectureName);
}

std::string buildUserAgent(std::string_view name, std::string_view version) {
    // This system has no build number the platform's servers would know.
    return buildUserAgent(name, version, platform::SystemInfo::osVersionName(), 0,
                          platform::SystemInfo::deviceKind());
}

std::string buildUserAgent() {
    return buildUserAgent(productName, programVersion);
}

std::string installerPackageUrl(std::string_view httpScheme, std::string_view host) {
    return fmt::format("{}//updates.{}/api/v1/build/current/pkg/WinGL", httpScheme, host);
}

std::string storedDeviceId() {
    static const std::string id = [] {
        platform::RegistryStore store;
        std::optional<std::string> stored = store.deviceId(makerRegistryKey);
        return stored ? *stored : fmt::format("{:02X}000000-0000-0000-0000-000000000000", platformId);
    }();
    return id;
}

std::string installerPackageUrl() {
    return installerPackageUrl(builtInHttpScheme, builtInPlatformHost);
}

} // namespace F2

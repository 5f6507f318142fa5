#include "engine/platform/SystemInfo.h"

#include "engine/base/Logger.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/random.h>
#include <unistd.h>

namespace F2::platform {

namespace {

std::string readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// "de_DE.UTF-8@euro" -> language "de", region "DE"; "C" and "POSIX" name no language.
void splitLocale(const std::string& locale, std::string& language, std::string& region) {
    std::string head = locale.substr(0, locale.find_first_of(".@"));
    if (head == "C" || head == "POSIX")
        head.clear();
    const auto sep = head.find_first_of("_-");
    language = head.substr(0, sep);
    region = sep == std::string::npos ? std::string() : head.substr(sep + 1);
    const bool letters =
        std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
    if (!letters || language.size() < 2 || language.size() > 3) {
        language.clear();
        region.clear();
    }
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(region.begin(), region.end(), region.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

std::string userLocale() {
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

} // namespace

std::string SystemInfo::osVersionNameFor(const std::optional<OsVersionNumbers>& numbers) {
    if (!numbers)
        return "Unknown";
    std::uint32_t major = numbers->major;
    if ((numbers->build & 0xFFFF) >= 22000)
        major = 11;
    switch (major * 10 + numbers->minor) {
    case 51:
        return "Windows_XP";
    case 60:
        return "Windows_Vista";
    case 61:
        return "Windows_7";
    case 62:
        return "Windows_8";
    case 63:
        return "Windows_8_1";
    case 100:
        return "Windows_10";
    case 110:
        return "Windows_11";
    default:
        return "Unknown";
    }
}

std::string SystemInfo::osVersionName() {
    static const std::string name = osVersionNameFor(std::nullopt);
    return name;
}

std::string SystemInfo::deviceKind(const std::string& powerSupplyFolder) {
    std::error_code error;
    std::filesystem::directory_iterator it(powerSupplyFolder, error);
    if (error)
        return "Unknown";
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            return "Unknown";
        // Batteries of mice and headsets have the scope "Device"; they say nothing about the machine.
        if (readFirstLine(it->path() / "type") == "Battery" &&
            readFirstLine(it->path() / "scope") != "Device")
            return "Laptop";
    }
    return error ? "Unknown" : "PC";
}

std::string SystemInfo::languageCode() {
    std::string language, region;
    splitLocale(userLocale(), language, region);
    return language.empty() ? "en" : language;
}

std::string SystemInfo::localeName() {
    std::string language, region;
    splitLocale(userLocale(), language, region);
    if (language.empty())
        return "en";
    return region.empty() ? language : language + "-" + region;
}

std::uint64_t SystemInfo::processMemoryBytes() {
    std::ifstream in("/proc/self/statm");
    std::uint64_t sizePages = 0, residentPages = 0;
    if (!(in >> sizePages >> residentPages)) {
        getLogger().error("Failed to get process memory metrics");
        return 0;
    }
    const long pageSize = sysconf(_SC_PAGESIZE);
    return residentPages * static_cast<std::uint64_t>(pageSize > 0 ? pageSize : 4096);
}

std::optional<CpuTimes> SystemInfo::cpuTimes() {
    CpuTimes times;
    {
        std::ifstream in("/proc/self/stat");
        std::string line;
        std::getline(in, line);
        // The command name in parentheses may hold blanks; the fields after it are fixed.
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            getLogger().error("Failed to get CPU usage");
            return std::nullopt;
        }
        std::istringstream fields(line.substr(close + 1));
        std::string field;
        std::uint64_t utime = 0, stime = 0;
        // Fields from the state (3rd) on; utime and stime are the 14th and 15th.
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index == 14)
                utime = std::strtoull(field.c_str(), nullptr, 10);
            else if (index == 15)
                stime = std::strtoull(field.c_str(), nullptr, 10);
        }
        times.process = utime + stime;
    }
    std::ifstream in("/proc/stat");
    std::string label;
    if (!(in >> label) || label != "cpu") {
        getLogger().error("Failed to get CPU usage");
        return std::nullopt;
    }
    std::uint64_t value = 0;
    // user nice system idle iowait irq softirq steal; guest time is already inside user.
    for (int i = 0; i < 8 && in >> value; ++i)
        times.machine += value;
    return times;
}

bool SystemInfo::fillRandom(void* buffer, std::size_t size) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::vector<std::uint8_t> SystemInfo::randomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (!fillRandom(bytes.data(), bytes.size())) {
        getLogger().error("Failed to read random bytes: {}", std::strerror(errno));
        return {};
    }
    return bytes;
}

} // namespace F2::platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace F2::platform {

struct OsVersionNumbers {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
};

struct CpuTimes {
    std::uint64_t process = 0; // this process's user + system time, in clock ticks
    std::uint64_t machine = 0; // all processors' busy + idle time, in clock ticks
};

// Facts about the machine and the running process.
class SystemInfo {
public:
    // The OS name the platform's servers know, from version numbers; this
    // system reports none, which gives "Unknown". Computed once per process.
    static std::string osVersionName();
    // The name for given numbers: build & 0xFFFF >= 22000 counts as major 11;
    // then major*10+minor picks "Windows_XP" ... "Windows_11", else "Unknown".
    static std::string osVersionNameFor(const std::optional<OsVersionNumbers>& numbers);

    // "Laptop" when a system battery is present, "PC" when the power supplies
    // show none, "Unknown" when they cannot be read.
    static std::string deviceKind(const std::string& powerSupplyFolder = "/sys/class/power_supply");

    // The user's language as a lower-case two- or three-letter code ("en" when unknown),
    // from LC_ALL or LANG.
    static std::string languageCode();
    // Language and region joined by "-" ("en-US"); the language alone when there is no region.
    static std::string localeName();

    // Resident memory of this process in bytes; 0 after logging "Failed to get process memory metrics".
    static std::uint64_t processMemoryBytes();
    // Nothing, logged, when /proc cannot be read.
    static std::optional<CpuTimes> cpuTimes();

    // Bytes from the system's random source; empty when it fails (logged).
    static std::vector<std::uint8_t> randomBytes(std::size_t count);
    // Fills the buffer from the system's random source. False with errno set on failure (not logged).
    static bool fillRandom(void* buffer, std::size_t size);
};

} // namespace F2::platform

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

// One crash report as the signal handler writes it: a line-based text file, so that it can be written
// with write(2) alone, turned into a JSON document when it is sent.
//
//   ZURERED CRASH REPORT 1
//   signal: 11 SIGSEGV
//   address: 0x0
//   time: 1797500000
//   pid: 4242
//   release: 1.0.0
//   environment: production
//   user: 42
//   backtrace:
//   <one frame per line>
//   log:
//   > <one log line per line>
//   end
//
// A report without the closing "end" was cut short (the handler itself died); it is still sent.
class CrashReport {
public:
    static constexpr std::string_view kMagic = "ZURERED CRASH REPORT 1";
    static constexpr std::string_view kFileSuffix = ".crash";
    // The handler writes under this suffix and renames to kFileSuffix when the report is complete.
    static constexpr std::string_view kPartialSuffix = ".crash.partial";
    static constexpr std::string_view kLogLinePrefix = "> ";

    // Empty when the text is not a report (wrong first line, no signal line).
    static std::optional<CrashReport> parse(std::string_view text);

    // The request body: an object with "type" = "crash" and the fields below.
    std::string toJson() const;

    int signal = 0;
    std::string signalName;
    std::string address;
    std::int64_t time = 0;
    std::int64_t pid = 0;
    std::string release;
    std::string environment;
    std::int64_t userId = 0;
    std::vector<std::string> backtrace;
    std::vector<std::string> logLines;
    bool complete = false;
};

// Replaces every byte sequence that is not valid UTF-8 by U+FFFD, so that a JSON body stays valid.
std::string toValidUtf8(std::string_view text);

} // namespace F2

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace F2 {

// The fatal-signal handlers (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL). Everything the handler needs is
// prepared by install(); the handler itself only writes a report file (see CrashReport) with write(2),
// then lets the process die by its signal.
class CrashHandler {
public:
    struct Options {
        std::filesystem::path folder; // created beforehand
        std::string release;
        std::string environment;
    };

    // Process-wide; a second call replaces the options. False when a handler could not be installed or
    // the folder path is too long.
    static bool install(const Options& options);
    static bool isInstalled();

    static void setUserId(std::int64_t id);

    // Adds the sink that keeps the last log lines for the report to the program's loggers; once.
    static void attachLogSink();

    // The last lines the sink saw, oldest first, as the report's log section holds them.
    static std::string recentLogLines();

    static constexpr int kLogLines = 32;
};

} // namespace F2

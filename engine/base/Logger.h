#pragma once

#include <memory>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

namespace F2 {

// The program-wide logger: created on first use, the same object afterwards, kept for the life of the
// process. It writes to the debugger output (standard error), an in-memory ring of the last
// recentLogLineCount formatted lines and, once openLogFile succeeded, a rotating log file.
spdlog::logger& getLogger();
inline spdlog::logger& logger() {
    return getLogger();
}

// A named logger ("Request", "Response") that writes to the same sinks as the program-wide one and
// follows its level. Created on first use.
spdlog::logger& getChildLogger(const std::string& name);

inline constexpr const char* defaultApplicationName = "Trading App";
inline constexpr std::size_t recentLogLineCount = 32;
inline constexpr std::size_t logFileMaxBytes = 5 * 1024 * 1024;
inline constexpr std::size_t logFileMaxFiles = 3;
inline constexpr std::size_t startupLogLineLimit = 1000;

// Renames the program-wide logger, also while other threads log; the reference getLogger() returned
// stays valid. Lines carry the new name from then on (spdlog's own name() keeps the first one).
void setLoggerName(const std::string& name);
std::string loggerName();
inline void setApplicationName(const std::string& name) {
    setLoggerName(name);
}

// Makes `path` (UTF-8) the target of the rotating file sink, replacing an earlier file. An existing file
// first gets the session banner appended. The first file opened then gets the lines written before it
// (up to startupLogLineLimit of them), so that the start-up is in the file too. On failure the reason
// goes to standard error, the other sinks keep working and false is returned.
bool openLogFile(const std::string& path);
inline bool setLogFile(const std::string& path) {
    return openLogFile(path);
}
// The path given to the last successful openLogFile, empty before.
std::string currentLogFilePath();
// Closes the log file and keeps lines for the next one again, as before the first openLogFile.
void closeLogFileForTesting();

// Sets the level of every logger and every sink. Lines below it are neither formatted nor written.
void setLogLevel(spdlog::level::level_enum level);
inline void setLogLevel(int level) {
    setLogLevel(static_cast<spdlog::level::level_enum>(level));
}

// What a log line shows of a frame, a message or a body: the text itself when it is at most
// logExcerptBytes long, else its first logExcerptBytes (cut before a partial UTF-8 sequence) followed by
// " ... (N bytes)". Lines are kept in memory (the recent lines, the early lines before the log file
// opens): a whole 8 MiB frame must never be one of them.
inline constexpr std::size_t logExcerptBytes = 4096;
std::string logExcerpt(std::string_view text);

// The last recentLogLineCount formatted lines (oldest first), concatenated.
std::string recentLogText();

// Extra sinks, for tests and diagnostics tools. They get the logger's pattern and level.
void addLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void removeLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);

} // namespace F2

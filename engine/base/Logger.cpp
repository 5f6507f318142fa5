#include "engine/base/Logger.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <spdlog/details/log_msg_buffer.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace F2 {

namespace {

constexpr const char* linePattern = "[%Y-%m-%d %H:%M:%S.%e] [%n] [%l] [%t] %v";
constexpr const char* sessionBanner = "\n\n\nStart new log session...\n";
constexpr spdlog::level::level_enum defaultLevel = spdlog::level::info;

void reportLoggerFailure(const std::string& message) {
    // spdlog names exceptions that are not std::exception this way.
    const bool unknown = message.find("unknown exception") != std::string::npos;
    std::fputs(unknown ? "Unknown exception in logger" : message.c_str(), stderr);
    std::fputc('\n', stderr);
}

// spdlog fixes a logger's name at construction and reads it unguarded for every line. The program-wide
// logger is renamed while other threads log, so its lines take the name from here instead: a pointer to
// a kept string, swapped atomically.
class ProgramLogger final : public spdlog::logger {
public:
    ProgramLogger(const std::string* name, spdlog::sink_ptr sink)
        : spdlog::logger(*name, std::move(sink))
        , m_name(name) {}

    const std::string& currentName() const { return *m_name.load(); }
    // `name` must stay for the life of the process.
    void rename(const std::string* name) { m_name.store(name); }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::details::log_msg named = message;
        named.logger_name = currentName();
        spdlog::logger::sink_it_(named);
    }

private:
    std::atomic<const std::string*> m_name;
};

// Stands for the log file among the sinks. Until a file is open it keeps the lines (the start-up's:
// crash reporting, the command line, the data folder), which the file gets first when it opens; from
// then on it passes every line to the file. Under one lock, so nothing is lost or reordered meanwhile.
class LogFileGate final : public spdlog::sinks::base_sink<std::mutex> {
public:
    void open(std::shared_ptr<spdlog::sinks::sink> file) {
        std::lock_guard lock(mutex_);
        for (const auto& line : m_early)
            file->log(line);
        m_early.clear();
        m_early.shrink_to_fit();
        m_file = std::move(file);
    }
    void closeForTesting() {
        std::lock_guard lock(mutex_);
        m_file.reset();
        m_early.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        if (m_file)
            m_file->log(message);
        else if (m_early.size() < startupLogLineLimit)
            m_early.emplace_back(message);
    }
    void flush_() override {
        if (m_file)
            m_file->flush();
    }

private:
    std::vector<spdlog::details::log_msg_buffer> m_early;
    std::shared_ptr<spdlog::sinks::sink> m_file;
};

// Every logger writes into one distributing sink, so that sinks can be added and removed while other
// threads log.
struct LoggerState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> fanout = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> recent =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(recentLogLineCount);
    std::shared_ptr<spdlog::sinks::sink> debugger = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<LogFileGate> file = std::make_shared<LogFileGate>();
    std::string filePath;
    spdlog::level::level_enum level = defaultLevel;
    // Every name the program-wide logger has had; kept, since lines being written may still read one.
    std::set<std::string> names;
    std::shared_ptr<ProgramLogger> main;
    std::map<std::string, std::shared_ptr<spdlog::logger>> children;

    LoggerState() {
        fanout->set_level(spdlog::level::trace);
        prepare(*recent);
        prepare(*debugger);
        file->set_level(level);
        fanout->add_sink(debugger);
        fanout->add_sink(recent);
        fanout->add_sink(file);
        main = std::make_shared<ProgramLogger>(&*names.insert(defaultApplicationName).first, fanout);
        configure(*main);
    }

    void prepare(spdlog::sinks::sink& sink) {
        sink.set_pattern(linePattern);
        sink.set_level(level);
    }

    std::shared_ptr<spdlog::logger> makeLogger(const std::string& name) {
        auto created = std::make_shared<spdlog::logger>(name, fanout);
        configure(*created);
        return created;
    }

    void configure(spdlog::logger& logger) {
        logger.set_level(level);
        logger.set_error_handler(reportLoggerFailure);
        // Errors reach the file at once: they are what a crash report or a support request needs.
        logger.flush_on(spdlog::level::err);
    }
};

LoggerState& state() {
    // Never destroyed: threads and static destructors may log until the very end.
    static LoggerState* instance = new LoggerState();
    return *instance;
}

} // namespace

spdlog::logger& getLogger() {
    return *state().main;
}

spdlog::logger& getChildLogger(const std::string& name) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto& child = s.children[name];
    if (!child)
        child = s.makeLogger(name);
    return *child;
}

void setLoggerName(const std::string& name) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.main->rename(&*s.names.insert(name).first);
}

std::string loggerName() {
    return state().main->currentName();
}

bool openLogFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::shared_ptr<spdlog::sinks::sink> sink;
    try {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::u8path(path), error)) {
            std::ofstream existing(std::filesystem::u8path(path), std::ios::binary | std::ios::app);
            existing << sessionBanner;
        }
        sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, logFileMaxBytes, logFileMaxFiles);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "Cannot open the log file '%s': %s. Logging goes on without it.\n", path.c_str(),
                     failure.what());
        return false;
    }
    // The gate filters by level; the file writes what it is given.
    sink->set_pattern(linePattern);
    sink->set_level(spdlog::level::trace);
    s.file->open(sink);
    s.filePath = path;
    return true;
}

void closeLogFileForTesting() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file->closeForTesting();
    s.filePath.clear();
}

std::string currentLogFilePath() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.filePath;
}

void setLogLevel(spdlog::level::level_enum level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.level = level;
    s.main->set_level(level);
    for (auto& [name, child] : s.children)
        child->set_level(level);
    for (auto& sink : s.fanout->sinks())
        sink->set_level(level);
}

std::string logExcerpt(std::string_view text) {
    if (text.size() <= logExcerptBytes)
        return std::string(text);
    std::size_t cut = logExcerptBytes;
    // Back over continuation bytes to the lead byte of the sequence that does not fit whole.
    std::size_t lead = cut;
    while (lead > 0 && lead > cut - 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < cut && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0xC0)
        cut = lead;
    return fmt::format("{} ... ({} bytes)", text.substr(0, cut), text.size());
}

std::string recentLogText() {
    std::string text;
    for (const auto& line : state().recent->last_formatted())
        text += line;
    return text;
}

void addLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    if (!sink)
        return;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.prepare(*sink);
    s.fanout->add_sink(sink);
}

void removeLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    if (sink)
        state().fanout->remove_sink(sink);
}

} // namespace F2

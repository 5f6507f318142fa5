#pragma once

#include "engine/core/CrashReportSender.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <rapidjson/document.h>
#include <string>
#include <string_view>

namespace F2 {

// Crash reporting of the process: fatal signals leave a report file in the database folder; the next
// start sends the pending reports to the endpoint given by the DSN. Error events go to the same endpoint.
class SentryDesktop {
public:
    static constexpr std::string_view kIntegrationEnvironment = "integration";
    static constexpr std::string_view kProductionEnvironment = "production";

    // The process-wide instance, made on first use.
    static SentryDesktop& instance();

    SentryDesktop();
    ~SentryDesktop();
    SentryDesktop(const SentryDesktop&) = delete;
    SentryDesktop& operator=(const SentryDesktop&) = delete;

    // The endpoint URL reports are POSTed to. A user part ("https://key@host/path") is sent as the
    // request's user name, never in the URL and never logged. Empty: reports stay on disk.
    void setDsn(std::string dsn);
    void setRelease(std::string release);
    void setEnvironment(std::string environment);
    // Where report files are kept; "<data folder>/crashes/" when never set.
    void setDatabasePath(const std::filesystem::path& folder);
    // There is no separate handler process here; the folder is only logged.
    void setHandlerPath(const std::filesystem::path& folder);

    // Installs the fatal-signal handlers with the options set so far and starts sending the reports
    // left by earlier runs in the background. False when the database folder or the handlers cannot be
    // set up. Call once, early, from the main thread.
    bool init();
    bool isInitialized() const { return m_initialized.load(); }

    // Later crash reports and events carry this user id.
    void setUser(std::int64_t id);

    // Sends the event in the background when its "level" is "error" (members are sent as texts);
    // other levels, bad documents and calls before init() are dropped. True when the event was queued.
    bool captureEvent(std::string_view jsonDocument);
    bool captureEvent(const rapidjson::Value& document);

    // Sends every report of the database folder on the background worker; init() already does this once.
    std::future<PendingReportsResult> sendPendingReports();

    // Waits until every queued send is done, at most `timeout`. True when the queue is empty.
    bool flush(std::chrono::milliseconds timeout);

    // For the "crash-mode" switch: ends the process through the crash handler so a report is written.
    [[noreturn]] void produceTestCrash();

    std::filesystem::path databasePath() const;
    // "<data folder>/crashes/", the data folder being $XDG_DATA_HOME/Zurered or ~/.local/share/Zurered.
    static std::filesystem::path defaultDatabasePath();

private:
    mutable std::mutex m_mutex; // the options below; events may be captured on any thread
    std::string m_dsn;
    std::string m_release;
    std::string m_environment{kProductionEnvironment};
    std::filesystem::path m_databasePath;
    std::atomic<std::int64_t> m_userId{0};
    std::atomic<bool> m_initialized{false};
    std::unique_ptr<CrashReportSender> m_sender;
};

} // namespace F2

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace F2 {

// Result of one pass over the folder of pending crash reports.
struct PendingReportsResult {
    int sent = 0;    // accepted by the endpoint and deleted
    int kept = 0;    // not accepted (or no endpoint): left for the next start
    int removed = 0; // empty or unreadable files, deleted without sending
};

// Sends crash reports and events as JSON POST requests on one background thread.
class CrashReportSender {
public:
    struct Endpoint {
        std::string url;  // without the user part
        std::string user; // the DSN's key; sent as the request's user name
        bool isValid() const { return !url.empty(); }
    };

    // A partial report younger than this may still be being written by a crashing process.
    static constexpr std::chrono::seconds kPartialReportAge{60};
    static constexpr std::chrono::seconds kRequestTimeout{10};

    CrashReportSender();
    ~CrashReportSender();
    CrashReportSender(const CrashReportSender&) = delete;
    CrashReportSender& operator=(const CrashReportSender&) = delete;

    // Empty endpoint (nothing sent, reports kept) for an empty DSN or one that is not an http(s) URL.
    static Endpoint parseDsn(std::string_view dsn);
    // The DSN as it may be logged: the user part is replaced by "***".
    static std::string redactDsn(std::string_view dsn);

    void setEndpoint(Endpoint endpoint);
    Endpoint endpoint() const;

    // Queued on the worker thread.
    std::future<PendingReportsResult> sendPending(std::filesystem::path folder);
    void post(std::string body);

    // Waits until the queue is empty and nothing is being sent, at most `timeout`.
    bool flush(std::chrono::milliseconds timeout);

    // Blocking forms, run on the worker. post() answers the HTTP status, 0 when no answer came.
    long postNow(const Endpoint& endpoint, const std::string& body);
    PendingReportsResult sendPendingNow(const std::filesystem::path& folder, const Endpoint& endpoint);

private:
    void enqueue(std::function<void()> job);
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    std::atomic<bool> m_stopping{false};
    Endpoint m_endpoint;
    std::thread m_worker;
};

} // namespace F2

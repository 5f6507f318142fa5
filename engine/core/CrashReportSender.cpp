#include "engine/core/CrashReportSender.h"

#include "engine/base/Logger.h"
#include "engine/core/CrashReport.h"

#include <algorithm>
#include <curl/curl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace F2 {

namespace {

constexpr std::uintmax_t kMaxReportSize = 4 * 1024 * 1024;

void initCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

std::size_t discardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

struct UrlHandle {
    CURLU* handle = curl_url();
    ~UrlHandle() { curl_url_cleanup(handle); }
    std::string get(CURLUPart part, unsigned flags = 0) const {
        char* text = nullptr;
        std::string result;
        if (handle && curl_url_get(handle, part, &text, flags) == CURLUE_OK && text)
            result = text;
        curl_free(text);
        return result;
    }
};

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

struct ReportFile {
    bool readable = false;
    std::string text; // empty for a file far larger than any report: not one of ours
};

ReportFile readReportFile(const std::filesystem::path& path) {
    ReportFile file;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return file;
    if (size > kMaxReportSize) {
        file.readable = true;
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return file;
    std::ostringstream content;
    content << in.rdbuf();
    file.readable = !in.bad();
    file.text = content.str();
    return file;
}

void removeFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::remove(path, error) && error)
        getLogger().error("Cannot remove crash report '{}': {}", path.string(), error.message());
}

} // namespace

CrashReportSender::CrashReportSender() {
    initCurlOnce();
}

CrashReportSender::~CrashReportSender() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear(); // pending reports stay on disk for the next start
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

CrashReportSender::Endpoint CrashReportSender::parseDsn(std::string_view dsn) {
    if (dsn.empty())
        return {};
    UrlHandle url;
    const std::string text(dsn);
    if (!url.handle || curl_url_set(url.handle, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return {};
    const std::string scheme = url.get(CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https")
        return {};
    Endpoint endpoint;
    endpoint.user = url.get(CURLUPART_USER, CURLU_URLDECODE);
    curl_url_set(url.handle, CURLUPART_USER, nullptr, 0);
    curl_url_set(url.handle, CURLUPART_PASSWORD, nullptr, 0);
    endpoint.url = url.get(CURLUPART_URL);
    return endpoint;
}

std::string CrashReportSender::redactDsn(std::string_view dsn) {
    if (dsn.empty())
        return "(none)";
    UrlHandle url;
    const std::string text(dsn);
    if (!url.handle || curl_url_set(url.handle, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return "(invalid)";
    const bool hasUser = !url.get(CURLUPART_USER).empty() || !url.get(CURLUPART_PASSWORD).empty();
    curl_url_set(url.handle, CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(url.handle, CURLUPART_USER, hasUser ? "***" : nullptr, 0);
    return url.get(CURLUPART_URL);
}

void CrashReportSender::setEndpoint(Endpoint endpoint) {
    std::lock_guard lock(m_mutex);
    m_endpoint = std::move(endpoint);
}

CrashReportSender::Endpoint CrashReportSender::endpoint() const {
    std::lock_guard lock(m_mutex);
    return m_endpoint;
}

std::future<PendingReportsResult> CrashReportSender::sendPending(std::filesystem::path folder) {
    auto promise = std::make_shared<std::promise<PendingReportsResult>>();
    auto future = promise->get_future();
    const Endpoint target = endpoint();
    enqueue([this, promise, folder = std::move(folder), target] {
        promise->set_value(sendPendingNow(folder, target));
    });
    return future;
}

void CrashReportSender::post(std::string body) {
    const Endpoint target = endpoint();
    if (!target.isValid())
        return;
    enqueue([this, target, body = std::move(body)] {
        const long status = postNow(target, body);
        if (status < 200 || status > 299)
            getLogger().warn("Crash report service did not take the event (HTTP {})", status);
    });
}

bool CrashReportSender::flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_jobs.empty() && !m_busy; });
}

void CrashReportSender::enqueue(std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return;
    m_jobs.push_back(std::move(job));
    if (!m_worker.joinable())
        m_worker = std::thread([this] { run(); });
    m_wake.notify_one();
}

void CrashReportSender::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            break;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

long CrashReportSender::postNow(const Endpoint& endpoint, const std::string& body) {
    if (!endpoint.isValid())
        return 0;
    CURL* curl = curl_easy_init();
    if (!curl)
        return 0;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // No "100-continue" round trip: the bodies are small and some servers never answer it.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, endpoint.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    if (!endpoint.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, endpoint.user.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(kRequestTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_stopping);

    long status = 0;
    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    else
        getLogger().warn("Crash report service not reached: {}", curl_easy_strerror(result));
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

PendingReportsResult CrashReportSender::sendPendingNow(const std::filesystem::path& folder,
                                                       const Endpoint& endpoint) {
    PendingReportsResult result;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const auto name = it->path().filename().string();
        if (!it->is_regular_file(error))
            continue;
        if (endsWith(name, CrashReport::kFileSuffix)) {
            files.push_back(it->path());
        } else if (endsWith(name, CrashReport::kPartialSuffix)) {
            // A partial report whose writer is gone: the handler died half-way; what it wrote is kept.
            const auto written = it->last_write_time(error);
            if (!error && std::filesystem::file_time_type::clock::now() - written > kPartialReportAge)
                files.push_back(it->path());
        }
    }
    if (error && error != std::errc::no_such_file_or_directory)
        getLogger().error("Cannot read the crash report folder '{}': {}", folder.string(), error.message());
    std::sort(files.begin(), files.end());

    bool reachable = endpoint.isValid();
    for (const auto& path : files) {
        const ReportFile file = readReportFile(path);
        if (!file.readable) {
            getLogger().warn("Cannot read crash report '{}'; kept for the next start", path.string());
            ++result.kept;
            continue;
        }
        const auto report = CrashReport::parse(file.text);
        if (!report) {
            getLogger().error("Removed unreadable crash report '{}'", path.string());
            removeFile(path);
            ++result.removed;
            continue;
        }
        if (!reachable || m_stopping) {
            ++result.kept;
            continue;
        }
        const long status = postNow(endpoint, report->toJson());
        if (status >= 200 && status <= 299) {
            getLogger().info("Sent crash report '{}'", path.string());
            removeFile(path);
            ++result.sent;
        } else {
            getLogger().warn("Crash report '{}' was not accepted (HTTP {}); kept for the next start",
                             path.string(), status);
            ++result.kept;
            // Without an answer the other reports would only wait for the same time-out.
            if (status == 0)
                reachable = false;
        }
    }
    return result;
}

} // namespace F2

#include "engine/core/SentryDesktop.h"

#include "engine/base/Logger.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/CrashReport.h"
#include "engine/platform/Folders.h"

#include <csignal>
#include <ctime>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <system_error>
#include <unistd.h>

namespace F2 {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(JsonWriter& writer, std::string_view text) {
    const std::string valid = toValidUtf8(text);
    writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

// Event attributes travel as texts; objects keep their shape with texts inside.
void writeAsText(JsonWriter& writer, const rapidjson::Value& value) {
    if (value.IsObject()) {
        writer.StartObject();
        for (const auto& member : value.GetObject()) {
            writeString(writer, {member.name.GetString(), member.name.GetStringLength()});
            writeAsText(writer, member.value);
        }
        writer.EndObject();
    } else if (value.IsString()) {
        writeString(writer, {value.GetString(), value.GetStringLength()});
    } else {
        writeString(writer, jsonText(value));
    }
}

std::string cleanOption(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

} // namespace

SentryDesktop& SentryDesktop::instance() {
    static SentryDesktop crashReporting;
    return crashReporting;
}

SentryDesktop::SentryDesktop() {
    // The logger must outlive this object, whose worker may still log while it stops.
    getLogger();
    m_sender = std::make_unique<CrashReportSender>();
}

SentryDesktop::~SentryDesktop() = default;

void SentryDesktop::setDsn(std::string dsn) {
    auto endpoint = CrashReportSender::parseDsn(dsn);
    if (!dsn.empty() && !endpoint.isValid())
        getLogger().error("Crash report address {} is not an http(s) URL; reports stay on disk",
                          CrashReportSender::redactDsn(dsn));
    m_sender->setEndpoint(std::move(endpoint));
    std::lock_guard lock(m_mutex);
    m_dsn = std::move(dsn);
}

void SentryDesktop::setRelease(std::string release) {
    std::lock_guard lock(m_mutex);
    m_release = cleanOption(std::move(release));
}

void SentryDesktop::setEnvironment(std::string environment) {
    std::lock_guard lock(m_mutex);
    m_environment = cleanOption(std::move(environment));
}

void SentryDesktop::setDatabasePath(const std::filesystem::path& folder) {
    std::lock_guard lock(m_mutex);
    m_databasePath = folder;
}

void SentryDesktop::setHandlerPath(const std::filesystem::path& folder) {
    getLogger().debug("Crash reports are written in-process; no handler is started from '{}'",
                      folder.string());
}

std::filesystem::path SentryDesktop::databasePath() const {
    std::lock_guard lock(m_mutex);
    return m_databasePath.empty() ? defaultDatabasePath() : m_databasePath;
}

std::filesystem::path SentryDesktop::defaultDatabasePath() {
    return std::filesystem::path(platform::Folders::dataFolder()) / "crashes" / "";
}

bool SentryDesktop::init() {
    std::error_code error;
    // Absolute, so that the handler still finds it after the working folder changed.
    const auto folder = std::filesystem::absolute(databasePath(), error);
    if (!error)
        std::filesystem::create_directories(folder, error);
    if (error) {
        getLogger().error("Cannot create the crash report folder '{}': {}", folder.string(), error.message());
        return false;
    }
    CrashHandler::attachLogSink();
    CrashHandler::setUserId(m_userId.load());
    std::string release, environment, dsn;
    {
        std::lock_guard lock(m_mutex);
        release = m_release;
        environment = m_environment;
        dsn = m_dsn;
    }
    if (!CrashHandler::install({folder, release, environment})) {
        getLogger().error("Crash handlers could not be installed");
        return false;
    }
    m_initialized = true;
    getLogger().info("Crash reporting started: release '{}', environment '{}', reports in '{}', sent to {}",
                     release, environment, folder.string(), CrashReportSender::redactDsn(dsn));
    sendPendingReports();
    return true;
}

void SentryDesktop::setUser(std::int64_t id) {
    m_userId = id;
    CrashHandler::setUserId(id);
}

bool SentryDesktop::captureEvent(std::string_view jsonDocument) {
    rapidjson::Document document;
    document.Parse(jsonDocument.data(), jsonDocument.size());
    if (document.HasParseError()) {
        getLogger().error("Crash report event is not JSON: {} at {}",
                          rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return false;
    }
    return captureEvent(static_cast<const rapidjson::Value&>(document));
}

bool SentryDesktop::captureEvent(const rapidjson::Value& document) {
    if (!m_initialized || !document.IsObject())
        return false;
    const auto level = document.FindMember("level");
    if (level == document.MemberEnd() || !level->value.IsString() ||
        std::string_view(level->value.GetString(), level->value.GetStringLength()) != "error")
        return false;

    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("type");
    writer.String("event");
    writer.Key("time");
    writer.Int64(static_cast<std::int64_t>(std::time(nullptr)));
    writer.Key("release");
    std::unique_lock lock(m_mutex);
    writeString(writer, m_release);
    writer.Key("environment");
    writeString(writer, m_environment);
    lock.unlock();
    writer.Key("user_id");
    writer.Int64(m_userId.load());
    writer.Key("event");
    writeAsText(writer, document);
    writer.EndObject();
    m_sender->post({buffer.GetString(), buffer.GetSize()});
    return m_sender->endpoint().isValid();
}

std::future<PendingReportsResult> SentryDesktop::sendPendingReports() {
    return m_sender->sendPending(databasePath());
}

bool SentryDesktop::flush(std::chrono::milliseconds timeout) {
    return m_sender->flush(timeout);
}

void SentryDesktop::produceTestCrash() {
    std::raise(SIGSEGV);
    // Only reached when the signal was ignored or handled without ending the process.
    std::abort();
}

} // namespace F2

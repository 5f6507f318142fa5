#include "engine/net/curl/TrafficSnifferLog.h"

#include "engine/io/FileDevice.h"
#include "engine/net/http/TrafficMask.h"

#include <fmt/format.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace F2 {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void field(Writer& writer, const char* name, const std::string& value) {
    writer.Key(name);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// The members every entry starts with.
void startEntry(Writer& writer, const char* direction, const std::string& uri, const std::string& cookies,
                bool post) {
    writer.StartObject();
    field(writer, "direction", direction);
    field(writer, "type", "curl");
    field(writer, "uri", core::http::maskUri(core::http::Uri(uri)));
    field(writer, "cookies", core::http::maskCookieText(cookies));
    writer.Key("post");
    writer.Bool(post);
}

} // namespace

TrafficSnifferLog& TrafficSnifferLog::instance() {
    static TrafficSnifferLog* log = new TrafficSnifferLog(); // lives until the process ends
    return *log;
}

bool TrafficSnifferLog::open(const std::string& path) {
    auto file = std::make_unique<io::FileDevice>();
    if (!file->open(path, io::IODevice::WriteOnly | io::IODevice::OpenOrCreate))
        return false;
    std::lock_guard lock(m_mutex);
    m_file = std::move(file);
    m_entries.clear();
    return true;
}

void TrafficSnifferLog::close() {
    std::lock_guard lock(m_mutex);
    m_file.reset();
}

bool TrafficSnifferLog::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_file != nullptr;
}

std::vector<std::string> TrafficSnifferLog::entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

void TrafficSnifferLog::append(const std::string& line) {
    std::lock_guard lock(m_mutex);
    if (!m_file)
        return;
    m_entries.push_back(line);
    const std::string withEnd = line + "\n";
    m_file->seek(m_file->size());
    m_file->write(withEnd.data(), static_cast<std::int64_t>(withEnd.size()));
}

void TrafficSnifferLog::logRequest(const std::string& uri, const std::string& cookies, bool post,
                                   const std::map<std::string, std::string>& headers,
                                   const std::string& body) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    startEntry(writer, "sent", uri, cookies, post);
    writer.Key("headers");
    writer.StartObject();
    for (const auto& [name, value] : headers)
        field(writer, name.c_str(), core::http::maskHeaderValue(name, value));
    writer.EndObject();
    field(writer, "body", core::http::maskBody(body));
    writer.EndObject();
    append(std::string(buffer.GetString(), buffer.GetSize()));
}

void TrafficSnifferLog::logResponse(const std::string& uri, const std::string& cookies, bool post,
                                    const std::string& status, const std::string& body) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    startEntry(writer, "received", uri, cookies, post);
    field(writer, "status", status);
    field(writer, "body", core::http::maskBody(body));
    writer.EndObject();
    append(std::string(buffer.GetString(), buffer.GetSize()));
}

void TrafficSnifferLog::logFrame(const char* direction, const std::string& url, std::string_view message,
                                 bool binary) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    field(writer, "direction", direction);
    field(writer, "type", "websocket");
    field(writer, "uri", core::http::maskUri(core::http::Uri(url)));
    field(writer, "body", binary ? fmt::format("<{} bytes>", message.size()) : core::http::maskBody(message));
    writer.EndObject();
    append(std::string(buffer.GetString(), buffer.GetSize()));
}

TrafficSnifferLog* trafficSnifferEnabled() {
    TrafficSnifferLog& log = TrafficSnifferLog::instance();
    return log.isOpen() ? &log : nullptr;
}

} // namespace F2

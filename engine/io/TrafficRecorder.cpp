#include "engine/io/TrafficRecorder.h"

#include "engine/io/FileDevice.h"

#include <fmt/format.h>
#include <mutex>

namespace F2 {
namespace {

enum class Setting { NeverSet, Enabled, Disabled };

struct Recorder {
    std::mutex mutex;
    Setting setting = Setting::NeverSet;
    std::unique_ptr<io::FileDevice> file;
};

Recorder& recorder() {
    static Recorder* instance = new Recorder(); // lives until the process ends
    return *instance;
}

// Commas and quotes inside a field would shift the columns.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c == '\r' || c == '\n' ? ' ' : c;
    }
    return quoted + '"';
}

} // namespace

NetworkTrafficEvent::NetworkTrafficEvent(std::string protocol, std::int32_t number, std::string host,
                                         std::string name, std::int64_t startMs, std::int64_t endMs,
                                         std::uint32_t bytesSent, std::uint32_t bytesReceived)
    : protocol(std::move(protocol))
    , number(number)
    , host(std::move(host))
    , name(std::move(name))
    , startMs(startMs)
    , endMs(endMs)
    , bytesSent(bytesSent)
    , bytesReceived(bytesReceived) {}

void TrafficRecord::finish() {
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    if (!r.file || !m_request)
        return;
    const NetworkTrafficEvent& e = *m_request;
    std::string name = e.name;
    if (!m_succeeded && m_failureText.empty())
        name += " failed";
    const std::string line =
        fmt::format("{},{},{},{},{},{},{},{},{},{}\n", csvField(name), csvField(e.host), csvField(e.protocol),
                    e.number, e.startMs, e.endMs, e.bytesSent, e.bytesReceived, m_succeeded ? "ok" : "failed",
                    csvField(m_failureText));
    r.file->seek(r.file->size());
    r.file->write(line.data(), static_cast<std::int64_t>(line.size()));
}

bool trafficRecorderActive() {
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    return r.file != nullptr || r.setting != Setting::Disabled;
}

void setTrafficRecorderEnabled(bool enabled) {
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    r.setting = enabled ? Setting::Enabled : Setting::Disabled;
}

bool startTrafficRecorder(const std::string& fileName) {
    if (fileName.empty()) {
        stopTrafficRecorder();
        return false;
    }
    auto file = std::make_unique<io::FileDevice>();
    if (!file->open(fileName + ".csv", io::IODevice::WriteOnly | io::IODevice::OpenOrCreate))
        return false;
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    r.file = std::move(file);
    return true;
}

void stopTrafficRecorder() {
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    r.file.reset();
}

} // namespace F2

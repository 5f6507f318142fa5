#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace F2 {

namespace io {
class FileDevice;
}

// The automation traffic sniffer's log of HTTP exchanges and websocket messages: one JSON line per entry
// (direction "sent" or "received", type "curl" or "websocket"). What it writes never holds a password,
// session id, token or cookie value: those are masked on the way in.
class TrafficSnifferLog {
public:
    static TrafficSnifferLog& instance();

    // Starts writing to `path` (appended to); false when it cannot be opened. Entries are also kept in
    // memory while the log is enabled.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    void logRequest(const std::string& uri, const std::string& cookies, bool post,
                    const std::map<std::string, std::string>& headers, const std::string& body);
    void logResponse(const std::string& uri, const std::string& cookies, bool post, const std::string& status,
                     const std::string& body);
    // One websocket message (type "websocket", direction "sent" or "received"): the address and the
    // message text; a binary message stands as its size.
    void logFrame(const char* direction, const std::string& url, std::string_view message, bool binary);

    // The entries written since the log was opened.
    std::vector<std::string> entries() const;

private:
    TrafficSnifferLog() = default;
    void append(const std::string& line);

    mutable std::mutex m_mutex;
    std::unique_ptr<io::FileDevice> m_file;
    std::vector<std::string> m_entries;
};

// The sniffer's log while it records, else null.
TrafficSnifferLog* trafficSnifferEnabled();

} // namespace F2

#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

// One measured network exchange.
struct NetworkTrafficEvent {
    NetworkTrafficEvent() = default;
    NetworkTrafficEvent(std::string protocol, std::int32_t number, std::string host, std::string name,
                        std::int64_t startMs, std::int64_t endMs, std::uint32_t bytesSent,
                        std::uint32_t bytesReceived);

    std::string protocol;
    std::int32_t number = 0;
    std::string host;
    std::string name;
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    std::uint32_t bytesSent = 0;
    std::uint32_t bytesReceived = 0;
};

// A record of one exchange for the traffic file. finish() hands it to the recorder, which writes it only
// while it records; otherwise nothing happens.
class TrafficRecord {
public:
    TrafficRecord() = default;
    void setRequest(std::shared_ptr<NetworkTrafficEvent> request) { m_request = std::move(request); }
    void setSucceeded(bool succeeded) { m_succeeded = succeeded; }
    void setFailureText(std::string text) { m_failureText = std::move(text); }
    const std::string& failureText() const { return m_failureText; }
    // A failed record without a failure text is reported under the request's name plus " failed".
    void finish();

private:
    std::shared_ptr<NetworkTrafficEvent> m_request;
    bool m_succeeded = false;
    std::string m_failureText;
};

// The gate of the measuring code: true while the recorder writes its file, while its enable setting was
// never set, or when that setting was last set to true.
bool trafficRecorderActive();
void setTrafficRecorderEnabled(bool enabled);
// Starts recording into `fileName` followed by ".csv" (appended to); false, logged, when it cannot be
// opened. An empty name stops recording.
bool startTrafficRecorder(const std::string& fileName);
void stopTrafficRecorder();

} // namespace F2

#pragma once

#include <cstdint>
#include <string>

class WSMessage;

// What is kept of a received message when its receipt is reported further.
struct WSMessageInfo {
    WSMessageInfo() = default;
    // Stamps the record with the server-synchronised clock.
    explicit WSMessageInfo(const WSMessage& message);

    int64_t receivedAt = 0;
    int32_t status = 0;
    std::string requestId;
    std::string name;
};

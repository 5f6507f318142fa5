#pragma once

#include <atomic>
#include <cstdint>

namespace F2 {

// Traffic of the websocket connection that counts in the program's statistics (the "default" channel),
// counted by the websocket client from its network threads.
struct SocketStatistics {
    std::atomic<std::uint32_t> bytesIn{0};
    std::atomic<std::uint32_t> bytesOut{0};
    std::atomic<std::uint32_t> disconnects{0};
    std::atomic<std::uint32_t> connects{0};
};

SocketStatistics& socketStatistics();

} // namespace F2

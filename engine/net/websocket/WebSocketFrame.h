#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace F2::websocket {

enum Opcode : std::uint8_t {
    Continuation = 0,
    Text = 1,
    Binary = 2,
    Close = 8,
    Ping = 9,
    Pong = 10,
};

inline constexpr std::uint8_t kFinBit = 0x80;
inline constexpr std::uint8_t kRsv1Bit = 0x40;
inline constexpr std::uint8_t kMaskBit = 0x80;
// The end of every permessage-deflate message, which the sender strips and the receiver adds back.
inline constexpr std::array<std::uint8_t, 4> kDeflateTail = {0x00, 0x00, 0xFF, 0xFF};
inline constexpr std::uint32_t kMaxControlPayload = 125;

// Close codes the client sends when it fails a connection.
inline constexpr std::uint16_t kCloseProtocolError = 1002;
inline constexpr std::uint16_t kCloseInvalidPayload = 1007;
inline constexpr std::uint16_t kCloseTooBig = 1009;

// One frame as the client sends it: FIN set, RSV1 when `compressed`, the length in its shortest form and
// the payload masked with `key`, in a vector of exactly the frame's size.
std::vector<std::uint8_t> encodeFrame(std::uint8_t opcode, bool compressed, const std::uint8_t* payload,
                                      std::uint32_t size, const std::array<std::uint8_t, 4>& key);

} // namespace F2::websocket

#include "engine/net/websocket/WebSocketFrame.h"

namespace F2::websocket {

std::vector<std::uint8_t> encodeFrame(std::uint8_t opcode, bool compressed, const std::uint8_t* payload,
                                      std::uint32_t size, const std::array<std::uint8_t, 4>& key) {
    const std::size_t lengthBytes = size < 126 ? 0 : size < 65536 ? 2 : 8;
    std::vector<std::uint8_t> frame(2 + lengthBytes + 4 + size);
    frame[0] = static_cast<std::uint8_t>(kFinBit | (compressed ? kRsv1Bit : 0) | (opcode & 0x0F));
    if (lengthBytes == 0) {
        frame[1] = static_cast<std::uint8_t>(kMaskBit | size);
    } else {
        frame[1] = static_cast<std::uint8_t>(kMaskBit | (lengthBytes == 2 ? 126 : 127));
        const std::uint64_t length = size;
        for (std::size_t i = 0; i < lengthBytes; ++i)
            frame[2 + i] = static_cast<std::uint8_t>(length >> (8 * (lengthBytes - 1 - i)));
    }
    std::uint8_t* out = frame.data() + 2 + lengthBytes;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = key[i];
    out += 4;
    for (std::uint32_t i = 0; i < size; ++i)
        out[i] = payload[i] ^ key[i & 3];
    return frame;
}

} // namespace F2::websocket

#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include <zlib.h>

namespace F2::websocket {

// The client's permessage-deflate compressor: one raw deflate stream at the fastest level, created on
// first use, keeping its window from message to message unless no context takeover was agreed.
class MessageDeflater {
public:
    MessageDeflater() = default;
    ~MessageDeflater();
    MessageDeflater(const MessageDeflater&) = delete;
    MessageDeflater& operator=(const MessageDeflater&) = delete;

    // Compresses one whole message; on success data() and size() give it without the 00 00 FF FF tail
    // until the next call. False when the stream cannot be made, deflate fails or its output lacks the tail.
    bool compress(const std::uint8_t* data, std::uint32_t size, int windowBits, bool noContextTakeover);
    const std::uint8_t* data() const { return m_output.data(); }
    std::uint32_t size() const { return m_size; }

    // Ends and frees the stream; the next message starts a new one.
    void end();

private:
    std::unique_ptr<z_stream> m_stream;
    std::vector<std::uint8_t> m_output;
    std::uint32_t m_size = 0;
};

} // namespace F2::websocket

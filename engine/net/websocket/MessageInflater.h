#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include <zlib.h>

namespace F2::websocket {

// The client's permessage-deflate decompressor: one raw inflate stream, created on the first compressed
// message, keeping its window from message to message unless the server agreed not to. The output
// buffer starts at 16 KiB, doubles as needed up to the caller's limit and is reused.
class MessageInflater {
public:
    enum class Result { Inflated, Failed, TooLarge };

    MessageInflater() = default;
    ~MessageInflater();
    MessageInflater(const MessageInflater&) = delete;
    MessageInflater& operator=(const MessageInflater&) = delete;

    // Inflates one message: `size` bytes at `data`, which must already end with the 00 00 FF FF tail.
    // TooLarge as soon as the output would pass `limit` bytes, so a small message that unpacks into
    // gigabytes costs no more than the limit.
    Result inflate(const std::uint8_t* data, std::size_t size, int windowBits, bool noContextTakeover,
                   std::size_t limit);
    const char* data() const { return reinterpret_cast<const char*>(m_output.data()); }
    std::size_t size() const { return m_size; }

    void end();

private:
    std::unique_ptr<z_stream> m_stream;
    std::vector<std::uint8_t> m_output;
    std::size_t m_size = 0;
};

} // namespace F2::websocket

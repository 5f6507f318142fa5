#include "engine/net/websocket/MessageInflater.h"

#include <algorithm>

namespace F2::websocket {
namespace {

constexpr std::size_t kFirstOutputSize = 16384;

} // namespace

MessageInflater::~MessageInflater() {
    end();
}

void MessageInflater::end() {
    if (m_stream) {
        inflateEnd(m_stream.get());
        m_stream.reset();
    }
}

MessageInflater::Result MessageInflater::inflate(const std::uint8_t* data, std::size_t size, int windowBits,
                                                 bool noContextTakeover, std::size_t limit) {
    m_size = 0;
    if (!m_stream) {
        auto stream = std::make_unique<z_stream>();
        if (inflateInit2(stream.get(), windowBits) != Z_OK)
            return Result::Failed;
        m_stream = std::move(stream);
    }
    // One byte beyond the limit tells a message of exactly the limit from a larger one.
    const std::size_t capacity = limit + 1;
    if (m_output.empty())
        m_output.resize(std::min(kFirstOutputSize, capacity));

    z_stream& stream = *m_stream;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::size_t produced = 0;
    Result outcome = Result::Inflated;
    bool streamEnded = false;
    for (;;) {
        std::size_t room = std::min(m_output.size(), capacity);
        if (produced == room) {
            if (room == capacity) {
                outcome = Result::TooLarge;
                break;
            }
            m_output.resize(std::min(m_output.size() * 2, capacity));
            room = m_output.size();
        }
        stream.next_out = m_output.data() + produced;
        stream.avail_out = static_cast<uInt>(room - produced);
        const int result = ::inflate(&stream, Z_SYNC_FLUSH);
        produced = static_cast<std::size_t>(stream.next_out - m_output.data());
        if (result == Z_STREAM_END) {
            // A final block ends the stream; the next message starts a new one.
            streamEnded = true;
            break;
        }
        if (result == Z_BUF_ERROR && stream.avail_out > 0)
            break; // nothing left to do: all input taken, no output pending
        if (result != Z_OK && result != Z_BUF_ERROR) {
            outcome = Result::Failed;
            break;
        }
        if (stream.avail_in == 0 && stream.avail_out > 0)
            break;
    }
    if (produced > limit)
        outcome = Result::TooLarge;
    if (outcome != Result::Inflated) {
        end();
        return outcome;
    }
    if (streamEnded || noContextTakeover)
        inflateReset(&stream);
    m_size = produced;
    return outcome;
}

} // namespace F2::websocket

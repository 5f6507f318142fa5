#include "engine/net/websocket/MessageDeflater.h"

#include "engine/net/websocket/WebSocketFrame.h"

#include <algorithm>
#include <cstring>

namespace F2::websocket {

MessageDeflater::~MessageDeflater() {
    end();
}

void MessageDeflater::end() {
    if (m_stream) {
        deflateEnd(m_stream.get());
        m_stream.reset();
    }
}

bool MessageDeflater::compress(const std::uint8_t* data, std::uint32_t size, int windowBits,
                               bool noContextTakeover) {
    m_size = 0;
    if (!m_stream) {
        auto stream = std::make_unique<z_stream>();
        if (deflateInit2(stream.get(), 1, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        m_stream = std::move(stream);
    }
    const std::size_t bound = deflateBound(m_stream.get(), size) + kDeflateTail.size();
    if (m_output.size() < bound)
        m_output.resize(bound);

    static const std::uint8_t kNothing = 0;
    m_stream->next_in = const_cast<Bytef*>(size > 0 ? data : &kNothing);
    m_stream->avail_in = size;
    std::size_t produced = 0;
    int result = Z_OK;
    // One call in practice; the loop only guards against a bound that was too small.
    do {
        if (produced == m_output.size())
            m_output.resize(m_output.size() * 2);
        m_stream->next_out = m_output.data() + produced;
        m_stream->avail_out = static_cast<uInt>(m_output.size() - produced);
        result = deflate(m_stream.get(), Z_SYNC_FLUSH);
        produced = m_output.size() - m_stream->avail_out;
    } while (result == Z_OK && m_stream->avail_out == 0);

    const bool ok = result != Z_STREAM_ERROR && m_stream->avail_in == 0 && produced >= kDeflateTail.size() &&
                    std::memcmp(m_output.data() + produced - kDeflateTail.size(), kDeflateTail.data(),
                                kDeflateTail.size()) == 0;
    if (noContextTakeover || !ok)
        end();
    if (!ok)
        return false;
    m_size = static_cast<std::uint32_t>(produced - kDeflateTail.size());
    return true;
}

} // namespace F2::websocket

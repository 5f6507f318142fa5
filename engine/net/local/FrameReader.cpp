#include "engine/net/local/FrameReader.h"

#include "engine/base/Logger.h"
#include "engine/text/Base64.h"

namespace F2::io {

Message FrameReader::decode(std::string_view base64Text) {
    return Message::fromJson(base64Decode(base64Text));
}

void FrameReader::feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (m_state == Outside) {
            const auto open = bytes.find('{', at);
            if (open == std::string_view::npos)
                return;
            m_state = Inside;
            at = open + 1;
            continue;
        }
        const auto close = bytes.find('}', at);
        const std::string_view piece =
            bytes.substr(at, close == std::string_view::npos ? bytes.npos : close - at);
        if (!m_oversized && m_buffer.size() + piece.size() > kMaxFrameSize) {
            getLogger().error("Dropping a local message frame larger than {} bytes", kMaxFrameSize);
            m_oversized = true;
            m_buffer.clear();
        }
        if (!m_oversized)
            m_buffer.append(piece);
        if (close == std::string_view::npos)
            return;
        m_state = Outside;
        at = close + 1;
        const bool dropped = m_oversized;
        m_oversized = false;
        const Message message = dropped ? Message() : decode(m_buffer);
        m_buffer.clear();
        if (!dropped && onFrame)
            onFrame(message);
    }
}

} // namespace F2::io

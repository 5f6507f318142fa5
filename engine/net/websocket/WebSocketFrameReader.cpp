#include "engine/net/websocket/WebSocketFrameReader.h"

#include "engine/net/websocket/WebSocketFrame.h"

#include <algorithm>
#include <cstring>

namespace F2::websocket {
namespace {

constexpr std::uint8_t kRsv2Rsv3Bits = 0x30;
constexpr std::uint8_t kOpcodeBits = 0x0F;

bool isControl(std::uint8_t opcode) {
    return opcode >= Close;
}

bool isKnownOpcode(std::uint8_t opcode) {
    return opcode == Continuation || opcode == Text || opcode == Binary || opcode == Close ||
           opcode == Ping || opcode == Pong;
}

} // namespace

bool isValidUtf8(const char* text, std::size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < size) {
        // Runs of ASCII, the bulk of what the platform sends, eight bytes at a time.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The well-formed sequences: the lead fixes the length and the range of the second byte.
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

void WebSocketFrameReader::reset() {
    m_state = Idle;
    m_bytesNeeded = 0;
    m_firstByte = 0;
    m_frameLength = 0;
    m_messageOpcode = 0;
    m_messageCompressed = false;
    m_messageLength = 0;
}

void WebSocketFrameReader::start(const PerMessageDeflate& deflate, std::uint32_t maxMessageSize) {
    reset();
    m_deflate = deflate;
    m_maxMessageSize = maxMessageSize;
    expectHeader();
}

void WebSocketFrameReader::expectHeader() {
    m_state = Header;
    m_bytesNeeded = 2;
}

WebSocketFrameReader::Event WebSocketFrameReader::fail(std::uint16_t closeCode, const char* reason) {
    m_closeCode = closeCode;
    m_failure = reason;
    // Nothing more is read from a failed stream.
    m_state = Idle;
    m_bytesNeeded = 0;
    return Event::ProtocolError;
}

WebSocketFrameReader::Event WebSocketFrameReader::consume(const std::uint8_t* data, std::uint32_t count) {
    switch (m_state) {
    case Header: {
        if (count < 2)
            break;
        m_firstByte = data[0];
        if (data[1] & kMaskBit)
            return fail(kCloseProtocolError, "masked frame from the server");
        m_shortLength = data[1] & 0x7F;
        if (const Event checked = checkHeader(); checked != Event::None)
            return checked;
        if (m_shortLength == 126 || m_shortLength == 127) {
            m_state = ExtendedLength;
            m_bytesNeeded = m_shortLength == 126 ? 2 : 8;
            return Event::None;
        }
        return lengthKnown(m_shortLength);
    }
    case ExtendedLength: {
        if (count < m_bytesNeeded)
            break;
        std::uint64_t length = 0;
        for (std::uint32_t i = 0; i < m_bytesNeeded; ++i)
            length = length << 8 | data[i];
        if (length >> 63)
            return fail(kCloseProtocolError, "frame length with its highest bit set");
        return lengthKnown(length);
    }
    case Payload:
        if (count < m_frameLength)
            break;
        return processFrame(data, m_frameLength);
    case Idle:
        break;
    }
    m_closeCode = kCloseProtocolError;
    m_failure = "frame reader in no known state";
    return Event::InternalError;
}

WebSocketFrameReader::Event WebSocketFrameReader::checkHeader() {
    const std::uint8_t opcode = m_firstByte & kOpcodeBits;
    const bool fin = m_firstByte & kFinBit;
    if (!isKnownOpcode(opcode))
        return fail(kCloseProtocolError, "reserved opcode");
    if (m_firstByte & kRsv2Rsv3Bits)
        return fail(kCloseProtocolError, "RSV2 or RSV3 set without an extension that defines them");
    if (m_firstByte & kRsv1Bit) {
        if (!m_deflate.accepted)
            return fail(kCloseProtocolError, "RSV1 set without permessage-deflate");
        if (opcode != Text && opcode != Binary)
            return fail(kCloseProtocolError, "RSV1 set on a continuation or control frame");
    }
    if (isControl(opcode)) {
        if (!fin)
            return fail(kCloseProtocolError, "fragmented control frame");
        if (m_shortLength > kMaxControlPayload)
            return fail(kCloseProtocolError, "control frame longer than 125 bytes");
    } else if (opcode == Continuation) {
        if (m_messageOpcode == 0)
            return fail(kCloseProtocolError, "continuation frame without a message in progress");
    } else if (m_messageOpcode != 0) {
        return fail(kCloseProtocolError, "new message inside a fragmented one");
    }
    return Event::None;
}

WebSocketFrameReader::Event WebSocketFrameReader::lengthKnown(std::uint64_t length) {
    const std::uint8_t opcode = m_firstByte & kOpcodeBits;
    if (length > m_maxMessageSize ||
        (opcode == Continuation && length > std::uint64_t(m_maxMessageSize) - m_messageLength))
        return fail(kCloseTooBig, "frame or message longer than the limit");
    m_frameLength = static_cast<std::uint32_t>(length);
    if (m_frameLength == 0)
        return processFrame(nullptr, 0);
    m_state = Payload;
    m_bytesNeeded = m_frameLength;
    return Event::None;
}

WebSocketFrameReader::Event WebSocketFrameReader::processFrame(const std::uint8_t* payload,
                                                               std::uint32_t size) {
    const std::uint8_t opcode = m_firstByte & kOpcodeBits;
    const bool fin = m_firstByte & kFinBit;
    expectHeader();
    switch (opcode) {
    case Continuation: {
        if (m_messageBuffer.size() < m_messageLength + size)
            m_messageBuffer.resize(m_messageLength + size);
        if (size > 0)
            std::memcpy(m_messageBuffer.data() + m_messageLength, payload, size);
        m_messageLength += size;
        if (!fin)
            return Event::None;
        const Event delivered = deliver(m_messageBuffer.data(), m_messageLength, m_messageLength);
        m_messageOpcode = 0;
        m_messageCompressed = false;
        m_messageLength = 0;
        return delivered;
    }
    case Text:
    case Binary:
        m_messageOpcode = opcode;
        m_messageCompressed = m_firstByte & kRsv1Bit;
        if (fin) {
            const Event delivered = deliver(payload, size, size);
            m_messageOpcode = 0;
            m_messageCompressed = false;
            return delivered;
        }
        if (m_messageBuffer.size() < size)
            m_messageBuffer.resize(size);
        if (size > 0)
            std::memcpy(m_messageBuffer.data(), payload, size);
        m_messageLength = size;
        return Event::None;
    default:
        m_control = payload;
        m_controlSize = size;
        return opcode == Ping ? Event::Ping : opcode == Pong ? Event::Pong : Event::Close;
    }
}

WebSocketFrameReader::Event WebSocketFrameReader::deliver(const std::uint8_t* payload, std::uint32_t size,
                                                          std::uint32_t wireSize) {
    const bool binary = m_messageOpcode == Binary;
    const char* text = reinterpret_cast<const char*>(payload);
    std::size_t length = size;
    if (m_messageCompressed) {
        // The tail goes behind the payload in the message buffer, so zlib sees one input.
        const std::size_t withTail = std::size_t(size) + kDeflateTail.size();
        const bool inBuffer = payload == m_messageBuffer.data();
        if (m_messageBuffer.size() < withTail)
            m_messageBuffer.resize(withTail);
        if (!inBuffer && size > 0)
            std::memcpy(m_messageBuffer.data(), payload, size);
        std::memcpy(m_messageBuffer.data() + size, kDeflateTail.data(), kDeflateTail.size());
        switch (m_inflater.inflate(m_messageBuffer.data(), withTail, m_deflate.serverWindowBits,
                                   m_deflate.serverNoContextTakeover, m_maxMessageSize)) {
        case MessageInflater::Result::Failed:
            return fail(kCloseProtocolError, "message that does not inflate");
        case MessageInflater::Result::TooLarge:
            return fail(kCloseTooBig, "inflated message longer than the limit");
        case MessageInflater::Result::Inflated:
            break;
        }
        text = m_inflater.data();
        length = m_inflater.size();
    }
    if (!binary && !isValidUtf8(text, length))
        return fail(kCloseInvalidPayload, "text message that is not UTF-8");
    m_message = Message{text, static_cast<std::uint32_t>(length), binary, wireSize};
    return Event::Message;
}

} // namespace F2::websocket

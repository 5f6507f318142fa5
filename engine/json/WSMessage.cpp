#include "engine/json/WSMessage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>

namespace {

bool equalsLowerAscii(const char* text, size_t length, const char* lower) {
    size_t lowerLength = std::strlen(lower);
    if (length != lowerLength)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// The status comes as the number's source text: the integer part, negated modulo 2^32 for a
// leading minus. An integer part beyond 32 bits has no sound reading and fails the message.
bool parseStatus(const char* text, size_t length, int32_t& status) {
    size_t i = 0;
    bool negative = false;
    if (i < length && text[i] == '-') {
        negative = true;
        ++i;
    }
    uint64_t magnitude = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    status = static_cast<int32_t>(bits);
    return true;
}

} // namespace

// A growing text buffer whose size is its room; `used` bytes hold the text.
struct TextBuffer {
    std::string bytes;
    size_t used = 0;
};

// Compact JSON text as RapidJSON's Writer writes it: no white space; strings escaped by its rules
// (quotation mark, backslash and control characters, the last by their one-letter escapes or as
// \u00XX in upper case; everything else as it is); numbers as their source text. No level stack is
// needed: the only state is whether the next item follows another one.
class CompactText {
public:
    void begin(TextBuffer* out) {
        m_out = out;
        m_out->used = 0;
        m_comma = false;
    }
    void open(char bracket) {
        char* p = room(2);
        *p++ = bracket;
        done(p, false);
    }
    void close(char bracket) {
        char* p = m_out->bytes.data() + m_out->used;
        if (m_out->bytes.size() == m_out->used)
            p = grow(1);
        *p++ = bracket;
        done(p, true);
    }
    void key(const char* text, size_t length) {
        string(text, length, 1);
        char* p = m_out->bytes.data() + m_out->used;
        *p++ = ':';
        done(p, false);
    }
    void string(const char* text, size_t length, size_t after = 0) {
        char* p = room(escapedLength(text, length) + after);
        *p++ = '"';
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        size_t run = 0;
        for (size_t i = 0; i < length; ++i) {
            const char escape = kEscapes[bytes[i]];
            if (escape == 0)
                continue;
            p = copy(p, text + run, i - run);
            run = i + 1;
            *p++ = '\\';
            *p++ = escape;
            if (escape == 'u') {
                static constexpr char kHex[] = "0123456789ABCDEF";
                *p++ = '0';
                *p++ = '0';
                *p++ = kHex[bytes[i] >> 4];
                *p++ = kHex[bytes[i] & 15];
            }
        }
        p = copy(p, text + run, length - run);
        *p++ = '"';
        done(p, true);
    }
    void raw(const char* text, size_t length) {
        char* p = room(length);
        done(copy(p, text, length), true);
    }

private:
    static constexpr std::array<char, 256> kEscapes = [] {
        std::array<char, 256> escapes{};
        for (int c = 0; c < 0x20; ++c)
            escapes[c] = 'u';
        escapes['\b'] = 'b';
        escapes['\t'] = 't';
        escapes['\n'] = 'n';
        escapes['\f'] = 'f';
        escapes['\r'] = 'r';
        escapes['"'] = '"';
        escapes['\\'] = '\\';
        return escapes;
    }();

    // Quotation marks included; escapes are rare, so the count is made only when the room is short.
    size_t escapedLength(const char* text, size_t length) const {
        if (m_out->bytes.size() - m_out->used >= 6 * length + 3)
            return 6 * length + 2;
        size_t total = length + 2;
        for (size_t i = 0; i < length; ++i) {
            const char escape = kEscapes[static_cast<unsigned char>(text[i])];
            total += escape == 0 ? 0 : (escape == 'u' ? 5 : 1);
        }
        return total;
    }
    // Where to write `more` bytes after the separator, which is written here.
    char* room(size_t more) {
        char* p = m_out->bytes.size() - m_out->used >= more + 1 ? m_out->bytes.data() + m_out->used
                                                                : grow(more + 1);
        if (m_comma)
            *p++ = ',';
        return p;
    }
    char* grow(size_t more) {
        m_out->bytes.resize(std::max(2 * m_out->bytes.size(), m_out->used + more + 256));
        return m_out->bytes.data() + m_out->used;
    }
    static char* copy(char* p, const char* bytes, size_t length) {
        std::memcpy(p, bytes, length);
        return p + length;
    }
    void done(char* p, bool comma) {
        m_out->used = static_cast<size_t>(p - m_out->bytes.data());
        m_comma = comma;
    }

    TextBuffer* m_out = nullptr;
    bool m_comma = false;
};

// Streaming reader of one message: routing members go into fields, every other member is
// re-written compactly into its own buffer while it is read. The text is read in place, so strings
// and numbers arrive as spans of the reader's copy of it.
class WSMessageReader {
public:
    static constexpr int kMaxDepth = 1000;

    bool Null() {
        return scalar([&] { m_writer.raw("null", 4); }, nullptr, 0, false);
    }
    bool Bool(bool value) {
        return scalar([&] { value ? m_writer.raw("true", 4) : m_writer.raw("false", 5); }, nullptr, 0, false);
    }
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return scalar([&] { m_writer.raw(text, length); }, text, length, true);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return scalar([&] { m_writer.string(text, length); }, text, length, false);
    }

    bool StartObject() { return startContainer(true); }
    bool StartArray() { return startContainer(false); }
    bool EndObject(rapidjson::SizeType) { return endContainer(true); }
    bool EndArray(rapidjson::SizeType) { return endContainer(false); }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (m_capturing) {
            m_writer.key(text, length);
            return true;
        }
        storePending();
        m_expectName = m_expectMsName = m_expectRequestId = m_expectStatus = false;
        m_fieldValue = true;
        if (equalsLowerAscii(text, length, "name")) {
            m_expectName = true;
        } else if (equalsLowerAscii(text, length, "microservicename")) {
            m_expectMsName = true;
        } else if (equalsLowerAscii(text, length, "request_id")) {
            m_expectRequestId = true;
        } else if (equalsLowerAscii(text, length, "status")) {
            m_expectStatus = true;
        } else if (equalsLowerAscii(text, length, "msg")) {
            m_fieldValue = false;
            m_writer.begin(&m_payload);
        } else {
            m_fieldValue = false;
            m_pendingKey.assign(text, length);
            m_writer.begin(&m_scratch);
        }
        if (m_fieldValue) {
            // A routing member that holds a container is read past and dropped.
            m_writer.begin(&m_scratch);
        }
        m_captureRequested = true;
        return true;
    }

    void finish(WSMessage& message) {
        storePending();
        message.m_name = std::move(m_name);
        message.m_msName = std::move(m_msName);
        message.m_requestId = std::move(m_requestId);
        m_payload.bytes.resize(m_payload.used);
        message.m_msg = std::move(m_payload.bytes);
        message.m_params = std::move(m_params);
        message.m_status = m_status;
    }

private:
    template <class WriteFn> bool scalar(WriteFn write, const char* text, size_t length, bool isNumber) {
        if (m_depth == 0)
            return false; // the root must be an object
        if (m_capturing || (m_captureRequested && !m_fieldValue)) {
            m_captureRequested = false;
            write();
            return true;
        }
        m_captureRequested = false;
        if (isNumber) {
            if (m_expectStatus) {
                m_expectStatus = false;
                return parseStatus(text, length, m_status);
            }
            return true;
        }
        if (m_expectStatus) {
            m_expectStatus = false;
            m_status = WSMessage::kStatusNotNumber;
            return true;
        }
        if (!text)
            return true;
        if (m_expectName) {
            m_name.assign(text, length);
            m_expectName = false;
        } else if (m_expectMsName) {
            m_msName.assign(text, length);
            m_expectMsName = false;
        } else if (m_expectRequestId) {
            m_requestId.assign(text, length);
            m_expectRequestId = false;
        }
        return true;
    }

    bool startContainer(bool object) {
        if (m_depth == 0) {
            if (!object)
                return false;
            m_depth = 1;
            return true;
        }
        if (m_depth >= kMaxDepth)
            return false;
        ++m_depth;
        if (m_expectStatus) {
            m_expectStatus = false;
            m_status = WSMessage::kStatusNotNumber;
        }
        if (m_captureRequested) {
            m_captureRequested = false;
            m_capturing = true;
        }
        if (m_capturing)
            m_writer.open(object ? '{' : '[');
        return true;
    }

    bool endContainer(bool object) {
        --m_depth;
        if (m_capturing) {
            m_writer.close(object ? '}' : ']');
            if (m_depth == 1)
                m_capturing = false;
        }
        return true;
    }

    void storePending() {
        if (m_pendingKey.empty())
            return;
        m_params[m_pendingKey].assign(m_scratch.bytes.data(), m_scratch.used);
        m_pendingKey.clear();
        m_scratch.used = 0;
    }

    TextBuffer m_payload;
    TextBuffer m_scratch;
    CompactText m_writer;
    int m_depth = 0;
    bool m_expectName = false;
    bool m_expectMsName = false;
    bool m_expectRequestId = false;
    bool m_expectStatus = false;
    bool m_captureRequested = false;
    bool m_capturing = false;
    bool m_fieldValue = false;
    std::string m_pendingKey;
    std::string m_name;
    std::string m_msName;
    std::string m_requestId;
    std::unordered_map<std::string, std::string> m_params;
    int32_t m_status = 0;
};

WSMessage::WSMessage(std::string name, int32_t status)
    : m_name(std::move(name))
    , m_status(status) {}

WSMessage::WSMessage(WSMessage&& other) noexcept
    : m_name(std::move(other.m_name))
    , m_msName(std::move(other.m_msName))
    , m_requestId(std::move(other.m_requestId))
    , m_msg(std::move(other.m_msg))
    , m_params(std::move(other.m_params))
    , m_status(other.m_status)
    , m_traffic(std::move(other.m_traffic)) {
    other.m_name.clear();
    other.m_msName.clear();
    other.m_requestId.clear();
    other.m_msg.clear();
    other.m_params.clear();
}

WSMessage& WSMessage::operator=(WSMessage&& other) noexcept {
    if (this == &other)
        return *this;
    m_name = std::move(other.m_name);
    m_msName = std::move(other.m_msName);
    m_requestId = std::move(other.m_requestId);
    m_msg = std::move(other.m_msg);
    m_params = std::move(other.m_params);
    m_status = other.m_status;
    m_traffic = std::move(other.m_traffic);
    other.m_name.clear();
    other.m_msName.clear();
    other.m_requestId.clear();
    other.m_msg.clear();
    other.m_params.clear();
    return *this;
}

WSMessage WSMessage::fromText(const char* text, size_t length) {
    WSMessage message;
    if (!text)
        return message;
    if (length == 0)
        length = std::strlen(text);
    // Read in place from a copy that ends in a NUL byte, as a memory stream's range does.
    std::unique_ptr<char[]> copy = std::make_unique_for_overwrite<char[]>(length + 1);
    std::memcpy(copy.get(), text, length);
    copy[length] = '\0';
    WSMessageReader handler;
    rapidjson::InsituStringStream stream(copy.get());
    rapidjson::Reader reader(nullptr, 256);
    if (reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, handler)
            .IsError())
        return message;
    handler.finish(message);
    return message;
}

WSMessage WSMessage::fromSockJSFrame(const char* frame, size_t length) {
    if (!frame)
        return WSMessage();
    if (length == 0)
        length = std::strlen(frame);
    if (length <= 2 || frame[0] != 'a')
        return WSMessage();
    rapidjson::Document document;
    // Iterative: the outer array comes from the peer and may nest arbitrarily.
    document.Parse<rapidjson::kParseIterativeFlag>(frame + 1, length - 1);
    if (document.HasParseError() || !document.IsArray() || document.Empty() || !document[0].IsString())
        return WSMessage();
    const rapidjson::Value& first = document[0];
    if (first.GetStringLength() == 0)
        return WSMessage();
    return fromText(first.GetString(), first.GetStringLength());
}

bool WSMessage::isSuccess() const {
    return m_status == 0 || m_status == 200 || (m_status >= 2000 && m_status <= 2999);
}

std::string WSMessage::toLogString() const {
    return fmt::format(R"({{"name":"{}","msName":"{}","request_id":"{}","status":{}, "msg":{}}})", m_name,
                       m_msName, m_requestId, m_status, m_msg);
}

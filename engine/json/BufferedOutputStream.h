#pragma once

#include "engine/json/JsonOutputStream.h"

#include <cstddef>

namespace F2::json {

// The output stream the RapidJSON writers talk to: collects text in 4096-byte pieces for the sink.
class BufferedOutputStream {
public:
    using Ch = char;
    static constexpr size_t kBufferSize = 4096;

    explicit BufferedOutputStream(JsonOutputStream* sink)
        : m_sink(sink) {}
    BufferedOutputStream(const BufferedOutputStream&) = delete;
    BufferedOutputStream& operator=(const BufferedOutputStream&) = delete;

    void Put(Ch c) {
        if (m_position == kBufferSize)
            Flush();
        m_buffer[m_position++] = c;
    }

    void Flush() {
        if (m_position > 0 && m_sink)
            m_sink->write(m_buffer, static_cast<int64_t>(m_position));
        m_position = 0;
    }

    size_t pending() const { return m_position; }
    const char* pendingData() const { return m_buffer; }

private:
    JsonOutputStream* m_sink;
    size_t m_position = 0;
    char m_buffer[kBufferSize];
};

} // namespace F2::json

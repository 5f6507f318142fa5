#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace F2::json {

using ByteArray = std::vector<uint8_t>;

// Sink of JSON text; write takes the bytes and returns how many it took.
class JsonOutputStream {
public:
    virtual ~JsonOutputStream() = default;
    virtual int64_t write(const char* data, int64_t count) = 0;
};

// Appends to a byte vector owned by the creator.
class ByteArrayOutputStream : public JsonOutputStream {
public:
    explicit ByteArrayOutputStream(ByteArray& bytes)
        : m_bytes(bytes) {}
    int64_t write(const char* data, int64_t count) override;

private:
    ByteArray& m_bytes;
};

// Owns the text it collects.
class StringOutputStream : public JsonOutputStream {
public:
    int64_t write(const char* data, int64_t count) override;
    const std::string& str() const { return m_text; }
    std::string& str() { return m_text; }

private:
    std::string m_text;
};

} // namespace F2::json

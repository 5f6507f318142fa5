#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace F2::json {

class JsonOutputStream;

// Streams one compact JSON value into a sink. The calls must form one well-formed value;
// the text reaches the sink when the outermost value closes (or in 4096-byte pieces before).
class JsonStreamWriter {
public:
    explicit JsonStreamWriter(JsonOutputStream& sink);
    ~JsonStreamWriter();
    JsonStreamWriter(const JsonStreamWriter&) = delete;
    JsonStreamWriter& operator=(const JsonStreamWriter&) = delete;

    bool startObject();
    bool startArray();
    bool endObject();
    bool endArray();
    bool key(const char* name, size_t length);
    bool writeNull();
    bool writeBool(bool value);
    bool writeInt64(int64_t value);
    bool writeUInt64(uint64_t value);
    // NaN and infinities are refused; the separator before them is already written.
    bool writeDouble(double value);
    bool writeString(const char* text, size_t length);

    std::string pendingTextForTesting() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace F2::json

#pragma once

#include "engine/json/JsonValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace F2::json {

// Builds a JsonValue from a sequence of calls. A refused call returns false and changes nothing.
// The pending key is not cleared after use: a value written without a fresh key replaces that member.
class JsonValueWriter {
public:
    bool startObject();
    bool startArray();
    bool endObject();
    bool endArray();
    // A length of 0 means a NUL-terminated name.
    bool key(const char* name, size_t length);
    bool writeNull();
    bool writeBool(bool value);
    bool writeInt64(int64_t value);
    bool writeUInt64(uint64_t value);
    bool writeDouble(double value);
    // A length of 0 means a NUL-terminated text.
    bool writeString(const char* text, size_t length);

    // The finished value; null while a container is still open.
    JsonValue result();

    size_t depth() const { return m_stack.size(); }

private:
    JsonValue* slotForValue();
    bool startContainer(JsonValue::Type type);
    bool endContainer(JsonValue::Type type);
    bool writeValue(JsonValue&& value);

    JsonValue m_root;
    std::vector<JsonValue*> m_stack;
    std::string m_key;
};

} // namespace F2::json

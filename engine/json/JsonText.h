#pragma once

#include "engine/json/JsonOutputStream.h"
#include "engine/json/JsonValue.h"

#include <cstddef>
#include <string>

namespace F2::json {

// Parses JSON text (NaN and Infinity literals allowed). A length of 0 means NUL-terminated.
// On failure the message "Failed to parse input JSON: <reason>" goes into error when given,
// else to the log. The result is the root whenever every opened container was closed.
JsonValue parse(const char* text, size_t length, bool* ok = nullptr, std::string* error = nullptr);
JsonValue parseString(const std::string& text, bool* ok = nullptr, std::string* error = nullptr);
// An empty vector gives null without parsing.
JsonValue parseBytes(const ByteArray& bytes, bool* ok = nullptr, std::string* error = nullptr);
// The services' form: empty text gives false; a failure logs "Parse json errors: {}" and gives null.
JsonValue parseText(const std::string& text);

// Compact or indented (four spaces) JSON text; NaN and infinities as NaN, Infinity, -Infinity.
ByteArray serialize(const JsonValue& value, bool pretty);

} // namespace F2::json

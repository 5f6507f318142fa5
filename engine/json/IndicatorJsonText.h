#pragma once

#include "engine/json/JsonValue.h"

#include <cstddef>
#include <string>

namespace F2::json {

// Strict standard JSON for the chart indicators: no NaN or Infinity literals, the bare English
// reason in error, nothing logged. A length of 0 means NUL-terminated; a null text gives null.
JsonValue jsonFromText(const char* text, size_t length, bool* ok = nullptr, std::string* error = nullptr);
JsonValue jsonFromString(const std::string& text, bool* ok = nullptr, std::string* error = nullptr);
// Non-finite doubles are written as null so that the text stays valid JSON.
std::string jsonToText(const JsonValue& value, bool pretty);

} // namespace F2::json

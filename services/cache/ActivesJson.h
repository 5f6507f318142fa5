#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The small reading rules the actives readers share.
namespace F2::actives {

// A whole decimal key ("42", "-3"); nothing for a text with anything else in it or out of the 32-bit range.
std::optional<std::int32_t> parseIdKey(std::string_view key);
// The low 32 bits of an integer member; nothing when the member is missing or not an integer.
std::optional<std::int32_t> integerMember(const json::JsonValue& object, std::string_view key);
// The 64 bits of an integer value, 0 for anything else.
std::int64_t integerOf(const json::JsonValue& value);
// The member of an object, null when absent or when `object` is no object.
const json::JsonValue& memberOf(const json::JsonValue& object, std::string_view key);
// A localisation key with every "front." replaced by "desktop.".
std::string localisationKey(const std::string& key);
// Leading and trailing blanks, tabs, line feeds and carriage returns removed.
std::string trimmedText(const std::string& text);
// ASCII letters lower-cased.
std::string asciiLower(std::string text);

} // namespace F2::actives

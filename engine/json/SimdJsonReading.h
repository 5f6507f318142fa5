#pragma once

#include <cstddef>

namespace F2::json {

class JsonValue;

// Reads standard JSON text with simdjson, about twice as fast as RapidJSON's reader, into a value
// built as the RapidJSON reading builds it (numbers as unsigned, signed or double by sign and form,
// repeated names keeping their first place and last value). It answers only for texts that the
// RapidJSON reading takes with the same result: for any other (an error of any kind, NaN or Infinity,
// an integer beyond 64 bits, the integer -0, nesting deeper than maxDepth) it answers false, leaving
// value unchanged, and the caller reads the text with RapidJSON to get its value and error.
bool readWithSimdjson(const char* text, size_t length, size_t maxDepth, JsonValue& value);

} // namespace F2::json

#pragma once

#include "engine/json/JsonValue.h"
#include "engine/json/JsonValueSaxHandler.h"

#include <cstring>

namespace F2::json {

// Exact sameness, stricter than ==: the same kinds (5 as unsigned is not 5 as signed), doubles bit for
// bit, members in the same order.
inline bool sameJsonTree(const JsonValue& a, const JsonValue& b) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case JsonValue::Object: {
        const JsonValue::Members& mine = a.asObject();
        const JsonValue::Members& theirs = b.asObject();
        if (mine.size() != theirs.size())
            return false;
        for (size_t i = 0; i < mine.size(); ++i) {
            if (mine[i].first != theirs[i].first || !sameJsonTree(mine[i].second, theirs[i].second))
                return false;
        }
        return true;
    }
    case JsonValue::Array: {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!sameJsonTree(a.at(i), b.at(i)))
                return false;
        }
        return true;
    }
    case JsonValue::Double: {
        const double x = a.asDouble();
        const double y = b.asDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case JsonValue::Int64:
    case JsonValue::UInt64:
        return a.asUInt64() == b.asUInt64();
    case JsonValue::Null:
        return true;
    default:
        return a.asString() == b.asString();
    }
}

// Whether the reading callers get (simdjson where it answers) is RapidJSON's own: value, kinds and error.
// One difference is RapidJSON's fault and stays: it refuses a positive exponent past 308 whatever the
// digits before it ("0e400", "0.001e310" = 1e307), where simdjson reads the number's value; a number
// truly out of range is refused by both.
inline bool sameReadingAsRapidJson(const SaxParseOutcome& used, const SaxParseOutcome& rapid) {
    if (used.ok && !rapid.ok &&
        rapid.error == rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig))
        return true;
    return used.ok == rapid.ok && used.error == rapid.error && sameJsonTree(used.value, rapid.value);
}

} // namespace F2::json

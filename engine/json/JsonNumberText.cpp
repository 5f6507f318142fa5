#include "engine/json/JsonNumberText.h"

#include <charconv>
#include <cmath>
#include <rapidjson/internal/dtoa.h>

namespace F2::json {

namespace {

// A double's rounding interval is narrower than the gap between any two decimals of up to 15 significant
// digits, so digits of that length that read back are the only ones that short: the shortest.
constexpr int kMostUniqueDigits = 15;
constexpr int kMaxDecimalPlaces = 324; // RapidJSON's writer default: no rounding of decimals

// The shortest digits of a positive finite double from the library's conversion; the value is digits
// times 10^k. Returns the digit count.
int shortestDigits(double value, char* digits, int* k) {
    char scientific[kJsonDoubleCapacity]; // d[.ddd]e±dd[d]
    const char* end =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    int count = 0;
    const char* p = scientific;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 2, end, exponent);
    if (p[1] == '-')
        exponent = -exponent;
    *k = exponent + 1 - count;
    return count;
}

} // namespace

// RapidJSON's own digits come from Grisu2, which always reads back but is not always the shortest:
// 6666.447001 comes out as 6666.4470009999999. Its digits are kept when they are few enough to be the
// shortest for certain; otherwise the library's shortest conversion gives them. RapidJSON's layout rules
// then place the point or the exponent.
size_t writeJsonDouble(double value, char* out) {
    char* p = out;
    if (std::signbit(value)) {
        *p++ = '-';
        value = -value;
    }
    if (value == 0) {
        *p++ = '0';
        *p++ = '.';
        *p++ = '0';
        return static_cast<size_t>(p - out);
    }
    int length = 0;
    int k = 0;
    rapidjson::internal::Grisu2(value, p, &length, &k);
    if (length > kMostUniqueDigits)
        length = shortestDigits(value, p, &k);
    return static_cast<size_t>(rapidjson::internal::Prettify(p, length, k, kMaxDecimalPlaces) - out);
}

} // namespace F2::json

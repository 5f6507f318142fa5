#include "engine/json/JsonValueSaxHandler.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace F2::json {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

enum ByteClass : unsigned char { kOther, kDigit, kSignOrPoint, kExponent };

constexpr std::array<ByteClass, 256> kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (char c = '0'; c <= '9'; ++c)
        classes[static_cast<unsigned char>(c)] = kDigit;
    classes['-'] = classes['+'] = classes['.'] = kSignOrPoint;
    classes['e'] = classes['E'] = kExponent;
    return classes;
}();

ByteClass classOf(char c) {
    return kByteClasses[static_cast<unsigned char>(c)];
}

// Whether a number literal's magnitude lies below 1, judged by the place of its first significant
// digit; only asked of literals too large or too small for a double, so the answer is clear-cut.
bool isBelowOne(const char* p, const char* end) {
    if (p < end && *p == '-')
        ++p;
    int64_t place = 0; // of the first significant digit; 0 is the units
    bool significant = false;
    for (; p < end && isDigit(*p); ++p) {
        if (significant)
            ++place;
        significant = significant || *p != '0';
    }
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p) {
            if (significant)
                continue;
            --place;
            significant = *p != '0';
        }
    }
    int64_t exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        for (; p < end && isDigit(*p); ++p)
            exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), int64_t{1} << 40);
        if (negative)
            exponent = -exponent;
    }
    return place + exponent < 0;
}

} // namespace

// RapidJSON's normal-precision conversion can miss the nearest double by a unit in the last place
// (its full-precision one gives garbage near the ends of the range), and it lets literals such as
// 1.8e308 through as infinities. So a double is taken from the reader only when its literal has at
// most 15 digits and no exponent: the reader then divided an exact integer by an exact power of
// ten, one correctly rounded operation. Any other literal is converted again from its text: to the
// nearest double, an overflow refused, an underflow read as zero.
bool JsonValueSaxHandler::Double(double value) {
    // While the reader works on a number it reads from a copy of the stream, so the stream stands
    // at the literal's first byte; a reader that kept the stream up to date would leave it just past
    // the last one, at a byte that cannot belong to a number. Either way the literal is found.
    const char* start = m_stream->src_;
    const char* end = start;
    int digits = 0;
    bool scaled = false;
    if (classOf(*start) != kOther) {
        for (ByteClass c; (c = classOf(*end)) != kOther; ++end) {
            digits += c == kDigit;
            scaled = scaled || c == kExponent;
        }
    } else {
        for (ByteClass c; start > m_stream->head_ && (c = classOf(start[-1])) != kOther; --start) {
            digits += c == kDigit;
            scaled = scaled || c == kExponent;
        }
    }
    if (start == end || !isDigit(end[-1]))
        return m_writer->writeDouble(value); // NaN, Inf, Infinity
    if (!scaled && digits <= 15)
        return m_writer->writeDouble(value);

    double exact = 0;
    if (std::from_chars(start, end, exact).ec == std::errc::result_out_of_range) {
        if (!isBelowOne(start, end)) {
            m_numberTooBig = true;
            return false;
        }
        exact = *start == '-' ? -0.0 : 0.0;
    }
    return m_writer->writeDouble(exact);
}

} // namespace F2::json

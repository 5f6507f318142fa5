#include "engine/json/JsonValueSaxHandler.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace F2::json {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes of number literals: 1 for digits, signs and the point, 3 for the exponent letters.
constexpr unsigned char kNumberByte = 1;
constexpr unsigned char kExponentBit = 2;

constexpr std::array<unsigned char, 256> kNumberBytes = [] {
    std::array<unsigned char, 256> bytes{};
    for (char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-', '+', '.'})
        bytes[static_cast<unsigned char>(c)] = kNumberByte;
    bytes['e'] = bytes['E'] = kNumberByte | kExponentBit;
    return bytes;
}();

unsigned char classOf(char c) {
    return kNumberBytes[static_cast<unsigned char>(c)];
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
// most 15 digits and no exponent (such a literal has a point, so at most 16 bytes do): the reader
// then divided an exact integer by an exact power of ten, one correctly rounded operation. Any other
// literal is converted again from its text: to the nearest double, an overflow refused, an
// underflow read as zero.
bool JsonValueSaxHandler::Double(double value) {
    // While the reader works on a number it reads from a copy of the stream, so the stream stands
    // at the literal's first byte; a reader that kept the stream up to date would leave it just past
    // the last one, at a byte that cannot belong to a number. Either way the literal is found.
    const char* start = m_stream->src_;
    const char* end = start;
    unsigned char seen = 0;
    if (classOf(*start) != 0) {
        for (unsigned char c; (c = classOf(*end)) != 0; ++end)
            seen |= c;
    } else {
        for (unsigned char c; start > m_stream->head_ && (c = classOf(start[-1])) != 0; --start)
            seen |= c;
    }
    if (start == end || !isDigit(end[-1]))
        return m_writer->writeDouble(value); // NaN, Inf, Infinity
    if (!(seen & kExponentBit) && end - start <= 16)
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

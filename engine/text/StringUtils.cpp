#include "engine/text/StringUtils.h"

#include "engine/text/UString.h"
#include "engine/text/Utf16Codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <limits>

namespace F2 {

namespace {

// The C locale's white space, whatever locale the process runs in.
bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct ParsedInteger {
    bool negative = false;
    std::uint64_t magnitude = 0;
    bool overflow = false; // magnitude does not fit in 64 bits
};

ParsedInteger parseInteger(const char* text) {
    ParsedInteger parsed;
    if (text == nullptr) {
        return parsed;
    }
    const char* it = text;
    while (isCSpace(*it)) {
        ++it;
    }
    if (*it == '+' || *it == '-') {
        parsed.negative = *it == '-';
        ++it;
    }
    for (; isDigit(*it); ++it) {
        const auto digit = static_cast<std::uint64_t>(*it - '0');
        if (parsed.magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            parsed.overflow = true;
        } else {
            parsed.magnitude = parsed.magnitude * 10 + digit;
        }
    }
    return parsed;
}

template <typename Int> Int toSigned(const ParsedInteger& parsed) {
    using Limits = std::numeric_limits<Int>;
    const auto maxMagnitude = static_cast<std::uint64_t>(Limits::max());
    if (parsed.negative) {
        if (parsed.overflow || parsed.magnitude > maxMagnitude + 1) {
            return Limits::min();
        }
        return static_cast<Int>(0 - parsed.magnitude);
    }
    if (parsed.overflow || parsed.magnitude > maxMagnitude) {
        return Limits::max();
    }
    return static_cast<Int>(parsed.magnitude);
}

template <typename UInt> UInt toUnsigned(const ParsedInteger& parsed) {
    const auto maxMagnitude = static_cast<std::uint64_t>(std::numeric_limits<UInt>::max());
    if (parsed.overflow || parsed.magnitude > maxMagnitude) {
        return std::numeric_limits<UInt>::max();
    }
    const auto value = static_cast<UInt>(parsed.magnitude);
    return parsed.negative ? static_cast<UInt>(0 - value) : value;
}

// The value of a hexadecimal digit, or -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

template <typename Find>
std::vector<std::string> splitWith(std::string_view text, std::size_t separatorLength, Find find) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = find(0); at != std::string_view::npos; at = find(start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + separatorLength;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

template <typename Separator>
std::string joinWith(const std::vector<std::string>& parts, Separator separator) {
    std::string result;
    if (parts.empty()) {
        return result;
    }
    std::size_t size = (parts.size() - 1) * std::string_view(separator).size();
    for (const std::string& part : parts) {
        size += part.size();
    }
    result.reserve(size);
    result += parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        result += separator;
        result += parts[i];
    }
    return result;
}

} // namespace

std::vector<std::string> splitString(std::string_view text, std::string_view separator) {
    if (separator.empty()) {
        return {std::string(text)};
    }
    return splitWith(text, separator.size(), [&](std::size_t from) { return text.find(separator, from); });
}

std::vector<std::string> splitStringByChar(std::string_view text, char separator) {
    return splitWith(text, 1, [&](std::size_t from) { return text.find(separator, from); });
}

std::string joinStrings(const std::vector<std::string>& parts, const std::string& separator) {
    return joinWith(parts, std::string_view(separator));
}

std::string joinStringsByChar(const std::vector<std::string>& parts, char separator) {
    return joinWith(parts, std::string_view(&separator, 1));
}

std::size_t findOutsideQuotes(const std::string& text, const std::string& needle, std::size_t start) {
    std::size_t at = text.find(needle, start);
    if (text.size() < 2) {
        return at;
    }
    while (at != std::string::npos && at != 0) {
        std::size_t quotes = text[0] == '"' ? 1 : 0;
        for (std::size_t i = 1; i < at; ++i) {
            if (text[i] == '"' && text[i - 1] != '\\') {
                ++quotes;
            }
        }
        if (quotes % 2 == 0) {
            return at;
        }
        at = text.find(needle, at + 1);
    }
    return at;
}

std::vector<std::string> splitOutsideQuotes(const std::string& text, const std::string& separator) {
    if (separator.empty()) {
        return {text};
    }
    return splitWith(text, separator.size(),
                     [&](std::size_t from) { return findOutsideQuotes(text, separator, from); });
}

int findChar(const std::string& text, char c, int start) {
    auto found = text.find(c, static_cast<std::size_t>(std::max(start, 0)));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

void replaceAllInPlace(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) {
        return;
    }
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    replaceAllInPlace(text, what, with);
    return text;
}

void toLowerInPlace(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

std::string toLowerCopy(const std::string& text) {
    std::string result = text;
    toLowerInPlace(result);
    return result;
}

std::string toUpperCopy(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

bool stringToBool(std::string_view text) {
    if (text == "true" || text == "ON" || text == "1") {
        return true;
    }
    if (text.size() >= 2 && text[0] == '!') {
        return !stringToBool(text.substr(1));
    }
    return false;
}

double stringToDouble(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    const char* it = text;
    while (isCSpace(*it)) {
        ++it;
    }
    bool negative = false;
    if (*it == '+' || *it == '-') {
        negative = *it == '-';
        ++it;
    }
    const char* const mantissa = it;
    // Decimal exponent of the leading non-zero digit, to tell overflow from underflow.
    long long magnitudeOrder = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    std::size_t digits = 0;
    for (;; ++it) {
        if (isDigit(*it)) {
            ++digits;
            if (!seenNonZero && *it != '0') {
                seenNonZero = true;
            }
            if (seenNonZero && !afterPoint) {
                ++magnitudeOrder;
            } else if (!seenNonZero && afterPoint) {
                --magnitudeOrder;
            }
        } else if (*it == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    long long exponent = 0;
    if (*it == 'e' || *it == 'E') {
        const char* e = it + 1;
        bool negativeExponent = false;
        if (*e == '+' || *e == '-') {
            negativeExponent = *e == '-';
            ++e;
        }
        if (isDigit(*e)) {
            for (; isDigit(*e); ++e) {
                exponent = std::min(exponent * 10 + (*e - '0'), 1'000'000'000LL);
            }
            if (negativeExponent) {
                exponent = -exponent;
            }
            it = e;
        }
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(mantissa, it, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        value = seenNonZero && magnitudeOrder + exponent > 0 ? HUGE_VAL : 0.0;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

float stringToFloat(const char* text) {
    return static_cast<float>(stringToDouble(text));
}

std::int32_t stringToInt(const char* text) {
    return toSigned<std::int32_t>(parseInteger(text));
}

std::int64_t stringToInt64(const char* text) {
    return toSigned<std::int64_t>(parseInteger(text));
}

std::uint32_t stringToUInt(const char* text) {
    return toUnsigned<std::uint32_t>(parseInteger(text));
}

std::uint64_t stringToUInt64(const char* text) {
    return toUnsigned<std::uint64_t>(parseInteger(text));
}

int hexToInt(const std::string& text) {
    std::uint32_t sum = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t shift = 4 * (n - 1 - i);
        if (shift < 32) {
            sum += static_cast<std::uint32_t>(std::max(0, hexDigit(text[i]))) << shift;
        }
    }
    return static_cast<int>(sum);
}

std::string doubleToFixed(double value, int decimals) {
    return fmt::format("{:.{}f}", value, std::max(decimals, 0));
}

std::string doubleToString(double value, unsigned decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    if (decimals != 0) {
        auto last = text.find_last_not_of('0');
        if (last != std::string::npos && text[last] == '.') {
            text.resize(last);
        }
    }
    return text;
}

std::string trimWhitespace(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

namespace {

// The value of `count` hexadecimal digits at `at`, or -1.
long hexValue(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return -1;
    }
    long value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = hexDigit(text[at + i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::string unescapeText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    const auto appendCodePoint = [&result](char32_t cp) {
        utf8::unchecked::append(static_cast<std::uint32_t>(cp), std::back_inserter(result));
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'u') {
            const long unit = hexValue(text, i + 2, 4);
            if (unit >= 0) {
                i += 6;
                if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i] == '%' &&
                    text[i + 1] == 'u') {
                    const long low = hexValue(text, i + 2, 4);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        appendCodePoint(
                            static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                        i += 6;
                        continue;
                    }
                }
                const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
                appendCodePoint(surrogate ? utf16::kReplacementCharacter : static_cast<char32_t>(unit));
                continue;
            }
        } else if (text[i] == '%') {
            const long byte = hexValue(text, i + 1, 2);
            if (byte >= 0) {
                result.push_back(static_cast<char>(byte));
                i += 3;
                continue;
            }
        }
        result.push_back(text[i++]);
    }
    return result;
}

std::string urlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return encoded;
}

std::wstring utf8ToWide(const std::string& text) {
    std::wstring result;
    result.reserve(text.size());
    utf16::appendUtf8AsUtf16(text.data(), text.data() + text.size(), result);
    return result;
}

std::string wideToUtf8(const std::wstring& text) {
    return utf16::utf16ToUtf8(text.data(), text.size());
}

void stripComments(std::string& text) {
    for (std::size_t p = text.find("//"); p != std::string::npos; p = text.find("//", p)) {
        const bool afterHttps = p >= 6 && text.compare(p - 6, 6, "https:") == 0;
        const bool afterHttp = p >= 5 && text.compare(p - 5, 5, "http:") == 0;
        if (afterHttps || afterHttp) {
            ++p;
            continue;
        }
        std::size_t e = text.find('\n', p);
        text.erase(p, e == std::string::npos ? std::string::npos : e - p);
    }
    for (std::size_t q = text.find("/*"); q != std::string::npos; q = text.find("/*", q)) {
        std::size_t c = text.find("*/", q);
        text.erase(q, c == std::string::npos ? std::string::npos : c + 2 - q);
    }
}

void parseKeyValuePairs(const std::string& text, std::map<std::string, std::string>& pairs) {
    auto isQuote = [](char c) { return c == '"' || c == '\''; };
    for (const std::string& token : splitStringByChar(text, ' ')) {
        std::size_t equals = token.find('=');
        if (token.empty() || equals == std::string::npos) {
            continue;
        }
        std::string value = token.substr(equals + 1);
        if (value.size() >= 2) {
            if (isQuote(value.front())) {
                value.erase(0, 1);
            }
            if (isQuote(value.back())) {
                value.pop_back();
            }
        }
        pairs.emplace(token.substr(0, equals), std::move(value));
    }
}

std::string abbreviateName(const std::string& name) {
    // Blank runs give empty words; they are dropped rather than shown as a stray initial, and an
    // initial keeps a whole surrogate pair so that it stays a character.
    std::vector<std::string> words;
    for (std::string& word : splitStringByChar(name, ' ')) {
        if (word.empty()) {
            continue;
        }
        if (!words.empty()) {
            UString initial = UString::fromUtf8(word);
            const char16_t first = initial.unitAt(0);
            const bool pair = first >= 0xD800 && first <= 0xDBFF && initial.length() > 1 &&
                              initial.unitAt(1) >= 0xDC00 && initial.unitAt(1) <= 0xDFFF;
            initial.resize(pair ? 2 : 1);
            word = initial.toUtf8() + ".";
        }
        words.push_back(std::move(word));
    }
    return joinStringsByChar(words, ' ');
}

bool anyFlagSet(const std::vector<bool>& flags) {
    return std::any_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
}

bool allFlagsSet(const std::vector<bool>& flags) {
    return !flags.empty() && std::all_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
}

} // namespace F2

#include "engine/text/MessageStyles.h"

#include "engine/text/CurrencyTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <iterator>
#include <limits>
#include <string>

namespace F2::l10n::details {

namespace {

// Truncation toward zero that stays defined for NaN and values beyond the 64-bit range.
std::int64_t truncateToInt64(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (x <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

// The pattern as a replacement field; a leading "%" is dropped. The grouping type "n" of older
// formatting libraries is spelled "L" now.
std::string patternField(const char* pattern, const char* argument) {
    std::string_view text(pattern ? pattern : "");
    if (!text.empty() && text.front() == '%')
        text.remove_prefix(1);
    std::string field = "{";
    field += argument;
    field += ':';
    field += text;
    if (!text.empty() && text.back() == 'n')
        field.back() = 'L';
    field += '}';
    return field;
}

bool integerPresentation(const char* pattern) {
    const std::size_t length = pattern ? std::strlen(pattern) : 0;
    return length > 0 && std::strchr("bBdoxXn", pattern[length - 1]) != nullptr;
}

template <typename... Args>
void formatChecked(OutputBuffer& out, std::string_view format, const Args&... args) {
    if (hasHugeField(format))
        return;
    try {
        fmt::vformat_to(std::back_inserter(out), format, fmt::make_format_args(args...));
    } catch (const std::exception&) {
        // A malformed pattern from a translation writes nothing.
    }
}

void appendGrouped(OutputBuffer& out, double amount, int decimals) {
    auto it = std::back_inserter(out);
    if (!std::isfinite(amount)) {
        fmt::format_to(it, "{}", amount);
        return;
    }
    const std::string fixed = fmt::format("{:.{}f}", amount, decimals);
    const std::size_t point = std::min(fixed.find('.'), fixed.size());
    std::int64_t integer = 0;
    const auto [end, error] = std::from_chars(fixed.data(), fixed.data() + point, integer);
    if (error == std::errc() && end == fixed.data() + point) {
        fmt::format_to(it, "{:L}", integer);
    } else {
        // Beyond 64 bits the amount is a whole number already: a double has no fraction bits there.
        fmt::format_to(it, "{:.0Lf}", amount);
    }
    out.append(fixed.data() + point, fixed.data() + fixed.size());
}

std::size_t readNumber(std::string_view text, std::size_t& at) {
    std::size_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(text[at] - '0'), 1000000);
    return value;
}

bool isAlign(char c) {
    return c == '<' || c == '>' || c == '^';
}

// One field's format options: [[fill]align][sign][#][0][width][.precision]... The rest is a
// type or, for dates and durations, conversions and their text, whose digits are not widths.
bool hasHugeSpec(std::string_view spec) {
    // The fill is one character, which may take up to four bytes.
    const auto lead = static_cast<unsigned char>(spec.empty() ? 0 : spec[0]);
    const std::size_t fill = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t at = 0;
    if (spec.size() > fill && isAlign(spec[fill]))
        at = fill + 1;
    else if (!spec.empty() && isAlign(spec[0]))
        at = 1;
    while (at < spec.size() && (spec[at] == '+' || spec[at] == '-' || spec[at] == ' ' || spec[at] == '#'))
        ++at;
    if (readNumber(spec, at) >= 1000)
        return true;
    if (at < spec.size() && spec[at] == '.') {
        ++at;
        if (readNumber(spec, at) >= 1000)
            return true;
    }
    return false;
}

} // namespace

// A translated pattern asking for a width or precision of 1000 or more would make one argument
// megabytes long. A width or precision taken from another field ("{:{}}") is refused as well: no
// argument of these styles is meant as one.
bool hasHugeField(std::string_view format) {
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '{')
            continue;
        if (at + 1 < format.size() && format[at + 1] == '{') {
            ++at; // "{{" is a literal brace
            continue;
        }
        const std::size_t colon = format.find_first_of(":}", at + 1);
        if (colon == std::string_view::npos)
            return false;
        if (format[colon] == '}') {
            at = colon;
            continue;
        }
        const std::size_t close = format.find_first_of("{}", colon + 1);
        if (close == std::string_view::npos)
            return false;
        if (format[close] == '{' || hasHugeSpec(format.substr(colon + 1, close - colon - 1)))
            return true;
        at = close;
    }
    return false;
}

void formatNumber(OutputBuffer& out, double x, ArgStyle style, const char* pattern) {
    auto it = std::back_inserter(out);
    switch (style) {
    case ArgStyle::Integer:
        fmt::format_to(it, "{}", truncateToInt64(x));
        break;
    case ArgStyle::Short:
    case ArgStyle::NumericShort:
        fmt::format_to(it, "{:g}", x);
        break;
    case ArgStyle::Long:
    case ArgStyle::NumericLong:
        fmt::format_to(it, "{:f}", x);
        break;
    case ArgStyle::Pattern: {
        const std::string field = patternField(pattern, "");
        if (integerPresentation(pattern))
            formatChecked(out, field, truncateToInt64(x));
        else
            formatChecked(out, field, x);
        break;
    }
    default:
        fmt::format_to(it, "{}", x);
        break;
    }
}

void formatMoney(OutputBuffer& out, double x, std::string_view currency, ArgStyle style,
                 const char* pattern) {
    const CurrencyInfo& info = currencyInfo(currency);
    const char* sign = x < 0 ? "-" : "";
    const double a = std::fabs(x);
    const int decimals = std::max(info.decimals, 0);
    const std::string& symbol = info.symbol;
    auto it = std::back_inserter(out);

    switch (style) {
    case ArgStyle::Short:
    case ArgStyle::NumericShort: {
        const char* suffix = nullptr;
        double n = 0;
        if (x >= 1e12) {
            n = std::floor(x / 1e12 + 0.5);
            suffix = "MM";
        } else if (x >= 1e9) {
            n = std::floor(x / 1e9 + 0.5);
            suffix = "B";
        } else if (x >= 1e6) {
            n = std::floor(x / 1e6 + 0.5);
            suffix = "M";
        } else if (x >= 1000) {
            n = std::floor(x / 1000 + 0.5);
            suffix = "K";
        }
        if (suffix) {
            if (info.symbolFirst)
                fmt::format_to(it, "{0}{1}{2}{3}", sign, symbol, n, suffix);
            else
                fmt::format_to(it, "{0}{2}{3}{1}", sign, symbol, n, suffix);
        } else if (info.symbolFirst) {
            fmt::format_to(it, "{0}{1}{2:.{3}f}", sign, symbol, a, decimals);
        } else {
            fmt::format_to(it, "{0}{2:.{3}f}{1}", sign, symbol, a, decimals);
        }
        break;
    }
    case ArgStyle::Long:
    case ArgStyle::NumericLong:
        out.append(sign, sign + std::strlen(sign));
        if (info.symbolFirst)
            out.append(symbol.data(), symbol.data() + symbol.size());
        appendGrouped(out, a, decimals);
        if (!info.symbolFirst)
            out.append(symbol.data(), symbol.data() + symbol.size());
        break;
    case ArgStyle::Pattern: {
        const std::string field = patternField(pattern, "2");
        const std::string format = info.symbolFirst ? "{0}{1}" + field : "{0}" + field + "{1}";
        formatChecked(out, format, sign, symbol, a);
        break;
    }
    default:
        if (info.symbolFirst)
            fmt::format_to(it, "{0}{1}{2:.{3}f}", sign, symbol, a, decimals);
        else
            fmt::format_to(it, "{0}{2:.{3}f}{1}", sign, symbol, a, decimals);
        break;
    }
}

} // namespace F2::l10n::details

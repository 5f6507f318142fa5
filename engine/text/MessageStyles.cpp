#include "engine/text/MessageStyles.h"

#include "engine/text/CurrencyTable.h"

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

int clampDecimals(std::int32_t decimals) {
    return decimals < 0 ? 0 : (decimals > 17 ? 17 : decimals);
}

void appendGrouped(OutputBuffer& out, double amount, int decimals) {
    const std::string fixed = fmt::format("{:.{}f}", amount, decimals);
    const std::size_t point = fixed.find('.');
    const std::string whole = fixed.substr(0, point);
    if (whole.size() <= 18) {
        const std::int64_t integer = std::stoll(whole);
        fmt::format_to(std::back_inserter(out), "{:L}", integer);
    } else {
        out.append(whole.data(), whole.data() + whole.size());
    }
    if (point != std::string::npos)
        out.append(fixed.data() + point, fixed.data() + fixed.size());
}

} // namespace

// A width or precision of four or more digits in a translated pattern would make one argument megabytes long.
bool hasHugeField(std::string_view format) {
    int run = 0;
    for (const char c : format) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run >= 4)
            return true;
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
    const int decimals = clampDecimals(info.decimals);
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

#include "engine/text/CompactAmounts.h"

#include "engine/text/CurrencyTable.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/StringUtils.h"
#include "engine/text/TextLookup.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace F2 {
namespace {

constexpr double kThousand = 1e3;
constexpr double kMillion = 1e6;
constexpr double kBillion = 1e9;
constexpr double kTrillion = 1e12;
constexpr std::string_view kRubleSign = "\u20BD";

struct Unit {
    double divisor = 1;
    std::string suffix;
    int decimals = 2;
};

bool uses(double magnitude, std::int64_t compactFrom, double unit) {
    return magnitude > unit && static_cast<double>(compactFrom) >= unit;
}

Unit letterUnit(double magnitude, std::int64_t compactFrom) {
    if (uses(magnitude, compactFrom, kBillion)) {
        return {kBillion, "B"};
    }
    if (uses(magnitude, compactFrom, kMillion)) {
        return {kMillion, "M"};
    }
    if (uses(magnitude, compactFrom, kThousand)) {
        return {kThousand, "K"};
    }
    return {};
}

Unit wordUnit(double magnitude, std::int64_t compactFrom) {
    if (uses(magnitude, compactFrom, kTrillion)) {
        return {kTrillion, " " + translateKey("desktop.count.mm_short"), 3};
    }
    if (uses(magnitude, compactFrom, kBillion)) {
        return {kBillion, " " + translateKey("desktop.count.b_short")};
    }
    if (uses(magnitude, compactFrom, kMillion)) {
        return {kMillion, " " + translateKey("desktop.count.m_short")};
    }
    if (uses(magnitude, compactFrom, kThousand)) {
        return {kThousand, " " + translateKey("desktop.count.k_short")};
    }
    return {};
}

std::string numberText(double magnitude, bool trimZeroFraction, int decimals) {
    decimals = std::max(decimals, 0);
    return trimZeroFraction ? doubleToString(magnitude, static_cast<unsigned>(decimals))
                            : doubleToFixed(magnitude, decimals);
}

bool hasNonZeroDigit(const std::string& text) {
    return text.find_first_of("123456789") != std::string::npos;
}

template <class ChooseUnit>
std::string groupedMoney(double value, bool trimZeroFraction, bool showSymbol, bool plusSign,
                         std::int64_t compactFrom, const std::string& currency, ChooseUnit chooseUnit) {
    std::string sign;
    if (value < 0) {
        sign = kMoneyMinusSign;
    } else if (plusSign && value > 0) {
        sign = kMoneyPlusSign;
    }
    const double magnitude = std::fabs(value);
    const Unit unit = chooseUnit(magnitude);

    std::string symbol = currencySymbol(currency);
    if (symbol.empty()) {
        symbol = currency;
    }
    const std::string number =
        groupThousands(numberText(magnitude / unit.divisor, trimZeroFraction, unit.decimals));
    if (!showSymbol) {
        symbol.clear();
    }
    if (symbol == kRubleSign) {
        return sign + number + unit.suffix + (unit.suffix.empty() ? symbol : std::string());
    }
    if (!symbol.empty() && symbol.front() == ' ') {
        symbol = symbol.substr(1) + " ";
    }
    return sign + symbol + number + unit.suffix;
}

} // namespace

std::string formatCurrencyGrouped(double value, bool trimZeroFraction, bool showSymbol, bool plusSign,
                                  std::int64_t compactFrom, const std::string& currency) {
    return groupedMoney(value, trimZeroFraction, showSymbol, plusSign, compactFrom, currency,
                        [&](double magnitude) { return letterUnit(magnitude, compactFrom); });
}

std::string formatAmountWithCountWords(double value, bool trimZeroFraction, bool showSymbol, bool plusSign,
                                       std::int64_t compactFrom, const std::string& currency) {
    return groupedMoney(value, trimZeroFraction, showSymbol, plusSign, compactFrom, currency,
                        [&](double magnitude) { return wordUnit(magnitude, compactFrom); });
}

std::string fitAmountToWidth(double maxWidth, const TextWidthFunction& textWidth, double value,
                             bool plusSign) {
    std::string text = formatCurrencyGrouped(value, true, true, plusSign, 0, std::string());
    if (!textWidth) {
        return text;
    }
    auto tooWide = [&](const std::string& candidate) {
        return textWidth(UString::fromUtf8(candidate)) > maxWidth;
    };
    for (std::int64_t compactFrom : {std::int64_t(1000), std::int64_t(1000000), std::int64_t(1000000000)}) {
        if (!tooWide(text)) {
            return text;
        }
        text = formatCurrencyGrouped(value, true, true, plusSign, compactFrom, std::string());
    }
    if (tooWide(text)) {
        text = formatCurrencyGrouped(std::round(value), true, true, plusSign, 1000000000, std::string());
    }
    return text;
}

std::string formatCompactRounded(double value, std::int64_t threshold, int decimals) {
    const double limit = static_cast<double>(threshold);
    auto rounded = [&](double scaled, const char* suffix) {
        return doubleToFixed(std::round(scaled), decimals) + suffix;
    };
    if (limit > value) {
        return rounded(value, "");
    }
    if (limit > value / kThousand) {
        return rounded(value / kThousand, "K");
    }
    if (limit > value / kMillion) {
        return rounded(value / kMillion, "M");
    }
    if (limit > value / kBillion) {
        return rounded(value / kBillion, "B");
    }
    return rounded(value / kTrillion, "MM");
}

std::string formatCompactNumber(double value, std::int64_t compactFrom) {
    const Unit unit = letterUnit(value, compactFrom);
    const double scaled = value / unit.divisor;
    const std::string number = scaled < 0.0001 ? std::string("0") : groupThousands(doubleToString(scaled, 1));
    return number + unit.suffix;
}

std::string formatQuantity(double value, bool isSigned) {
    if (std::isnan(value)) {
        return std::string(kNotANumberText);
    }
    std::string sign;
    if (isSigned) {
        sign = value < 0   ? std::string(kMoneyMinusSign)
               : value > 0 ? std::string(kMoneyPlusSign)
                           : std::string();
        value = std::fabs(value);
    }
    if (value <= 0) {
        return "0";
    }
    if (value >= 1000000) {
        return sign + fmt::format("{:.0f}", std::round(value / kThousand)) + "K";
    }
    if (value >= 100000) {
        return sign + fmt::format("{:.0f}", std::round(value));
    }
    if (value >= 2) {
        return sign + groupThousands(doubleToString(value, 2), " ");
    }
    // The bounds are single-precision constants, so exactly 0.001 takes the four-decimal step.
    if (value >= static_cast<double>(0.001f)) {
        return sign + formatTrimmedNumber(value, 3);
    }
    if (value >= static_cast<double>(0.0001f)) {
        return sign + formatTrimmedNumber(roundToDecimals(value, 4), 4);
    }
    if (value >= static_cast<double>(0.00001f)) {
        return sign + formatTrimmedNumber(roundToDecimals(value, 5), 5);
    }
    if (value >= static_cast<double>(0.000001f)) {
        return sign + formatTrimmedNumber(roundToDecimals(value, 6), 6);
    }
    return sign + "0.000001";
}

std::string formatIntegerGrouped(std::int64_t value) {
    // The magnitude in unsigned arithmetic so that the lowest value has one too.
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = groupThousands(std::to_string(magnitude));
    return value < 0 ? std::string(kMoneyMinusSign) + digits : digits;
}

std::string formatLeverage(std::int32_t value, bool ratioForm) {
    return (ratioForm ? "1:" : "\u00D7 ") + std::to_string(value);
}

std::string formatPercentSigned(double value, bool trimZeroFraction, int decimals) {
    if (std::isnan(value)) {
        return translateKey("desktop.platform.not_available_short");
    }
    const std::string number = numberText(std::fabs(value), trimZeroFraction, decimals);
    const char* sign = !hasNonZeroDigit(number) ? "" : value < 0 ? "-" : "+";
    return fmt::format("{}{}%", sign, number);
}

std::string formatAbsoluteNumber(double value, bool trimZeros, int decimals, bool noSign) {
    std::string number = doubleToFixed(std::fabs(value), decimals);
    if (trimZeros && number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') {
            number.pop_back();
        }
    }
    std::string sign;
    if (!noSign) {
        sign = value > 0   ? std::string(kMoneyPlusSign)
               : value < 0 ? std::string(kMoneyMinusSign)
                           : std::string();
    }
    return sign + number + std::string(kPercentSign);
}

std::string formatNumberOrNotAvailable(double value, bool trimZeroFraction, int decimals, bool noSign) {
    if (std::isnan(value)) {
        return translateKey("desktop.platform.not_available_short");
    }
    std::string sign;
    if (!noSign) {
        sign = value > 0   ? std::string(kMoneyPlusSign)
               : value < 0 ? std::string(kMoneyMinusSign)
                           : std::string();
    }
    return sign + numberText(std::fabs(value), trimZeroFraction, decimals) + std::string(kPercentSign);
}

} // namespace F2

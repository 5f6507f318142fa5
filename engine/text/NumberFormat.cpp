#include "engine/text/NumberFormat.h"

#include "engine/text/CurrencyTable.h"
#include "engine/text/StringUtils.h"
#include "engine/text/TextLookup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <utility>

namespace F2 {
namespace {

ServerCurrencyLookup& serverCurrencyLookup() {
    static ServerCurrencyLookup lookup;
    return lookup;
}

std::optional<ServerCurrency> findServerCurrency(const std::string& currency) {
    const ServerCurrencyLookup& lookup = serverCurrencyLookup();
    if (!lookup) {
        return std::nullopt;
    }
    return lookup(currency);
}

// A scale above 10^9 would not fit the 32-bit integer it is taken as.
double decimalScale(int decimals) {
    return static_cast<double>(static_cast<std::int32_t>(std::pow(10.0, std::clamp(decimals, 0, 9))));
}

std::string moneyNumber(double magnitude, int decimals, int extraDigits, bool trimZeroFraction) {
    int precision = decimals;
    if (0.5 * std::pow(0.1, decimals) > magnitude) {
        precision += extraDigits;
    }
    precision = std::max(precision, 0);
    std::string text = trimZeroFraction ? doubleToString(magnitude, static_cast<unsigned>(precision))
                                        : doubleToFixed(magnitude, precision);
    return groupThousands(std::move(text));
}

void trimTrailingZeros(std::string& text) {
    if (text.find('.') == std::string::npos) {
        return;
    }
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
}

} // namespace

void setServerCurrencyLookup(ServerCurrencyLookup lookup) {
    serverCurrencyLookup() = std::move(lookup);
}

std::string currencyIconImage(const std::string& code) {
    if (code.empty()) {
        return {};
    }
    const std::optional<ServerCurrency> entry = findServerCurrency(code);
    return entry && entry->name == code ? entry->image : std::string();
}

std::string groupThousands(std::string text, std::string_view separator) {
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
        point = text.size();
    }
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(point) - 3; at > 0; at -= 3) {
        text.insert(static_cast<std::size_t>(at), separator);
    }
    return text;
}

std::string formatAmount(double value, bool trimZeroFraction, const std::string& currency, bool cryptoStyle,
                         bool showSign, int extraDigits) {
    if (std::isnan(value)) {
        return std::string(kNotANumberText);
    }
    std::string sign;
    if (showSign) {
        sign = value < 0 ? kMoneyMinusSign : kMoneyPlusSign;
    }
    const double magnitude = std::fabs(value);

    if (std::optional<ServerCurrency> entry = findServerCurrency(currency)) {
        std::string number = moneyNumber(magnitude, entry->minorUnits, extraDigits, trimZeroFraction);
        const std::size_t slot = entry->mask.find("%s");
        if (slot != std::string::npos) {
            std::string masked = entry->mask;
            masked.replace(slot, 2, number);
            return sign + masked;
        }
        return sign + number + " " + (entry->symbol.empty() ? currency : entry->symbol);
    }

    const CurrencyInfo* info = &l10n::details::currencyInfo(currency);
    if (info->symbol.empty()) {
        info = &l10n::details::currencyInfoBySymbol(currency);
    }
    if (!info->symbol.empty()) {
        std::string number = moneyNumber(magnitude, info->decimals, extraDigits, trimZeroFraction);
        return info->symbolFirst ? sign + info->symbol + number : sign + number + info->symbol;
    }

    if (cryptoStyle) {
        std::string number = formatNumber(magnitude, 7, trimZeroFraction, true);
        return currency.empty() ? sign + number : sign + number + " " + currency;
    }
    return sign + currency + moneyNumber(magnitude, kDefaultMoneyDecimals, extraDigits, trimZeroFraction);
}

std::string formatCurrency(double value, bool trimZeroFraction, const std::string& currency) {
    return formatAmount(value, trimZeroFraction, currency, false, value < 0, 0);
}

std::string formatCurrencySigned(double value, bool trimZeroFraction, bool cryptoStyle,
                                 const std::string& currency, bool forceSign) {
    return formatAmount(value, trimZeroFraction, currency, cryptoStyle, value < 0 || forceSign, 0);
}

std::string formatCurrencyCompact(double value, const std::string& currency, bool noSign) {
    return formatAmount(value, true, currency, false, !noSign, 2);
}

std::string formatCurrencyOrNotAvailable(double value, bool trimZeroFraction, const std::string& currency,
                                         bool noSign) {
    if (std::isnan(value)) {
        return translateKey("desktop.platform.not_available_short");
    }
    return formatAmount(value, trimZeroFraction, currency, false, value != 0 && !noSign, 0);
}

std::string formatTinyAmount(double value) {
    if (value < 0.005) {
        return "<" + formatAmount(0.01, false, std::string(), false, false, 0);
    }
    return formatAmount(value, false, std::string(), false, false, 0);
}

std::string hiddenAmountText() {
    return replaceAll(formatAmount(0, true, std::string(), false, false, 0), "0",
                      " \u2022\u2022\u2022\u2022");
}

std::string formatNumber(double value, int digits, bool trimZeros, bool /*keepDecimals*/) {
    const int width = std::max(digits, 0);
    const std::string first = fmt::format("{:{}f}", value, width);
    const std::size_t point = first.find('.');
    if (point == std::string::npos || point + 1 == first.size()) {
        return first;
    }
    const std::size_t padding = first.find_first_not_of(' ');
    const int integerChars = static_cast<int>(point - padding);

    std::string result;
    if (width > integerChars) {
        result = fmt::format("{:.{}f}", value, std::min(width - integerChars, 7));
    } else {
        result = first.substr(padding, static_cast<std::size_t>(integerChars));
    }
    if (trimZeros) {
        trimTrailingZeros(result);
    }
    return result;
}

std::string formatTrimmedNumber(double value, int decimals) {
    std::string text = doubleToString(value, static_cast<unsigned>(std::max(decimals, 0)));
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
    }
    return text;
}

std::string formatSmallNumber(double value, int decimals) {
    if (value >= 0.000001 && value < 1) {
        const int digits = std::max(decimals, static_cast<int>(-std::floor(std::log10(value))));
        const double scale = decimalScale(digits);
        return formatTrimmedNumber(std::round(value * scale) / scale, 10);
    }
    return formatTrimmedNumber(value, decimals);
}

std::string formatSmallNumberWithSymbol(double value, int decimals, const std::string& currency) {
    return placeCurrencySymbol(formatSmallNumber(value, decimals), currency);
}

std::string formatRoundedWithSymbol(double value, int decimals, const std::string& currency) {
    const double rounded = value != 0 ? roundToDecimals(value, decimals) : value;
    return placeCurrencySymbol(formatTrimmedNumber(rounded, decimals), currency);
}

std::string formatOneDecimalOrZero(double value) {
    return value < 0.0001 ? std::string("0") : doubleToString(value, 1);
}

std::string formatUpToTenDecimals(double value) {
    return formatTrimmedNumber(value, 10);
}

std::string formatPositiveSmallNumber(double value) {
    return value > 0 ? formatSmallNumber(value, 2) : std::string("0");
}

std::string formatPriceForType(double price, int instrumentType) {
    switch (instrumentType) {
    case 8:  // CFD
    case 10: // crypto
        return doubleToString(price, 2);
    case 18: // exchange option
        return formatNumber(price, 7, false, false);
    default:
        return doubleToString(price, 5);
    }
}

std::string formatExchangePrice(double price) {
    return formatNumber(price, 7, false, false);
}

std::string truncatePriceText(const std::string& text, bool longForm) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return text;
    }
    std::size_t keep;
    if (longForm) {
        keep = point + 6;
    } else if (text.starts_with("0.") || text.starts_with("1.")) {
        keep = 7;
    } else {
        keep = point <= 1 ? point + 5 : point + 4;
    }
    return keep < text.size() ? text.substr(0, keep) : text;
}

double roundToDecimals(double value, int decimals) {
    if (value == 0) {
        return value;
    }
    const double scale = decimalScale(decimals);
    return std::round(value * scale) / scale;
}

double ceilToDecimals(double value, int decimals) {
    if (value == 0) {
        return value;
    }
    const double scale = decimalScale(decimals);
    return std::ceil(value * scale) / scale;
}

} // namespace F2

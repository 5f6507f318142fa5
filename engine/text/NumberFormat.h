#pragma once

// Number and money texts of the trade room. They do not depend on the system locale: the decimal
// point is ".", the thousands separator ",", the minus of money and counts the en dash, and an
// amount that is not a number shows as the em dash. Stateless; user-interface thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace F2 {

inline constexpr std::string_view kMoneyMinusSign = "\u2013"; // en dash
inline constexpr std::string_view kMoneyPlusSign = "+";
inline constexpr std::string_view kNotANumberText = "\u2014"; // em dash
inline constexpr std::string_view kThousandsSeparator = ",";
inline constexpr std::string_view kDecimalPoint = ".";
inline constexpr int kDefaultMoneyDecimals = 2;
inline constexpr std::string_view kPercentSign = "%";

// The fields of a server currency entry the money formatter reads.
struct ServerCurrency {
    std::string name;
    std::string symbol;
    std::string mask = "%s"; // "%s" marks the place of the number
    int minorUnits = 2;
    // The image reference of the currency's icon.
    std::string image;
};
// Answers the server's entry whose name, or else whose symbol, equals the text; nothing when there
// is no list or no match. The services layer installs it; without one the server list is skipped.
using ServerCurrencyLookup = std::function<std::optional<ServerCurrency>(const std::string& currency)>;
void setServerCurrencyLookup(ServerCurrencyLookup lookup);
// The icon image of the server's entry for the code; empty for an empty code or one the list lacks.
std::string currencyIconImage(const std::string& code);

// Money. `currency` is a code or a symbol. The number is always written from the absolute value;
// with showSign the en dash marks values below 0 and "+" the others (zero included).
std::string formatAmount(double value, bool trimZeroFraction, const std::string& currency, bool cryptoStyle,
                         bool showSign, int extraDigits);
std::string formatCurrency(double value, bool trimZeroFraction, const std::string& currency);
std::string formatCurrencySigned(double value, bool trimZeroFraction, bool cryptoStyle,
                                 const std::string& currency, bool forceSign);
// Zero fraction dropped; amounts too small for the currency's decimals get two more.
std::string formatCurrencyCompact(double value, const std::string& currency, bool noSign);
// NaN gives the translated "not available" text.
std::string formatCurrencyOrNotAvailable(double value, bool trimZeroFraction, const std::string& currency,
                                         bool noSign);
// "<0.01" below 0.005.
std::string formatTinyAmount(double value);
// Shown instead of a hidden balance: a blank and four bullets.
std::string hiddenAmountText();

// Fixed notation with `digits` number characters besides the point (at most 7 decimals); keepDecimals
// is accepted for callers and has no effect.
std::string formatNumber(double value, int digits, bool trimZeros, bool keepDecimals);
// Up to `decimals` decimals, trailing zeros removed.
std::string formatTrimmedNumber(double value, int decimals);
// Values in [0.000001, 1) keep at least one significant digit.
std::string formatSmallNumber(double value, int decimals);
std::string formatSmallNumberWithSymbol(double value, int decimals, const std::string& currency);
std::string formatRoundedWithSymbol(double value, int decimals, const std::string& currency);
std::string formatOneDecimalOrZero(double value);
std::string formatUpToTenDecimals(double value);
std::string formatPositiveSmallNumber(double value);

// Prices. `instrumentType` is the numeric instrument type (8 CFD, 10 crypto, 18 exchange option).
std::string formatPriceForType(double price, int instrumentType);
std::string formatExchangePrice(double price);
// Cuts a price text to its shown length without rounding.
std::string truncatePriceText(const std::string& text, bool longForm);

// Halves away from zero; 0 stays 0. Decimals are taken in 0..9.
double roundToDecimals(double value, int decimals);
double ceilToDecimals(double value, int decimals);

// Inserts `separator` every three digits left of the first "." (or of the end).
std::string groupThousands(std::string text, std::string_view separator = kThousandsSeparator);

} // namespace F2

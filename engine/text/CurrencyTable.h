#pragma once

// The client's own table of currencies: display symbol, side, decimals and kind per currency code.
// Built once before main and read-only afterwards, so any thread may search it.

#include <cstdint>
#include <string>
#include <string_view>

namespace F2 {

struct CurrencyInfo {
    // Joined to the number exactly as stored: a leading symbol carries its trailing blank ("Af "), a
    // trailing symbol its leading blank (" AED").
    std::string symbol;
    // ISO 4217 numeric code for fiat money, 0 for crypto-currencies and the token, -1 when unknown.
    std::int32_t numericCode = -1;
    std::int32_t decimals = 2;
    bool symbolFirst = true;
};

namespace l10n::details {

// The record answered for a code that is not in the table: no symbol, code -1, 2 decimals, first.
const CurrencyInfo& defaultCurrencyInfo();
// Codes are case-sensitive; an unknown code gives defaultCurrencyInfo().
const CurrencyInfo& currencyInfo(std::string_view code);
// The code whose symbol equals the text, " " + text, or text + " "; empty when none does. Where
// several currencies share a symbol the most traded one wins (USD for "$", JPY for "¥").
const std::string& currencyCodeBySymbol(std::string_view text);
const CurrencyInfo& currencyInfoBySymbol(std::string_view text);
// Number of entries, for the table's own checks.
std::size_t currencyCount();

} // namespace l10n::details

// The stored symbol, or an empty string for an unknown code.
const std::string& currencySymbol(std::string_view code);
// Symbol (as stored) before the text, after it for CHF; the text alone for an unknown code.
std::string attachCurrencySymbol(const std::string& text, std::string_view code);
// `currency` may be a code or a symbol; it is joined unchanged, before the text when that currency
// is written first (unknown currencies are), after it otherwise.
std::string placeCurrencySymbol(const std::string& text, const std::string& currency);
bool isCryptoCurrency(std::string_view code);
bool isFiatCurrency(std::string_view code);
// A code or a symbol.
bool isFiatCurrencyText(std::string_view text);
// For crypto instruments (type 10) "BTCUSD" becomes "BTC"; anything else is returned unchanged.
std::string stripUsdQuote(const std::string& assetCode, int instrumentType);

} // namespace F2

#include "engine/text/CurrencyTable.h"

#include <gtest/gtest.h>
#include <string>

namespace F2 {
namespace {

using l10n::details::currencyCodeBySymbol;
using l10n::details::currencyInfo;
using l10n::details::currencyInfoBySymbol;

TEST(CurrencyTable, RecordsOfFiatCryptoAndTokenEntries) {
    const struct {
        const char* code;
        const char* symbol;
        int decimals;
        bool symbolFirst;
        bool fiat;
        bool crypto;
    } cases[] = {
        {"USD", "$", 2, true, true, false},
        {"EUR", "€", 2, true, true, false},
        {"AED", " AED", 2, false, true, false},
        {"AFN", "Af ", 2, true, true, false},
        {"PHP", "₱", 2, false, true, false}, // after the number, no blank
        {"RUB", " ₽", 2, false, true, false},
        {"JPY", "¥", 0, true, true, false},
        {"CLP", " CLP", 0, false, true, false},
        {"MRU", "UM ", 1, true, true, false},
        {"BHD", "BD ", 3, true, true, false},
        {"GBX", "p", 6, true, true, false},
        {"CHF", "CHF ", 2, true, true, false},
        {"ADA", " ADA", 6, false, false, true},
        {"BTC", "₿", 8, true, false, true},
        {"DOGE", "Ð", 6, true, false, true},
        {"LTC", "Ł", 8, true, false, true},
        {"UST", " ₮", 6, false, false, true},
        {"ETH", " ETH", 18, false, false, true},
        {"XMR", " XMR", 12, false, false, true},
        {"◎", "◎", 2, true, false, true},
        // Unknown and wrongly cased codes get the default record.
        {"XYZ", "", 2, true, false, false},
        {"usd", "", 2, true, false, false},
        {"", "", 2, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const CurrencyInfo& info = currencyInfo(c.code);
        EXPECT_EQ(info.symbol, c.symbol);
        EXPECT_EQ(info.decimals, c.decimals);
        EXPECT_EQ(info.symbolFirst, c.symbolFirst);
        EXPECT_EQ(isFiatCurrency(c.code), c.fiat);
        EXPECT_EQ(isCryptoCurrency(c.code), c.crypto);
        EXPECT_EQ(currencySymbol(c.code), c.symbol);
    }
    EXPECT_EQ(currencyInfo("XYZ").numericCode, -1);
    EXPECT_EQ(currencyInfo("GBX").numericCode, currencyInfo("GBP").numericCode);
}

TEST(CurrencyTable, HoldsEveryCurrencyOnce) {
    EXPECT_EQ(l10n::details::currencyCount(), 242u);
}

TEST(CurrencyTable, SymbolSearchTriesBlankForms) {
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {"AED", "AED"}, // stored " AED"
        {"Af", "AFN"},  // stored "Af "
        {"€", "EUR"},
        {"₿", "BTC"},
        {"ETH", "ETH"},
        // Shared symbols resolve to the most traded currency.
        {"$", "USD"},
        {"£", "GBP"},
        {"¥", "JPY"},
        {"₩", "KRW"},
        {"XYZ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(currencyCodeBySymbol(c.text), c.code);
        EXPECT_EQ(&currencyInfoBySymbol(c.text),
                  *c.code ? &currencyInfo(c.code) : &l10n::details::defaultCurrencyInfo());
    }
}

TEST(CurrencyTable, SymbolJoining) {
    EXPECT_EQ(attachCurrencySymbol("5", "USD"), "$5");
    EXPECT_EQ(attachCurrencySymbol("5", "AED"), " AED5"); // side flag not consulted
    EXPECT_EQ(attachCurrencySymbol("5", "CHF"), "5CHF ");
    EXPECT_EQ(attachCurrencySymbol("5", "XYZ"), "5");

    EXPECT_EQ(placeCurrencySymbol("5", "EUR"), "EUR5");
    EXPECT_EQ(placeCurrencySymbol("5", "AED"), "5AED");
    EXPECT_EQ(placeCurrencySymbol("5", "€"), "€5");
    EXPECT_EQ(placeCurrencySymbol("5", "XYZ"), "XYZ5");
    EXPECT_EQ(placeCurrencySymbol("5", ""), "5");
}

TEST(CurrencyTable, FiatTextAcceptsCodesAndSymbols) {
    EXPECT_TRUE(isFiatCurrencyText("USD"));
    EXPECT_TRUE(isFiatCurrencyText("$"));
    EXPECT_TRUE(isFiatCurrencyText("AED"));
    EXPECT_FALSE(isFiatCurrencyText("₿"));
    EXPECT_FALSE(isFiatCurrencyText("XYZ"));
}

TEST(CurrencyTable, StripUsdQuoteOnlyForCryptoInstruments) {
    EXPECT_EQ(stripUsdQuote("BTCUSD", 10), "BTC");
    EXPECT_EQ(stripUsdQuote("USD", 10), "USD");
    EXPECT_EQ(stripUsdQuote("BTCEUR", 10), "BTCEUR");
    EXPECT_EQ(stripUsdQuote("BTCUSD", 8), "BTCUSD");
}

} // namespace
} // namespace F2

#include "engine/text/NumberFormat.h"

#include "engine/text/TextLookup.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace F2 {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class NumberFormat : public ::testing::Test {
protected:
    void SetUp() override {
        setTextLookup(
            [](const std::string& key) { return key == "desktop.platform.not_available_short" ? "N/A" : ""; },
            {});
    }
    void TearDown() override {
        setTextLookup({}, {});
        setServerCurrencyLookup({});
    }
};

TEST_F(NumberFormat, CurrencyTexts) {
    const struct {
        double value;
        bool trim;
        const char* currency;
        const char* text;
    } cases[] = {
        {-1234.5, false, "USD", "–$1,234.50"},
        {1234.5, true, "EUR", "€1,234.50"},
        {1234, true, "EUR", "€1,234"},
        {5, false, "AED", "5.00 AED"},
        {-5, false, "AED", "–5.00 AED"},
        {1234.5, false, "AFN", "Af 1,234.50"},
        {1000, false, "JPY", "¥1,000"},
        {1.2346, false, "BHD", "BD 1.235"},
        {0.5, false, "BTC", "₿0.50000000"},
        {12, true, "ETH", "12 ETH"},
        // Rounding that carries into a new group.
        {999.996, false, "USD", "$1,000.00"},
        {999999.999, false, "USD", "$1,000,000.00"},
        {123.45, false, "USD", "$123.45"},
        {1234567.8, true, "USD", "$1,234,567.80"},
        // Negative zero is not below zero: no minus sign.
        {-0.0, false, "USD", "$0.00"},
        // Unknown and empty currencies: two decimals, the text in front with no blank.
        {1234.5, false, "XYZ", "XYZ1,234.50"},
        {-1234.5, false, "", "–1,234.50"},
        // A symbol is accepted in place of a code.
        {5, false, "$", "$5.00"},
        {5, false, "€", "€5.00"},
        {std::numeric_limits<double>::infinity(), false, "USD", "$inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.value));
        EXPECT_EQ(formatCurrency(c.value, c.trim, c.currency), c.text);
    }
}

TEST_F(NumberFormat, AmountSignsStylesAndNaN) {
    EXPECT_EQ(formatAmount(1234.5, false, "", false, false, 0), "1,234.50");
    EXPECT_EQ(formatAmount(1234.5, false, "XYZ", true, false, 0), "1234.500 XYZ");
    EXPECT_EQ(formatAmount(-1234.5, true, "XYZ", true, true, 0), "–1234.5 XYZ");
    EXPECT_EQ(formatAmount(2.5, false, "", true, false, 0), "2.500000");
    // A currency in the table ignores the crypto style.
    EXPECT_EQ(formatAmount(1234.5, false, "USD", true, false, 0), "$1,234.50");
    EXPECT_EQ(formatAmount(0, false, "USD", false, true, 0), "+$0.00");
    EXPECT_EQ(formatCurrencySigned(0, false, false, "USD", true), "+$0.00");
    EXPECT_EQ(formatCurrencySigned(12.5, false, false, "USD", false), "$12.50");
    EXPECT_EQ(formatCurrencySigned(-12.5, true, false, "USD", false),
              "–$12.50"); // only an all-zero fraction goes
    for (bool flag : {false, true}) {
        EXPECT_EQ(formatAmount(kNaN, flag, "USD", flag, flag, 2), "—");
        EXPECT_EQ(formatAmount(kNaN, flag, "XYZ", !flag, flag, 0), "—");
    }
}

TEST_F(NumberFormat, CompactAddsDigitsOnlyToAmountsThatWouldShowZero) {
    EXPECT_EQ(formatCurrencyCompact(0.001, "USD", true), "$0.0010");
    EXPECT_EQ(formatCurrencyCompact(0.01, "USD", true), "$0.01");
    EXPECT_EQ(formatCurrencyCompact(0.004, "USD", true), "$0.0040");
    EXPECT_EQ(formatCurrencyCompact(0.006, "USD", true), "$0.01");
    EXPECT_EQ(formatCurrencyCompact(3, "USD", false), "+$3");
    EXPECT_EQ(formatCurrencyCompact(-3, "USD", false), "–$3");
    EXPECT_EQ(formatCurrencyCompact(0.4, "JPY", true), "¥0.40");
}

TEST_F(NumberFormat, NotAvailableTinyAndHidden) {
    EXPECT_EQ(formatCurrencyOrNotAvailable(kNaN, false, "USD", false), "N/A");
    EXPECT_EQ(formatCurrencyOrNotAvailable(0, false, "USD", false), "$0.00");
    EXPECT_EQ(formatCurrencyOrNotAvailable(5, false, "USD", false), "+$5.00");
    EXPECT_EQ(formatCurrencyOrNotAvailable(-5, false, "USD", true), "$5.00");

    EXPECT_EQ(formatTinyAmount(0.004), "<0.01");
    EXPECT_EQ(formatTinyAmount(-3), "<0.01");
    EXPECT_EQ(formatTinyAmount(0), "<0.01");
    EXPECT_EQ(formatTinyAmount(0.005), "0.01");
    EXPECT_EQ(formatTinyAmount(1234.5), "1,234.50");

    EXPECT_EQ(hiddenAmountText(), " ••••");
}

TEST_F(NumberFormat, ServerCurrencyListComesFirst) {
    setServerCurrencyLookup([](const std::string& currency) -> std::optional<ServerCurrency> {
        if (currency == "USD" || currency == "$") {
            return ServerCurrency{"USD", "$", "$%s", 2, "icons:usd"};
        }
        if (currency == "GLD") {
            return ServerCurrency{"GLD", "", "", 3, ""};
        }
        if (currency == "SLV") {
            return ServerCurrency{"SLV", "oz", "no mark", 1, ""};
        }
        return std::nullopt;
    });
    EXPECT_EQ(formatCurrency(-1234.56, false, "USD"), "–$1,234.56");
    EXPECT_EQ(formatCurrency(5, false, "$"), "$5.00");
    EXPECT_EQ(formatCurrency(1234.5, false, "GLD"), "1,234.500 GLD");
    EXPECT_EQ(formatCurrency(2, false, "SLV"), "2.0 oz");
    // Not on the server list: the built-in table answers.
    EXPECT_EQ(formatCurrency(5, false, "EUR"), "€5.00");

    EXPECT_EQ(currencyIconImage("USD"), "icons:usd");
    EXPECT_EQ(currencyIconImage("$"), "") << "icons are found by code only";
    EXPECT_EQ(currencyIconImage("GLD"), "");
    EXPECT_EQ(currencyIconImage("EUR"), "");
    EXPECT_EQ(currencyIconImage(""), "");
}

TEST_F(NumberFormat, Numbers) {
    const struct {
        double value;
        int digits;
        bool trim;
        const char* text;
    } cases[] = {
        {1.23456789, 7, false, "1.234568"},
        {0.5, 12, false, "0.5000000"},
        {1234567.8, 5, false, "1234567"},
        {12345.678, 5, false, "12345"},
        {1234.567, 7, false, "1234.567"},
        {-1.5, 7, false, "-1.50000"},
        {2.5, 6, true, "2.5"},
        {100, 3, true, "100"},
        {3, 5, true, "3"},
        {1.2, 6, true, "1.2"},
        {7, -2, false, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.digits));
        EXPECT_EQ(formatNumber(c.value, c.digits, c.trim, true), c.text);
        EXPECT_EQ(formatNumber(c.value, c.digits, c.trim, false), c.text);
    }
    EXPECT_EQ(formatExchangePrice(1.23456789), "1.234568");

    EXPECT_EQ(formatTrimmedNumber(2.5, 2), "2.5");
    EXPECT_EQ(formatTrimmedNumber(2.0, 2), "2");
    EXPECT_EQ(formatTrimmedNumber(1.25, 4), "1.25");
    EXPECT_EQ(formatTrimmedNumber(120, 0), "120");
    EXPECT_EQ(formatUpToTenDecimals(0.0000000001), "0.0000000001");

    EXPECT_EQ(formatSmallNumber(0.000123, 2), "0.0001");
    EXPECT_EQ(formatSmallNumber(0.5, 2), "0.5");
    EXPECT_EQ(formatSmallNumber(0.00016, 2), "0.0002");
    EXPECT_EQ(formatSmallNumber(0.0000001, 2), "0");
    EXPECT_EQ(formatSmallNumber(12.345, 2), "12.35");
    EXPECT_EQ(formatSmallNumber(-0.5, 2), "-0.5");
    EXPECT_EQ(formatPositiveSmallNumber(0), "0");
    EXPECT_EQ(formatPositiveSmallNumber(0.00012), "0.0001");
    EXPECT_EQ(formatSmallNumberWithSymbol(0.5, 2, "$"), "$0.5");
    EXPECT_EQ(formatRoundedWithSymbol(1.005001, 2, "AED"), "1.01AED");
    EXPECT_EQ(formatRoundedWithSymbol(0, 2, "EUR"), "EUR0");

    EXPECT_EQ(formatOneDecimalOrZero(0.00009), "0");
    EXPECT_EQ(formatOneDecimalOrZero(-4), "0");
    EXPECT_EQ(formatOneDecimalOrZero(2.04), "2");
    EXPECT_EQ(formatOneDecimalOrZero(2.25), "2.2");
}

TEST_F(NumberFormat, Prices) {
    EXPECT_EQ(formatPriceForType(1.1, 8), "1.10");
    EXPECT_EQ(formatPriceForType(2.0, 8), "2");
    EXPECT_EQ(formatPriceForType(2.0, 10), "2");
    EXPECT_EQ(formatPriceForType(1.23456789, 18), "1.234568");
    EXPECT_EQ(formatPriceForType(1.123456, 1), "1.12346");
    EXPECT_EQ(formatPriceForType(3, 1), "3");

    const struct {
        const char* text;
        bool longForm;
        const char* shown;
    } cases[] = {
        {"0.123456789", false, "0.12345"},
        {"5.123456", false, "5.1234"},
        {"12.34567", false, "12.345"},
        {"123.4567", false, "123.456"},
        {"12.345678", true, "12.34567"},
        {"1234", false, "1234"},
        {"1.2", false, "1.2"},
        {".12345678", false, ".1234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncatePriceText(c.text, c.longForm), c.shown) << c.text;
    }
}

TEST_F(NumberFormat, RoundingHalvesAwayFromZero) {
    EXPECT_EQ(roundToDecimals(0, 2), 0);
    EXPECT_DOUBLE_EQ(roundToDecimals(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(roundToDecimals(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(roundToDecimals(1.23456, 3), 1.235);
    EXPECT_DOUBLE_EQ(ceilToDecimals(1.231, 2), 1.24);
    EXPECT_DOUBLE_EQ(ceilToDecimals(-1.239, 2), -1.23);
    // Decimals beyond what a 32-bit scale holds, or below zero, still give a finite value.
    EXPECT_DOUBLE_EQ(roundToDecimals(1.5, 12), 1.5);
    EXPECT_DOUBLE_EQ(roundToDecimals(1.5, -1), 2);
}

TEST_F(NumberFormat, GroupsLeftOfThePoint) {
    EXPECT_EQ(groupThousands("1234567.891"), "1,234,567.891");
    EXPECT_EQ(groupThousands("123456"), "123,456");
    EXPECT_EQ(groupThousands("123.4567"), "123.4567");
    EXPECT_EQ(groupThousands("1000", " "), "1 000");
    EXPECT_EQ(groupThousands(""), "");
}

} // namespace
} // namespace F2

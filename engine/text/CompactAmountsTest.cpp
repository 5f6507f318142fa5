#include "engine/text/CompactAmounts.h"

#include "engine/text/TextLookup.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace F2 {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class CompactAmounts : public ::testing::Test {
protected:
    void SetUp() override {
        setTextLookup(
            [](const std::string& key) {
                static const std::map<std::string, std::string> texts = {
                    {"desktop.count.mm_short", "trillion"},
                    {"desktop.count.b_short", "billion"},
                    {"desktop.count.m_short", "million"},
                    {"desktop.count.k_short", "thousand"},
                    {"desktop.platform.not_available_short", "N/A"},
                };
                auto it = texts.find(key);
                return it == texts.end() ? std::string() : it->second;
            },
            {});
    }
    void TearDown() override { setTextLookup({}, {}); }
};

TEST_F(CompactAmounts, GroupedMoneyAbbreviatesOnlyAboveAllowedUnits) {
    const struct {
        double value;
        bool trim;
        bool showSymbol;
        bool plus;
        std::int64_t compactFrom;
        const char* currency;
        const char* text;
    } cases[] = {
        {1250000, false, true, false, 1000000, "USD", "$1.25M"},
        {1250000, false, true, false, 1000, "USD", "$1,250.00K"},
        {1250000, false, true, false, 0, "USD", "$1,250,000.00"},
        {-1250000, false, true, false, 1000000000, "USD", "–$1.25M"},
        {-5, true, true, false, 0, "AED", "–AED 5"},
        {5, true, false, true, 0, "USD", "+5"},
        {0, false, true, true, 0, "USD", "$0.00"},
        {-0.0, false, true, true, 0, "USD", "$0.00"},
        {999.5, false, true, false, 1000, "EUR", "€999.50"},
        {1234, false, true, false, 0, "AED", "AED 1,234.00"},
        {12300, false, true, false, 1000, "RUB", "₽ 12.30K"},
        {1500000, false, true, false, 1000000, "₽", "1.50M"},
        {1500000, false, true, false, 0, "₽", "1,500,000.00₽"},
        {1234.5, false, true, false, 0, "XYZ", "XYZ1,234.50"},
        {1234.5, false, true, false, 0, "", "1,234.50"},
        // Units apply only when the value exceeds them.
        {1000, false, true, false, 1000, "USD", "$1,000.00"},
        {1000.01, false, true, false, 1000, "USD", "$1.00K"},
        {999999, false, true, false, 1000000, "USD", "$1,000.00K"},
        {1000000, false, true, false, 1000000, "USD", "$1,000.00K"},
        {1000000000, false, true, false, 1000000000, "USD", "$1,000.00M"},
        {5000, false, true, false, 999, "USD", "$5,000.00"},
        {5000, false, true, false, -1, "USD", "$5,000.00"},
        // Rounding carries across a group.
        {999999.996, false, true, false, 0, "USD", "$1,000,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.value) + " from " +
                     std::to_string(c.compactFrom));
        EXPECT_EQ(formatCurrencyGrouped(c.value, c.trim, c.showSymbol, c.plus, c.compactFrom, c.currency),
                  c.text);
    }
}

TEST_F(CompactAmounts, CountWords) {
    EXPECT_EQ(formatAmountWithCountWords(2500000000000, false, true, false, 1000000000000, ""),
              "2.500 trillion");
    EXPECT_EQ(formatAmountWithCountWords(2500000000000, false, true, false, 1000000000, ""),
              "2,500.00 billion");
    EXPECT_EQ(formatAmountWithCountWords(1500, false, true, false, 1000000, "USD"), "$1.50 thousand");
    EXPECT_EQ(formatAmountWithCountWords(-1500000, true, true, false, 1000000, "USD"), "–$1.50 million");
    EXPECT_EQ(formatAmountWithCountWords(1500000, false, true, false, 1000000, "₽"), "1.50 million");
    EXPECT_EQ(formatAmountWithCountWords(999, false, true, false, 1000, "USD"), "$999.00");
}

TEST_F(CompactAmounts, FitTakesTheFirstFormThatFits) {
    std::vector<std::string> measured;
    // One pixel per code unit.
    const TextWidthFunction width = [&](const UString& text) {
        measured.push_back(text.toUtf8());
        return static_cast<float>(text.length());
    };
    EXPECT_EQ(fitAmountToWidth(20, width, 1234567.5, false), "1,234,567.50");
    EXPECT_EQ(measured, std::vector<std::string>{"1,234,567.50"});

    measured.clear();
    EXPECT_EQ(fitAmountToWidth(10, width, 1234567.5, true), "+1,234.57K");
    measured.clear();
    EXPECT_EQ(fitAmountToWidth(6, width, 1234567.5, false), "1.23M");
    EXPECT_EQ(measured, (std::vector<std::string>{"1,234,567.50", "1,234.57K", "1.23M"}));

    // Nothing fits: the rounded billions form is returned anyway.
    measured.clear();
    EXPECT_EQ(fitAmountToWidth(1, width, 1500000000.4, false), "1.50B");
    EXPECT_EQ(measured.size(), 4u);

    EXPECT_EQ(fitAmountToWidth(1, TextWidthFunction(), 1234567.5, false), "1,234,567.50");
}

TEST_F(CompactAmounts, RoundedAndOneDecimalForms) {
    EXPECT_EQ(formatCompactRounded(999999, 1000, 0), "1000K");
    EXPECT_EQ(formatCompactRounded(1500, 1000, 2), "2.00K");
    EXPECT_EQ(formatCompactRounded(999, 1000, 0), "999");
    EXPECT_EQ(formatCompactRounded(999.5, 1000, 0), "1000");
    EXPECT_EQ(formatCompactRounded(1000, 1000, 0), "1K");
    EXPECT_EQ(formatCompactRounded(2500000, 1000, 1), "3.0M");
    EXPECT_EQ(formatCompactRounded(7e9, 1000, 0), "7B");
    EXPECT_EQ(formatCompactRounded(7e15, 1000, 0), "7000MM");

    EXPECT_EQ(formatCompactNumber(12500, 1000), "12.5K");
    EXPECT_EQ(formatCompactNumber(1234.5, 0), "1,234.5");
    EXPECT_EQ(formatCompactNumber(1000, 1000), "1,000");
    EXPECT_EQ(formatCompactNumber(1000000, 1000000), "1,000K");
    EXPECT_EQ(formatCompactNumber(1e6 + 1, 1000000), "1M");
    EXPECT_EQ(formatCompactNumber(0.00005, 0), "0");
    EXPECT_EQ(formatCompactNumber(-5, 1000), "0");
}

TEST_F(CompactAmounts, Quantities) {
    const struct {
        double value;
        bool isSigned;
        const char* text;
    } cases[] = {
        {-3, false, "0"},
        {-3, true, "–3"},
        {0, true, "0"},
        {-0.0, true, "0"},
        {1234567, false, "1235K"},
        {1000000, true, "+1000K"},
        {999999.6, false, "1000000"},
        {123456.7, false, "123457"},
        {12345.67, false, "12 345.67"},
        {2.5, false, "2.50"},
        {3, false, "3"},
        {1.99, false, "1.99"},
        {0.0015, false, "0.002"},
        {0.001, false, "0.001"},
        {0.00012345, false, "0.0001"},
        {0.000012345, false, "0.00001"},
        {0.0000012345, true, "+0.000001"},
        {0.0000001, false, "0.000001"},
        {kNaN, true, "—"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatQuantity(c.value, c.isSigned), c.text) << c.value << (c.isSigned ? " signed" : "");
    }
}

TEST_F(CompactAmounts, IntegersAndLeverage) {
    EXPECT_EQ(formatIntegerGrouped(-1234), "–1,234");
    EXPECT_EQ(formatIntegerGrouped(-1234567), "–1,234,567");
    EXPECT_EQ(formatIntegerGrouped(999), "999");
    EXPECT_EQ(formatIntegerGrouped(1000), "1,000");
    EXPECT_EQ(formatIntegerGrouped(0), "0");
    EXPECT_EQ(formatIntegerGrouped(std::numeric_limits<std::int64_t>::min()), "–9,223,372,036,854,775,808");

    EXPECT_EQ(formatLeverage(500, true), "1:500");
    EXPECT_EQ(formatLeverage(500, false), "× 500");
}

TEST_F(CompactAmounts, Percentages) {
    EXPECT_EQ(formatPercentSigned(12.5, false, 2), "+12.50%");
    EXPECT_EQ(formatPercentSigned(-0.25, false, 2), "-0.25%");
    EXPECT_EQ(formatPercentSigned(-0.001, false, 2), "0.00%");
    EXPECT_EQ(formatPercentSigned(0, true, 2), "0%");
    EXPECT_EQ(formatPercentSigned(0.005, false, 2), "+0.01%");
    EXPECT_EQ(formatPercentSigned(kNaN, false, 2), "N/A");

    EXPECT_EQ(formatAbsoluteNumber(12.5, true, 2, false), "+12.5%");
    EXPECT_EQ(formatAbsoluteNumber(-3, true, 2, false), "–3%");
    EXPECT_EQ(formatAbsoluteNumber(0, true, 2, false), "0%");
    EXPECT_EQ(formatAbsoluteNumber(-0.0, false, 2, false), "0.00%");
    EXPECT_EQ(formatAbsoluteNumber(100, true, 2, false), "+100%");
    EXPECT_EQ(formatAbsoluteNumber(100, true, 0, false), "+100%");
    EXPECT_EQ(formatAbsoluteNumber(-3.25, false, 2, true), "3.25%");

    EXPECT_EQ(formatNumberOrNotAvailable(12.5, false, 2, false), "+12.50%");
    EXPECT_EQ(formatNumberOrNotAvailable(-0.75, false, 2, false), "–0.75%");
    EXPECT_EQ(formatNumberOrNotAvailable(0, false, 2, false), "0.00%");
    EXPECT_EQ(formatNumberOrNotAvailable(-0.0, false, 2, false), "0.00%");
    EXPECT_EQ(formatNumberOrNotAvailable(-2, true, 2, true), "2%");
    EXPECT_EQ(formatNumberOrNotAvailable(kNaN, false, 2, false), "N/A");
}

} // namespace
} // namespace F2

#include "engine/text/MessageStyles.h"

#include "engine/base/ProcessValues.h"
#include "engine/text/FormatString.h"
#include "engine/text/FormatStringContext.h"

#include <chrono>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <string>

namespace F2::l10n {
namespace {

class MessageStylesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedLocale = currentLocaleName();
        currentLocaleName() = "en_US";
    }
    void TearDown() override { currentLocaleName() = m_savedLocale; }

private:
    std::string m_savedLocale;
};

struct StyleCase {
    const char* message;
    ModelValue value;
    std::string expected;
    const char* currency = "";
    std::int64_t offset = 0;
    const char* locale = "en_US";
};

class TypedArgumentTest : public MessageStylesTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(TypedArgumentTest, Writes) {
    const StyleCase& c = GetParam();
    currentLocaleName() = c.locale;
    FormatStringContext context;
    context.setCurrency(c.currency);
    context.setTimeOffset(c.offset);
    context.addArgument(c.value);
    const FormatString message(c.message);
    ASSERT_FALSE(message.isEmpty()) << c.message;
    EXPECT_EQ(message.format(context), c.expected) << c.message << " / " << c.value.toString("?");
}

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
constexpr std::int64_t jan5 = 1704412800; // 2024-01-05 00:00:00 UTC
constexpr std::int64_t afternoon = jan5 + 14 * 3600 + 5 * 60 + 9;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Numbers, TypedArgumentTest,
    ::testing::Values(
        StyleCase{"{0,number}", 5, "5"}, StyleCase{"{0,number}", 2.5, "2.5"},
        StyleCase{"{0,number}", ModelValue(), "0"}, StyleCase{"{0,number}", std::string("7"), "0"},
        StyleCase{"{0,number,integer}", -2.7, "-2"}, StyleCase{"{0,number,long}", 1, "1.000000"},
        StyleCase{"{0,number,numeric_long}", 0.5, "0.500000"},
        StyleCase{"{0,number,short}", 1234567, "1.23457e+06"},
        StyleCase{"{0,number,numeric_short}", 0.25, "0.25"},
        StyleCase{"{2,number,`02`}", 5, "00"}, // argument 2 is missing: typed arguments read 0
        StyleCase{"{0,number,`02`}", 5, "05"}, StyleCase{"{0,number,`02`}", 123, "123"},
        StyleCase{"{0,number,`x`}", 255.9, "ff"}, StyleCase{"{0,number,`.2f`}", 3.14159, "3.14"},
        StyleCase{"{0,number,`,`}", 1, ""}, StyleCase{"{0,number,`999999999d`}", 1, ""},
        StyleCase{"{0,number,`999d`}", 1, std::string(998, ' ') + "1"},
        StyleCase{"{0,number,`%.1f`}", 2.25, "2.2"}, StyleCase{"{0,number,`{bad`}", 1, ""},
        StyleCase{"{0,number,integer}", 1e300, "9223372036854775807"},
        StyleCase{"{0,number,`.1000f`}", 1, ""}, StyleCase{"{0,number,`*>1000`}", 1, ""},
        StyleCase{"{0,number,`★^1000`}", 1, ""}, StyleCase{"{0,number,`*>6.3f`}", 1, "*1.000"},
        StyleCase{"{0,number,long}", nan, "nan"}, StyleCase{"{0,number,short}", -inf, "-inf"},
        StyleCase{"{0,number,integer}", nan, "0"}));

INSTANTIATE_TEST_SUITE_P(
    Money, TypedArgumentTest,
    ::testing::Values(
        StyleCase{"{0,money}", 1234.5, "$1234.50", "USD"}, StyleCase{"{0,money}", -3, "-$3.00", "USD"},
        StyleCase{"{0,money,integer}", 2, "$2.00", "USD"}, StyleCase{"{0,money,short}", 1500, "$2K", "USD"},
        StyleCase{"{0,money,short}", 1499, "$1K", "USD"}, StyleCase{"{0,money,short}", 999, "$999.00", "USD"},
        StyleCase{"{0,money,short}", 999999, "$1000K", "USD"},
        StyleCase{"{0,money,numeric_short}", 2500000, "$3M", "USD"},
        StyleCase{"{0,money,short}", 4.2e9, "$4B", "USD"}, StyleCase{"{0,money,short}", 7e12, "$7MM", "USD"},
        StyleCase{"{0,money,short}", -5000, "-$5000.00", "USD"},
        StyleCase{"{0,money,long}", 1234.567, "$1234.57", "USD"},
        StyleCase{"{0,money,numeric_long}", -0.5, "-$0.50", "USD"},
        StyleCase{"{0,money,`.1f`}", -2.25, "-$2.2", "USD"}, StyleCase{"{0,money}", 10, "10.00 ₽", "RUB"},
        StyleCase{"{0,money,long}", 10, "10.00 ₽", "RUB"},
        StyleCase{"{0,money,short}", 1000, "1K ₽", "RUB"}, StyleCase{"{0,money}", 7, "7.00"},
        StyleCase{"{0,money}", 7, "7.00", "NOPE"},
        StyleCase{"{0,money}", 1.5, "1.500000000000000000 ETH", "ETH"},
        StyleCase{"{0,money,long}", 1.5, "1.500000000000000000 ETH", "ETH"},
        StyleCase{"{0,money,long}", 1e20, "$100000000000000000000.00", "USD"}));

// Amounts that are not numbers or are infinite still get their style's text.
INSTANTIATE_TEST_SUITE_P(MoneyBeyondNumbers, TypedArgumentTest,
                         ::testing::Values(StyleCase{"{0,money,long}", nan, "$nan", "USD"},
                                           StyleCase{"{0,money,numeric_long}", inf, "$inf", "USD"},
                                           StyleCase{"{0,money,long}", -inf, "-$inf", "USD"},
                                           StyleCase{"{0,money,long}", nan, "nan ₽", "RUB"},
                                           StyleCase{"{0,money}", nan, "$nan", "USD"},
                                           StyleCase{"{0,money,short}", inf, "$infMM", "USD"},
                                           StyleCase{"{0,money,short}", -inf, "-$inf", "USD"},
                                           StyleCase{"{0,money,`.2f`}", nan, "$nan", "USD"}));

INSTANTIATE_TEST_SUITE_P(
    Dates, TypedArgumentTest,
    ::testing::Values(
        StyleCase{"{0,date,long}", jan5, "05 January 2024"},
        StyleCase{"{0,date,long}", jan5, "05 January 2024", "", 10800},
        StyleCase{"{0,date,long}", jan5, "04 January 2024", "", -86400},
        StyleCase{"{0,date,short}", jan5, "05 Jan"}, StyleCase{"{0,date,numeric_short}", jan5, "05.01"},
        StyleCase{"{0,date,numeric_long}", milliseconds(86400000), "02.01.1970"},
        StyleCase{"{0,date}", jan5, "01/05/24"}, StyleCase{"{0,date,integer}", jan5, "01/05/24"},
        StyleCase{"{0,date,`%d/%m/%Y`}", jan5, "05/01/2024"}, StyleCase{"{0,date,`%Q`}", jan5, ""},
        StyleCase{"{0,date,`99999%d`}", jan5, ""}, StyleCase{"{0,date,`%Y (2024)`}", jan5, "2024 (2024)"},
        StyleCase{"{0,date,numeric_long}", ModelValue(), "01.01.1970"},
        StyleCase{"{0,date,long}", jan5, "05 января 2024", "", 0, "ru_RU"},
        StyleCase{"{0,date,short}", jan5, "05 Ene", "", 0, "es_ES"},
        StyleCase{"{0,date,long}", jan5 + 335 * 86400, "05 ธันวาคม  2024", "", 0, "th_TH"},
        StyleCase{"{0,date,long}", jan5, "05 January 2024", "", 0, "xx_XX"}));

INSTANTIATE_TEST_SUITE_P(
    Times, TypedArgumentTest,
    ::testing::Values(StyleCase{"{0,time}", afternoon, "14:05:09"},
                      StyleCase{"{0,time,numeric_short}", afternoon, "14:05"},
                      StyleCase{"{0,time,numeric_long}", afternoon, "14:05:09"},
                      StyleCase{"{0,time,numeric_long}", afternoon, "17:05:09", "", 10800},
                      StyleCase{"{0,time,short}", afternoon, "14 h 5 m"},
                      StyleCase{"{0,time,long}", afternoon, "14 hours 5 minutes 9 seconds"},
                      StyleCase{"{0,time,long}", jan5 + 3600 + 60 + 1, "1 hour 1 minute 1 second"},
                      StyleCase{"{0,time,`%H-%M`}", afternoon, "14-05"},
                      StyleCase{"{0,time,long}", jan5 + 3600 + 120 + 1, "1 timme 2 minutes 1 sekund", "", 0,
                                "sv_SE"},
                      StyleCase{"{0,time,numeric_long}",
                                std::chrono::system_clock::time_point(seconds(afternoon)), "14:05:09"}));

INSTANTIATE_TEST_SUITE_P(
    Durations, TypedArgumentTest,
    ::testing::Values(StyleCase{"{0,duration}", 59, "00:59"}, StyleCase{"{0,duration}", 3600, "01:00:00"},
                      StyleCase{"{0,duration}", -5, "00:-5"}, StyleCase{"{0,duration}", 90000, "25:00:00"},
                      StyleCase{"{0,duration,numeric_short}", 3661, "01:01"},
                      StyleCase{"{0,duration,numeric_short}", 125, "02:05"},
                      StyleCase{"{0,duration,numeric_long}", milliseconds(61234), "01:01.234"},
                      StyleCase{"{0,duration,numeric_long}", milliseconds(3661234), "01:01:01.234"},
                      StyleCase{"{0,duration,long}", 3600, "1 hour"},
                      StyleCase{"{0,duration,long}", 3660, "1 hour 1 minute"},
                      StyleCase{"{0,duration,long}", 7322, "2 hours 2 minutes"},
                      StyleCase{"{0,duration,long}", 61, "1 minute 1 second"},
                      StyleCase{"{0,duration,long}", 120, "2 minutes"},
                      StyleCase{"{0,duration,long}", 0, "0 seconds"},
                      StyleCase{"{0,duration,short}", 7260, "2 h 1 m"},
                      StyleCase{"{0,duration,short}", minutes(3), "3 m"},
                      StyleCase{"{0,duration,`%H:%M:%S`}", 90061, "01:01:01"},
                      StyleCase{"{0,duration,long}", 5 * 3600 + 22 * 60, "5 часов 22 минуты", "", 0, "ru_RU"},
                      StyleCase{"{0,duration,short}", 21 * 60 + 1, "21 м 1 с", "", 0, "ru_RU"},
                      StyleCase{"{0,duration,short}", 3600, "1 h", "", 0, "de_DE"},
                      StyleCase{"{0,duration,long}", 2 * 3600, "2 Stunden", "", 0, "de_DE"},
                      StyleCase{"{0,duration,long}", 2 * 3600 + 60 + 1, "2 timmar 1 minut", "", 0, "sv_SE"},
                      StyleCase{"{0,duration,long}", 60 + 2, "1 minute 2 sekunder", "", 0, "sv_SE"},
                      StyleCase{"{0,duration,long}", std::string("text"), "0 seconds"}));

// The grouped money style groups with the process locale's separator, amounts beyond 64 bits too.
TEST_F(MessageStylesTest, GroupedMoneyUsesTheLocaleSeparatorAtEverySize) {
    struct Commas : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new Commas));
    const struct {
        double amount;
        const char* expected;
    } cases[] = {
        {1234567.891, "$1,234,567.89"},
        {-999.999, "-$1,000.00"},
        {9.3e18, "$9,300,000,000,000,000,000.00"},
        {1e20, "$100,000,000,000,000,000,000.00"},
    };
    for (const auto& c : cases) {
        details::OutputBuffer out;
        details::formatMoney(out, c.amount, "USD", details::ArgStyle::Long, nullptr);
        EXPECT_EQ(std::string(out.data(), out.size()), c.expected) << c.amount;
    }
    std::locale::global(saved);
}

TEST_F(MessageStylesTest, BuiltinTablesAreCompleteAndFallBackToEnglish) {
    using namespace details;
    for (const char* locale : {"en_US", "es_ES", "pt_PT", "id_ID", "de_DE", "ru_RU", "fr_FR", "it_IT",
                               "cn_CN", "ko_KO", "th_TH", "tr_TR", "sv_SE", "vi_VN", "hi_IN", "hl_IN"}) {
        for (const MessagePart* part : monthNamesLong(locale))
            EXPECT_NE(part, nullptr) << locale;
        for (const MessagePart* part : monthNamesShort(locale))
            EXPECT_NE(part, nullptr) << locale;
        for (const MessagePart* part : durationNamesLong(locale))
            EXPECT_NE(part, nullptr) << locale;
    }
    EXPECT_EQ(&durationNamesShort("fr_FR"), &durationNamesShort("en_US"));
    EXPECT_EQ(&monthNamesLong("zh_CN"), &monthNamesLong("en_US"));
    EXPECT_NE(&durationNamesLong("zh_CN"), &durationNamesLong("en_US"));
}

} // namespace
} // namespace F2::l10n

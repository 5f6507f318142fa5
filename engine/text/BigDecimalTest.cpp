#include "engine/text/BigDecimal.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <utility>

namespace dvcalc {
namespace {

BigDecimal dec(const char* text) {
    return BigDecimal::fromString(text);
}

BigDecimal raw(std::int64_t mantissa, std::int32_t exponent) {
    return BigDecimal(BigInteger::fromInt64(mantissa), exponent);
}

const BigDecimal& inf() {
    return BigDecimal::positiveInfinity();
}
const BigDecimal& minusInf() {
    return BigDecimal::negativeInfinity();
}
const BigDecimal& nan() {
    return BigDecimal::notANumber();
}

TEST(BigDecimalTest, ParsesTheLongestAcceptedPrefix) {
    struct Case {
        const char* text;
        const char* printed;
        const char* mantissa;
        std::int32_t exponent;
    };
    const Case cases[] = {
        {"1'234.50", "1234.5", "12345", -1},
        {"-0.000", "0", "0", 0},
        {"2.5e-3", "0.0025", "25", -4},
        {"12e3", "12000", "12", 3},
        {"1E+2", "100", "1", 2},
        {"-12.5e1", "-125", "-125", 0},
        {"0e5", "000000", "0", 5},
        {"1.2.3", "1.2", "12", -1},
        {"+.5", "0.5", "5", -1},
        {"12,5", "12", "12", 0},
        {"1.5e-1x", "0.15", "15", -2},
        {"1e", "1", "1", 0},
        {"1.e5", "100000", "1", 5},
        {"007.500", "7.5", "75", -1},
        {"'1'2'.'5", "12.5", "125", -1},
        {"1200", "1200", "1200", 0},
        {"-0.1", "-0.1", "-1", -1},
        {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789",
         "123456789012345678901234567890123456789", -9},
        {"18446744073709551616", "18446744073709551616", "18446744073709551616", 0},
        // No digits, words or a leading blank read as zero.
        {"", "0", "0", 0},
        {"-", "0", "0", 0},
        {".", "0", "0", 0},
        {"e5", "0", "0", 0},
        {"inf", "0", "0", 0},
        {"nan", "0", "0", 0},
        {" 5", "0", "0", 0},
        {"abc", "0", "0", 0},
        // Exponents beyond the bounds overflow to an infinity or are cut toward zero.
        {"1e99999", "inf", "1", BigDecimal::kSpecialExponent},
        {"-1e4294967296", "-inf", "-1", BigDecimal::kSpecialExponent},
        {"1e-99999", "0", "0", 0},
        {"0e99999", "0", "0", 0},
        {"1.5e-10000", nullptr, "1", -10000}, // too long to spell out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BigDecimal value = dec(c.text);
        if (c.printed != nullptr) {
            EXPECT_EQ(value.toString(), c.printed);
        }
        EXPECT_EQ(value.mantissa().toDecimalString(), c.mantissa);
        EXPECT_EQ(value.exponent(), c.exponent);
    }
    EXPECT_EQ(BigDecimal::fromString(nullptr).toString(), "0");
}

TEST(BigDecimalTest, TextFormOfStoredForms) {
    struct Case {
        BigDecimal value;
        const char* text;
    };
    const Case cases[] = {
        {raw(5, -3), "0.005"},
        {raw(12345, -2), "123.45"},
        {raw(-12, 3), "-12000"},
        {raw(150, -2), "1.50"},
        {raw(0, 0), "0"},
        {raw(0, -2), "0.00"},
        {raw(-5, -1), "-0.5"},
        {raw(-123, -3), "-0.123"},
        {raw(10, -1), "1.0"},
        {inf(), "inf"},
        {minusInf(), "-inf"},
        {nan(), "nan"},
        {BigDecimal(), "0"},
        {BigDecimal(-7), "-7"},
        {BigDecimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {BigDecimal(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

enum class Op { Add, Subtract, Multiply, Divide };

BigDecimal apply(Op op, BigDecimal a, const BigDecimal& b) {
    switch (op) {
    case Op::Add:
        return a.add(b);
    case Op::Subtract:
        return a.subtract(b);
    case Op::Multiply:
        return a.multiply(b);
    case Op::Divide:
        return a.divide(b);
    }
    return a;
}

TEST(BigDecimalTest, ArithmeticIsExactOnMoneyAndDivisionKeepsSixMoreDecimals) {
    struct Case {
        Op op;
        BigDecimal a, b;
        const char* result;
    };
    const Case cases[] = {
        {Op::Add, dec("0.1"), dec("0.2"), "0.3"},
        {Op::Add, dec("19.99"), dec("0.01"), "20"},
        {Op::Add, dec("-2.5"), dec("2.5"), "0"},
        {Op::Add, dec("1e3"), dec("0.001"), "1000.001"},
        {Op::Add, dec("12e3"), dec("1"), "12001"},
        {Op::Add, dec("18446744073709551615"), dec("1"), "18446744073709551616"},
        {Op::Add, dec("-18446744073709551616"), dec("0.5"), "-18446744073709551615.5"},
        {Op::Subtract, dec("1.005"), dec("0.005"), "1"},
        {Op::Subtract, dec("0.3"), dec("0.7"), "-0.4"},
        {Op::Subtract, dec("18446744073709551616"), dec("0.000001"), "18446744073709551615.999999"},
        {Op::Subtract, dec("-1"), dec("-1"), "0"},
        {Op::Multiply, dec("19.99"), dec("3"), "59.97"},
        {Op::Multiply, dec("0.07"), dec("0.07"), "0.0049"},
        {Op::Multiply, dec("0.1"), dec("10"), "1"},
        {Op::Multiply, dec("-1.5"), dec("-1.5"), "2.25"},
        {Op::Multiply, dec("4294967296"), dec("4294967296"), "18446744073709551616"},
        {Op::Multiply, dec("0"), dec("-3.5"), "0"},
        {Op::Divide, dec("1"), dec("3"), "0.333333"},
        {Op::Divide, dec("-1"), dec("3"), "-0.333334"},
        {Op::Divide, dec("1"), dec("30"), "0.0333333"},
        {Op::Divide, dec("10"), dec("4"), "2.5"},
        {Op::Divide, dec("1.25"), dec("0.5"), "2.5"},
        {Op::Divide, dec("7"), dec("-2"), "-3.5"},
        {Op::Divide, dec("100.01"), dec("3"), "33.33666666"},
        {Op::Divide, dec("2"), dec("0.0003"), "6666.6666666666"},
        {Op::Divide, dec("12e3"), dec("7"), "1714.285714"},
        {Op::Divide, dec("0"), dec("7"), "0"},
        // Arithmetic failures become NaN or an infinity.
        {Op::Multiply, dec("0"), inf(), "nan"},
        {Op::Multiply, inf(), dec("0"), "nan"},
        {Op::Multiply, inf(), dec("-3"), "-inf"},
        {Op::Multiply, dec("-3"), inf(), "-inf"},
        {Op::Multiply, minusInf(), minusInf(), "inf"},
        {Op::Multiply, inf(), minusInf(), "-inf"},
        {Op::Add, inf(), minusInf(), "nan"},
        {Op::Add, inf(), inf(), "inf"},
        {Op::Add, inf(), dec("5"), "inf"},
        {Op::Add, dec("5"), minusInf(), "-inf"},
        {Op::Subtract, inf(), inf(), "nan"},
        {Op::Subtract, inf(), minusInf(), "inf"},
        {Op::Subtract, dec("5"), inf(), "-inf"},
        {Op::Subtract, dec("5"), minusInf(), "inf"},
        {Op::Divide, dec("5"), dec("0"), "inf"},
        {Op::Divide, dec("-5"), dec("0"), "-inf"},
        {Op::Divide, dec("0"), dec("0"), "nan"},
        {Op::Divide, dec("5"), inf(), "0"},
        {Op::Divide, inf(), dec("-2"), "-inf"},
        {Op::Divide, inf(), dec("0"), "inf"},
        {Op::Divide, inf(), minusInf(), "nan"},
        {Op::Add, nan(), dec("1"), "nan"},
        {Op::Subtract, dec("1"), nan(), "nan"},
        {Op::Multiply, nan(), inf(), "nan"},
        {Op::Divide, nan(), dec("0"), "nan"},
        // Beyond the exponent bounds results overflow or are cut.
        {Op::Multiply, dec("1e6000"), dec("-1e6000"), "-inf"},
        {Op::Multiply, dec("1e-6000"), dec("1e-6000"), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toString() + " op " + std::to_string(static_cast<int>(c.op)) + " " + c.b.toString());
        EXPECT_EQ(apply(c.op, c.a, c.b).toString(), c.result);
    }
    // The same object may be both operands.
    BigDecimal x = dec("1.5");
    EXPECT_EQ(x.multiply(x).toString(), "2.25");
    EXPECT_EQ(x.add(x).toString(), "4.5");
    EXPECT_EQ(x.divide(x).toString(), "1");
    EXPECT_EQ(x.subtract(x).toString(), "0");
    EXPECT_EQ(dec("0.1").add(dec("0.2")).compare(dec("0.3")), CompareResult::Equal);
}

// Values whose mantissas fit one limb take a short path; the same values held in wider, non-normal
// forms take the general one. Both must give the same results, carries past 64 bits included.
TEST(BigDecimalTest, OneLimbValuesAgreeWithTheGeneralPath) {
    std::mt19937_64 random(31);
    auto randomValue = [&] {
        std::uint64_t magnitude = 0;
        switch (random() % 4) {
        case 0:
            magnitude = random() % 1000;
            break;
        case 1:
            magnitude = random() % 10000000000ull;
            break;
        case 2:
            magnitude = ~std::uint64_t{0} - random() % 1000;
            break;
        default:
            magnitude = random();
            break;
        }
        BigInteger mantissa = BigInteger::fromUInt64(magnitude);
        if (random() % 2) {
            mantissa.negate(mantissa);
        }
        return BigDecimal(mantissa, static_cast<std::int32_t>(random() % 51) - 25);
    };
    auto widened = [](const BigDecimal& value) {
        BigInteger mantissa = value.mantissa();
        scaleByPowerOfTen(mantissa, 20);
        return BigDecimal(mantissa, value.exponent() - 20);
    };
    for (int i = 0; i < 20000; ++i) {
        const BigDecimal a = randomValue();
        const BigDecimal b = randomValue();
        SCOPED_TRACE(a.toString() + " , " + b.toString());
        ASSERT_EQ(a.compare(b), widened(a).compare(widened(b)));
        for (Op op : {Op::Add, Op::Subtract, Op::Multiply}) {
            const BigDecimal shortPath = apply(op, a, b);
            const BigDecimal general = apply(op, widened(a), widened(b));
            ASSERT_EQ(shortPath.compare(general), CompareResult::Equal) << static_cast<int>(op);
            if (!shortPath.mantissa().isZero()) { // a zero's printed form follows its exponent
                ASSERT_EQ(shortPath.toString(), general.toString()) << static_cast<int>(op);
            }
            if (shortPath.exponent() < 0) {
                ASSERT_EQ(shortPath.exponent(), general.exponent()); // both in normal form
            }
        }
    }
}

TEST(BigDecimalTest, DivideToScaleFollowsScaleAndExtraDigits) {
    struct Case {
        const char* dividend;
        const char* divisor;
        int scale;
        int extra;
        const char* result;
    };
    const Case cases[] = {
        {"2", "3", 2, 0, "0.66"},   {"2", "30", 0, 1, "0.06"}, // fewer dividend digits: one more decimal
        {"-2", "3", 2, 0, "-0.67"}, {"10", "3", 0, 2, "3.33"}, {"1", "8", 5, 0, "0.125"},
        {"5", "2", -3, 0, "2"},     {"2", "3", 2, -4, "0.66"}, // negative extra digits count as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dividend) + " / " + c.divisor);
        EXPECT_EQ(dec(c.dividend).divideToScale(dec(c.divisor), c.scale, c.extra).toString(), c.result);
    }
}

TEST(BigDecimalTest, RescaleRoundsHalvesAndNegativesByMode) {
    struct Case {
        const char* value;
        int target;
        int mode;
        const char* result;
    };
    const Case cases[] = {
        {"2.5", 0, 0, "2"},         {"2.5", 0, 1, "3"},         {"2.5", 0, 2, "2"},
        {"2.5", 0, 3, "3"},         {"-2.5", 0, 0, "-2"},       {"-2.5", 0, 1, "-3"},
        {"-2.5", 0, 2, "-3"},       {"-2.5", 0, 3, "-2"},       {"2.4", 0, 1, "2"},
        {"-2.4", 0, 1, "-2"},       {"2.6", 0, 0, "2"},         {"-2.6", 0, 0, "-2"},
        {"2.1", 0, 3, "3"},         {"-2.1", 0, 2, "-3"},       {"-2.9", 0, 3, "-2"},
        {"0.5", 0, 1, "1"},         {"-0.5", 0, 1, "-1"},       {"-0.4", 0, 3, "0"},
        {"2.5", 0, 7, "2"},         {"-2.5", 0, -1, "-2"},      {"1.2345", -2, 1, "1.23"},
        {"-1.235", -2, 1, "-1.24"}, {"-1.231", -2, 3, "-1.23"}, {"-1.239", -2, 0, "-1.23"},
        {"1.2049", -2, 1, "1.2"},   {"1.2", -4, 0, "1.2000"},   {"1.2", -4, 1, "1.2000"},
        {"1.2", -4, 2, "1.2000"},   {"1.2", -4, 3, "1.2000"},   {"0", -2, 1, "0.00"},
        {"1250", 2, 1, "1300"},     {"1249", 2, 1, "1200"},     {"-1250", 2, 1, "-1300"},
        {"1.2", -1, 1, "1.2"},      {"inf", -2, 1, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.target) + " mode " +
                     std::to_string(c.mode));
        BigDecimal value = dec(c.value);
        value.rescale(c.target, static_cast<RoundingMode>(c.mode));
        EXPECT_EQ(value.toString(), c.result);
    }
    BigDecimal special = inf();
    EXPECT_EQ(special.rescale(-2, RoundingMode::Floor).toString(), "inf");
    EXPECT_EQ(BigDecimal(nan()).roundHalfUp(-2).toString(), "nan");
    // The direct roundings leave values that already have few enough decimals alone.
    EXPECT_EQ(raw(150, -2).roundFloor(-3).toString(), "1.50");
    EXPECT_EQ(dec("-7.45").roundCeiling(-1).toString(), "-7.4");
    EXPECT_EQ(dec("7.45").roundHalfUp(-1).toString(), "7.5");
}

TEST(BigDecimalTest, CompareOrdersValuesAndReportsNaNAsUnordered) {
    struct Case {
        BigDecimal a, b;
        CompareResult result;
    };
    const Case cases[] = {
        {nan(), nan(), CompareResult::Unordered},
        {nan(), dec("1"), CompareResult::Unordered},
        {dec("1"), nan(), CompareResult::Unordered},
        {nan(), inf(), CompareResult::Unordered},
        {inf(), inf(), CompareResult::Equal},
        {minusInf(), minusInf(), CompareResult::Equal},
        {minusInf(), dec("5"), CompareResult::Less},
        {dec("5"), minusInf(), CompareResult::Greater},
        {inf(), minusInf(), CompareResult::Greater},
        {minusInf(), inf(), CompareResult::Less},
        {dec("1e300"), inf(), CompareResult::Less},
        {raw(150, -2), dec("1.5"), CompareResult::Equal},
        {dec("0"), dec("0e5"), CompareResult::Equal},
        {dec("-1"), dec("0"), CompareResult::Less},
        {dec("0"), dec("-0.0001"), CompareResult::Greater},
        {dec("12e3"), dec("11999.9"), CompareResult::Greater},
        {dec("-12e3"), dec("-11999.9"), CompareResult::Less},
        {dec("0.1"), dec("0.10000000000000000001"), CompareResult::Less},
        {dec("18446744073709551616"), dec("18446744073709551615.99"), CompareResult::Greater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toString() + " vs " + c.b.toString());
        EXPECT_EQ(c.a.compare(c.b), c.result);
    }
}

TEST(BigDecimalTest, FromDoubleScalesRoundsAndKeepsTypedDigits) {
    struct Case {
        double x;
        int decimals;
        int mode;
        const char* text;
    };
    const double nanValue = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.1, 2, 1, "0.1"},
        {-2.675, 2, 1, "-2.68"},
        {1.005, 2, 2, "1"},
        {1e-17, 19, 1, "0"},
        {-0.0, 2, 1, "0"},
        {nanValue, 2, 1, "nan"},
        {infinity, 2, 1, "inf"},
        {-infinity, 2, 1, "-inf"},
        {1.5, 400, 1, "1"},
        {2.5, 0, 1, "3"},
        {-2.5, 0, 1, "-3"},
        {2.7, 0, 0, "2"},
        {-2.7, 0, 0, "-2"},
        {2.1, 0, 3, "3"},
        {-2.1, 0, 2, "-3"},
        {123.456, -1, 1, "120"},
        {-0.07, 6, 1, "-0.07"},
        // Above 2^53 the digits come from decimal division in double arithmetic, not from the
        // double's binary value (which would be 1234.5677999999999868928...).
        {1234.5678, 19, 1, "1234.5678"},
        {0.3, 19, 1, "0.3"},
        {19.99, 19, 1, "19.99"},
        {98765.4321, 19, 1, "98765.432100000036777216"}, // the product itself is 9.876543210000001e23
        {1e22, 0, 1, "10000000000000000000000"},
        {1e23, 0, 1, "100000000000000000000000"},
        {9.876543210000001e23, 0, 1, "987654321000000367772160"},
        {1208925819614629174706176.0, 0, 0, "1208925819614629195200000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " decimals " + std::to_string(c.decimals));
        EXPECT_EQ(BigDecimal::fromDouble(c.x, c.decimals, static_cast<RoundingMode>(c.mode)).toString(),
                  c.text);
    }
    // Decimals beyond the power table are capped, so the value stays x.
    const BigDecimal capped = BigDecimal::fromDouble(1.5, 200, RoundingMode::HalfAwayFromZero);
    EXPECT_NEAR(capped.toDouble(), 1.5, 1e-14);
    EXPECT_GE(capped.exponent(), -110);
    const BigDecimal largest =
        BigDecimal::fromDouble(std::numeric_limits<double>::max(), 19, RoundingMode::HalfAwayFromZero);
    EXPECT_EQ(largest.exponent(), 0);
    EXPECT_EQ(largest.toString().size(), 309u);
}

TEST(BigDecimalTest, ToDoubleGivesTheNearestDouble) {
    struct Case {
        BigDecimal value;
        double expected;
    };
    BigDecimal wideOne = dec("1");
    wideOne.rescale(-400, RoundingMode::TowardZero); // mantissa 10^400
    const Case cases[] = {
        {dec("0.3"), 0.3},
        {dec("-1.5"), -1.5},
        {dec("1234.5678"), 1234.5678},
        {dec("0"), 0.0},
        {dec("1361129467683753853853498429727072845824"), std::ldexp(1.0, 130)},
        {dec("123456789012345678901234567890"), 1.2345678901234568e29},
        {dec("0.000000000000000000000000123"), 1.23e-25},
        {dec("1e400"), std::numeric_limits<double>::infinity()},
        {dec("-1e400"), -std::numeric_limits<double>::infinity()},
        {dec("1e-400"), 0.0},
        {wideOne, 1.0},
        {inf(), std::numeric_limits<double>::infinity()},
        {minusInf(), -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().substr(0, 40));
        EXPECT_EQ(c.value.toDouble(), c.expected);
    }
    EXPECT_TRUE(std::isnan(nan().toDouble()));
}

TEST(BigDecimalTest, IntegerConversionsFloorAndSaturate) {
    constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(dec("-1.5").toBigInteger().toInt64(), -2);
    EXPECT_EQ(dec("1.5").toBigInteger().toInt64(), 1);
    EXPECT_EQ(dec("12e3").toBigInteger().toInt64(), 12000);
    EXPECT_EQ(minusInf().toBigInteger().toInt64(), int64Min);
    EXPECT_EQ(nan().toBigInteger().toInt64(), int64Max);
    EXPECT_EQ(inf().toBigInteger().toInt64(), int64Max);

    struct Case {
        const char* value;
        int decimals;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"1.2345678", 6, 1234567},
        {"-1.2345678", 6, -1234568},
        {"100.5", 6, 100500000},
        {"123", -2, 1},
        {"9223372036854.775807", 6, int64Max},
        {"9223372036854.775808", 6, int64Max},
        {"-9223372036854.775808", 6, int64Min},
        {"-9223372036854.775809", 6, int64Min},
        {"1e30", 6, int64Max},
        {"-1e30", 6, int64Min},
        {"5e-9000", 6, 0},
        {"-5e-9000", 6, -1},
        {"5", -20000, 0},
        {"-5", 20000, int64Min},
        {"0", 20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dec(c.value).toInt64Scaled(c.decimals), c.expected);
    }
    EXPECT_EQ(nan().toInt64Scaled(6), int64Max);
    EXPECT_EQ(minusInf().toInt64Scaled(6), int64Min);
}

TEST(BigDecimalTest, HashIsZlibCrcOfLimbsAndExponent) {
    struct Case {
        BigDecimal value;
        std::uint32_t hash;
    };
    const Case cases[] = {
        {BigDecimal(), 0x2144DF1Cu},
        {dec("1.5"), 0x62B9ED26u},
        {raw(150, -2), 0xEACA2599u},
        {dec("-1.5"), 0x62B9E926u},
        {nan(), 0x12477CDFu},
        {inf(), 0x9A8B7C34u},
        {dec("18446744073709551621"), 0x2FDCB1E1u},
        {dec("2720746557967958174720815184047078362.607"), 0xED6E3176u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString());
        EXPECT_EQ(c.value.hash(), c.hash);
    }
}

TEST(BigDecimalTest, SignHelpersAndBounds) {
    EXPECT_EQ(dec("1.5").negated().toString(), "-1.5");
    EXPECT_EQ(dec("0").negated().toString(), "0");
    EXPECT_EQ(inf().negated().toString(), "-inf");
    EXPECT_EQ(minusInf().negated().toString(), "inf");
    EXPECT_EQ(nan().negated().toString(), "nan");
    EXPECT_EQ(abs(dec("-2.5")).toString(), "2.5");
    EXPECT_EQ(abs(minusInf()).toString(), "inf");
    EXPECT_EQ(abs(nan()).toString(), "nan");

    const BigDecimal one = dec("1");
    const BigDecimal two = dec("2");
    const BigDecimal oneWide = raw(100, -2);
    EXPECT_EQ(&max(one, two), &two);
    EXPECT_EQ(&max(two, one), &two);
    EXPECT_EQ(&max(one, oneWide), &one);     // ties give the first
    EXPECT_EQ(&min(one, oneWide), &oneWide); // ties give the second
    EXPECT_EQ(&min(two, one), &one);
    EXPECT_EQ(&max(nan(), one), &nan());
    EXPECT_EQ(&min(nan(), one), &one);

    struct Case {
        BigDecimal value, low, high;
        const char* result;
    };
    const Case cases[] = {
        {nan(), dec("0"), dec("10"), "nan"},    {dec("15"), dec("0"), inf(), "15"},
        {dec("15"), dec("0"), dec("10"), "10"}, {dec("-3"), dec("0"), dec("10"), "0"},
        {dec("5"), dec("0"), dec("10"), "5"},   {minusInf(), dec("0"), dec("10"), "0"},
        {dec("-3"), nan(), dec("10"), "-3"},    {inf(), minusInf(), dec("10"), "10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clamp(c.value, c.low, c.high).toString(), c.result);
    }

    EXPECT_EQ(dec("1.5").shiftPoint(2).toString(), "150");
    EXPECT_EQ(dec("1.5").shiftPoint(-3).toString(), "0.0015");
    EXPECT_EQ(dec("15").shiftPoint(-1).toString(), "1.5");
    EXPECT_EQ(raw(150, -2).shiftPoint(1).toString(), "15.0");
    EXPECT_EQ(dec("1").shiftPoint(std::numeric_limits<int>::max()).toString(), "inf");
    EXPECT_EQ(dec("-1").shiftPoint(BigDecimal::kMaxExponent + 1).toString(), "-inf");
    EXPECT_EQ(dec("1").shiftPoint(std::numeric_limits<int>::min()).toString(), "0");
    EXPECT_EQ(nan().specialKind(), SpecialKind::NotANumber);
    EXPECT_EQ(minusInf().specialKind(), SpecialKind::Infinite);
    EXPECT_EQ(raw(0, -3).specialKind(), SpecialKind::Finite);
}

TEST(BigDecimalTest, MovingLeavesTheSourceZero) {
    BigDecimal big = dec("123456789012345678901234567890.5");
    BigDecimal target = dec("7");
    target = std::move(big);
    EXPECT_EQ(target.toString(), "123456789012345678901234567890.5");
    EXPECT_EQ(big.toString(), "0");      // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(big.mantissa().sign(), 0); // NOLINT(bugprone-use-after-move)

    BigDecimal small = dec("-1.25");
    BigDecimal constructed(std::move(small));
    EXPECT_EQ(constructed.toString(), "-1.25");
    EXPECT_EQ(small.toString(), "0"); // NOLINT(bugprone-use-after-move)

    BigDecimal& alias = constructed;
    constructed = std::move(alias);
    EXPECT_EQ(constructed.toString(), "-1.25");

    BigDecimal copy = target;
    copy.add(dec("1"));
    EXPECT_EQ(target.toString(), "123456789012345678901234567890.5");
    EXPECT_EQ(copy.toString(), "123456789012345678901234567891.5");
}

TEST(BigDecimalTest, RandomValuesSurviveTextAndDivisionRoundTrips) {
    std::mt19937_64 random(1217);
    auto randomText = [&] {
        std::string text = random() % 2 ? "-" : "";
        const int intDigits = 1 + static_cast<int>(random() % 30);
        const int fracDigits = static_cast<int>(random() % 25);
        text += static_cast<char>('1' + random() % 9);
        for (int i = 1; i < intDigits; ++i) {
            text += static_cast<char>('0' + random() % 10);
        }
        if (fracDigits > 0) {
            text += '.';
            for (int i = 0; i < fracDigits; ++i) {
                text += static_cast<char>('0' + random() % 10);
            }
        }
        return text;
    };
    for (int i = 0; i < 500; ++i) {
        const BigDecimal a = dec(randomText().c_str());
        const BigDecimal b = dec(randomText().c_str());
        SCOPED_TRACE(a.toString() + " , " + b.toString());
        const BigDecimal reread = dec(a.toString().c_str());
        ASSERT_EQ(reread.compare(a), CompareResult::Equal);
        ASSERT_EQ(reread.hash(), a.hash());

        BigDecimal product = a;
        product.multiply(b);
        ASSERT_EQ(BigDecimal(product).divide(b).compare(a), CompareResult::Equal);

        BigDecimal sum = a;
        sum.add(b).subtract(b);
        ASSERT_EQ(sum.toString(), a.toString());

        // Division keeps six more decimals than the finer operand, the last rounded toward minus
        // infinity, so quotient * divisor misses the dividend by less than one last unit times the
        // divisor, on the side given by the divisor's sign.
        BigDecimal quotient = a;
        quotient.divide(b);
        BigDecimal back = quotient;
        back.multiply(b);
        BigDecimal shortfall = a;
        shortfall.subtract(back);
        BigDecimal unit = dec("1");
        unit.shiftPoint(std::min(a.exponent(), b.exponent()) - 6);
        unit.multiply(abs(b));
        const BigDecimal signedShortfall = b.mantissa().sign() > 0 ? shortfall : shortfall.negated();
        ASSERT_NE(signedShortfall.compare(BigDecimal()), CompareResult::Less);
        ASSERT_EQ(signedShortfall.compare(unit), CompareResult::Less);
    }
}

} // namespace
} // namespace dvcalc

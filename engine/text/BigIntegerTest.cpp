#include "engine/text/BigInteger.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace dvcalc {
namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;

std::string toText(Int128 value) {
    if (value == 0) {
        return "0";
    }
    const bool negative = value < 0;
    UInt128 magnitude = negative ? UInt128(0) - UInt128(value) : UInt128(value);
    std::string text;
    while (magnitude != 0) {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    return negative ? "-" + text : text;
}

BigInteger fromInt128(Int128 value) {
    const bool negative = value < 0;
    const UInt128 magnitude = negative ? UInt128(0) - UInt128(value) : UInt128(value);
    BigInteger result = BigInteger::fromUInt64(static_cast<std::uint64_t>(magnitude >> 64));
    const BigInteger twoPow32 = BigInteger::fromUInt64(std::uint64_t{1} << 32);
    result.multiply(result, twoPow32);
    result.multiply(result, twoPow32);
    result.add(result, BigInteger::fromUInt64(static_cast<std::uint64_t>(magnitude)));
    if (negative) {
        result.negate(result);
    }
    return result;
}

// Builds a magnitude from limbs, least significant first, using only the public arithmetic.
Magnitude fromLimbs(const std::vector<std::uint64_t>& limbs) {
    Magnitude result;
    for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
        // result = result * 2^64 + limb, as two 2^32 steps.
        result.multiplyByLimb(std::uint64_t{1} << 32);
        result.multiplyByLimb(std::uint64_t{1} << 32);
        result.add(result, Magnitude::fromUInt64(*it));
    }
    return result;
}

std::vector<std::uint64_t> limbsOf(const Magnitude& value) {
    std::vector<std::uint64_t> limbs;
    for (std::uint32_t i = 0; i < value.length(); ++i) {
        limbs.push_back(value.limb(i));
    }
    return limbs;
}

TEST(BigIntegerTest, FloorDivisionRoundsTowardMinusInfinityAndRemainderTakesDivisorSign) {
    struct Case {
        std::int64_t dividend, divisor, quotient, remainder;
    };
    const Case cases[] = {
        {-7, 2, -4, 1},
        {7, -2, -4, -1},
        {-7, -2, 3, -1},
        {7, 2, 3, 1},
        {0, 5, 0, 0},
        {-6, 2, -3, 0},
        {6, -3, -2, 0},
        {-1, 10, -1, 9},
        {1, -10, -1, -9},
        {5, 0, 0, 5}, // a zero divisor leaves the dividend and gives a zero quotient
        {std::numeric_limits<std::int64_t>::min(), -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dividend) + " / " + std::to_string(c.divisor));
        BigInteger value = BigInteger::fromInt64(c.dividend);
        BigInteger quotient = BigInteger::fromInt(99);
        value.divideWithRemainder(BigInteger::fromInt64(c.divisor), quotient);
        if (c.dividend == std::numeric_limits<std::int64_t>::min()) {
            EXPECT_EQ(quotient.toDecimalString(), "9223372036854775808");
        } else {
            EXPECT_EQ(quotient.toInt64(), c.quotient);
        }
        EXPECT_EQ(value.toInt64(), c.remainder);
        EXPECT_EQ(value.sign() == 0, value.magnitude().isZero());
        EXPECT_EQ(quotient.sign() == 0, quotient.magnitude().isZero());
    }
}

TEST(BigIntegerTest, ArithmeticMatches128BitReference) {
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<std::int64_t> any;
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t a64 = any(random) >> (random() % 63);
        const std::int64_t b64 = any(random) >> (random() % 63);
        const Int128 a = a64;
        const Int128 b = b64;
        const BigInteger x = BigInteger::fromInt64(a64);
        const BigInteger y = BigInteger::fromInt64(b64);
        SCOPED_TRACE(toText(a) + " op " + toText(b));

        BigInteger sum;
        sum.add(x, y);
        EXPECT_EQ(sum.toDecimalString(), toText(a + b));
        BigInteger difference;
        difference.subtract(x, y);
        EXPECT_EQ(difference.toDecimalString(), toText(a - b));
        EXPECT_EQ(x.product(y).toDecimalString(), toText(a * b));
        EXPECT_EQ(x.compare(y), a < b ? -1 : (a > b ? 1 : 0));

        if (b != 0) {
            // 128-bit dividend by 64-bit divisor, floor semantics worked out independently.
            const Int128 wide = a * Int128(any(random) >> (random() % 63)) + (any(random) >> 32);
            Int128 q = wide / b;
            Int128 r = wide % b;
            if (r != 0 && ((r < 0) != (b < 0))) {
                --q;
                r += b;
            }
            BigInteger remainder = fromInt128(wide);
            BigInteger quotient;
            remainder.divideWithRemainder(y, quotient);
            EXPECT_EQ(quotient.toDecimalString(), toText(q));
            EXPECT_EQ(remainder.toDecimalString(), toText(r));
        }
    }
}

TEST(BigIntegerTest, CarriesAndBorrowsCrossLimbBoundaries) {
    const std::uint64_t allOnes = std::numeric_limits<std::uint64_t>::max();
    Magnitude value = Magnitude::fromUInt64(allOnes);
    value.increment();
    EXPECT_EQ(limbsOf(value), (std::vector<std::uint64_t>{0, 1}));
    value.decrement();
    EXPECT_EQ(limbsOf(value), (std::vector<std::uint64_t>{allOnes}));

    Magnitude sum;
    sum.add(fromLimbs({allOnes, allOnes}), Magnitude::fromUInt64(1));
    EXPECT_EQ(limbsOf(sum), (std::vector<std::uint64_t>{0, 0, 1}));
    Magnitude difference;
    difference.subtract(sum, Magnitude::fromUInt64(1));
    EXPECT_EQ(limbsOf(difference), (std::vector<std::uint64_t>{allOnes, allOnes}));
    difference.subtract(sum, fromLimbs({allOnes, allOnes}));
    EXPECT_EQ(limbsOf(difference), (std::vector<std::uint64_t>{1}));

    Magnitude square;
    square.multiply(Magnitude::fromUInt64(allOnes), Magnitude::fromUInt64(allOnes));
    EXPECT_EQ(limbsOf(square), (std::vector<std::uint64_t>{1, allOnes - 1}));

    EXPECT_EQ(BigInteger::fromMagnitude(fromLimbs({0, 1}), 1).toDecimalString(), "18446744073709551616");
    BigInteger negative;
    negative.subtract(BigInteger::fromInt(-1), BigInteger::fromUInt64(allOnes));
    EXPECT_EQ(negative.toDecimalString(), "-18446744073709551616");
    negative.add(negative, BigInteger::fromUInt64(allOnes));
    EXPECT_EQ(negative.toDecimalString(), "-1");
}

TEST(BigIntegerTest, DecimalTextAndOtherBases) {
    EXPECT_EQ(BigInteger().toDecimalString(), "0");
    EXPECT_EQ(BigInteger::fromInt(-1000).toDecimalString(), "-1000");
    EXPECT_EQ(BigInteger::fromInt(std::numeric_limits<std::int32_t>::min()).toDecimalString(), "-2147483648");
    EXPECT_EQ(BigInteger::fromInt64(std::numeric_limits<std::int64_t>::min()).toDecimalString(),
              "-9223372036854775808");
    EXPECT_EQ(BigInteger::fromUInt64(std::numeric_limits<std::uint64_t>::max()).toDecimalString(),
              "18446744073709551615");
    // Digits of a multi-limb value, including zero digits inside a chunk.
    EXPECT_EQ(BigInteger::fromMagnitude(fromLimbs({0x1234567890abcdefull, 0xfedcba0987654321ull, 7}), -1)
                  .toDecimalString(),
              "-2720746557967958174720815184047078362607");
    EXPECT_EQ(BigInteger::fromMagnitude(fromLimbs({1, 0, 1}), 1).toDecimalString(),
              "340282366920938463463374607431768211457");

    EXPECT_EQ(DigitString(Magnitude::fromUInt32(255), 16).toString(), "FF");
    EXPECT_EQ(DigitString(Magnitude::fromUInt32(5), 2).toString(), "101");
    EXPECT_EQ(DigitString(Magnitude::fromUInt32(35), 36).toString(), "Z");
    EXPECT_EQ(DigitString(fromLimbs({0, 1}), 16).toString(), "10000000000000000");
    EXPECT_EQ(DigitString(Magnitude(), 10).toString(), "0");
    EXPECT_EQ(DigitString(Magnitude::fromUInt32(70000), 65535).digits(),
              (std::vector<std::uint16_t>{4465, 1}));
}

TEST(BigIntegerTest, MachineIntegerConversionsSaturate) {
    constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
    constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();

    const BigInteger smallest = BigInteger::fromInt(int32Min);
    EXPECT_EQ(limbsOf(smallest.magnitude()), (std::vector<std::uint64_t>{2147483648ull}));
    EXPECT_EQ(smallest.toInt32(), int32Min);
    EXPECT_EQ(BigInteger::fromUInt32(2147483648u).toInt32(), int32Max);
    EXPECT_EQ(BigInteger::fromInt64(-2147483649ll).toInt32(), int32Min);
    EXPECT_EQ(BigInteger::fromInt64(int64Min).toInt64(), int64Min);
    EXPECT_EQ(BigInteger::fromUInt64(9223372036854775808ull).toInt64(), int64Max);
    EXPECT_EQ(BigInteger::fromMagnitude(fromLimbs({0, 1}), -1).toInt64(), int64Min);
    EXPECT_EQ(BigInteger::fromMagnitude(fromLimbs({5, 1}), 1).toInt32(), int32Max);

    EXPECT_EQ(Magnitude::fromUInt64(4294967296ull).toUInt32(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(Magnitude::fromUInt32(65536).toUInt16(), std::numeric_limits<std::uint16_t>::max());
    EXPECT_EQ(Magnitude::fromUInt16(65535).toUInt16(), 65535);
    EXPECT_EQ(Magnitude::fromInt32(int32Max).toUInt32(), 2147483647u);
    EXPECT_EQ(Magnitude().toUInt32(), 0u);
}

// Shift-and-subtract long division, one bit at a time: slow but obviously right.
void referenceDivide(std::vector<std::uint64_t> dividend, const std::vector<std::uint64_t>& divisor,
                     std::vector<std::uint64_t>& quotient, std::vector<std::uint64_t>& remainder) {
    const std::size_t bits = dividend.size() * 64;
    remainder.assign(divisor.size() + 1, 0);
    quotient.assign(dividend.size(), 0);
    auto remainderNotBelowDivisor = [&] {
        for (std::size_t i = remainder.size(); i-- > 0;) {
            const std::uint64_t d = i < divisor.size() ? divisor[i] : 0;
            if (remainder[i] != d) {
                return remainder[i] > d;
            }
        }
        return true;
    };
    for (std::size_t bit = bits; bit-- > 0;) {
        for (std::size_t i = remainder.size(); i-- > 1;) {
            remainder[i] = (remainder[i] << 1) | (remainder[i - 1] >> 63);
        }
        remainder[0] = (remainder[0] << 1) | ((dividend[bit / 64] >> (bit % 64)) & 1);
        if (remainderNotBelowDivisor()) {
            std::uint64_t borrow = 0;
            for (std::size_t i = 0; i < remainder.size(); ++i) {
                const std::uint64_t d = i < divisor.size() ? divisor[i] : 0;
                const UInt128 diff = UInt128(remainder[i]) - d - borrow;
                remainder[i] = static_cast<std::uint64_t>(diff);
                borrow = (diff >> 64) != 0 ? 1 : 0;
            }
            quotient[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    while (!quotient.empty() && quotient.back() == 0) {
        quotient.pop_back();
    }
    while (!remainder.empty() && remainder.back() == 0) {
        remainder.pop_back();
    }
}

TEST(BigIntegerTest, MultiLimbDivisionMatchesBitwiseReference) {
    // Limb patterns near the edges exercise the quotient estimate's corrections.
    const std::uint64_t patterns[] = {0,
                                      1,
                                      2,
                                      0x7FFFFFFFFFFFFFFFull,
                                      0x8000000000000000ull,
                                      0xFFFFFFFFFFFFFFFEull,
                                      0xFFFFFFFFFFFFFFFFull,
                                      0x00000000FFFFFFFFull};
    std::mt19937_64 random(7);
    auto pick = [&] { return random() % 3 == 0 ? random() : patterns[random() % std::size(patterns)]; };
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::uint64_t> dividend(2 + random() % 5);
        std::vector<std::uint64_t> divisor(2 + random() % 3);
        for (auto& limb : dividend) {
            limb = pick();
        }
        for (auto& limb : divisor) {
            limb = pick();
        }
        divisor.back() |= random() % 2 == 0 ? 1 : 0x8000000000000000ull;
        std::vector<std::uint64_t> expectedQuotient;
        std::vector<std::uint64_t> expectedRemainder;
        referenceDivide(dividend, divisor, expectedQuotient, expectedRemainder);

        Magnitude remainder = fromLimbs(dividend);
        Magnitude quotient;
        remainder.divideWithRemainder(fromLimbs(divisor), quotient);
        ASSERT_EQ(limbsOf(quotient), expectedQuotient) << "case " << i;
        ASSERT_EQ(limbsOf(remainder), expectedRemainder) << "case " << i;
    }
}

TEST(BigIntegerTest, LargeProductsDivideBackExactly) {
    std::mt19937_64 random(42);
    auto randomBig = [&](int limbs) {
        std::vector<std::uint64_t> values(limbs);
        for (auto& limb : values) {
            limb = random();
        }
        values.back() |= 1;
        return BigInteger::fromMagnitude(fromLimbs(values), random() % 2 == 0 ? 1 : -1);
    };
    for (int i = 0; i < 300; ++i) {
        const BigInteger a = randomBig(1 + static_cast<int>(random() % 8));
        const BigInteger b = randomBig(1 + static_cast<int>(random() % 8));
        // r in [0, |b|) with the divisor's sign, so floor((a*b + r) / b) == a.
        BigInteger r = randomBig(1 + static_cast<int>(random() % 8));
        BigInteger unused;
        r.divideWithRemainder(b, unused);

        BigInteger dividend = a.product(b);
        dividend.add(dividend, r);
        BigInteger quotient;
        dividend.divideWithRemainder(b, quotient);
        ASSERT_EQ(quotient.compare(a), 0) << a.toDecimalString() << " / " << b.toDecimalString();
        ASSERT_EQ(dividend.compare(r), 0);

        BigInteger roundTrip;
        roundTrip.subtract(a, b);
        roundTrip.add(roundTrip, b);
        ASSERT_EQ(roundTrip.compare(a), 0);
    }
}

TEST(BigIntegerTest, OperandsMayBeTheResultObject) {
    BigInteger value = BigInteger::fromUInt64(std::numeric_limits<std::uint64_t>::max());
    value.add(value, value);
    EXPECT_EQ(value.toDecimalString(), "36893488147419103230");
    value.multiply(value, value);
    EXPECT_EQ(value.toDecimalString(), "1361129467683753853705924477137396432900");
    value.subtract(value, value);
    EXPECT_EQ(value.toDecimalString(), "0");

    BigInteger dividend = BigInteger::fromInt(100);
    BigInteger quotient = BigInteger::fromInt(7);
    dividend.divideWithRemainder(quotient, quotient); // the divisor doubles as the quotient
    EXPECT_EQ(quotient.toInt64(), 14);
    EXPECT_EQ(dividend.toInt64(), 2);

    BigInteger self = BigInteger::fromInt(-9);
    self.divideBy(self);
    EXPECT_EQ(self.toInt64(), 1);
    self.negate(self);
    EXPECT_EQ(self.toInt64(), -1);
}

TEST(BigIntegerTest, ScaleByPowerOfTenIgnoresTheSign) {
    BigInteger value = BigInteger::fromInt(-7);
    scaleByPowerOfTen(value, -3);
    EXPECT_EQ(value.toDecimalString(), "-7000");
    scaleByPowerOfTen(value, 40);
    EXPECT_EQ(value.toDecimalString(), "-70000000000000000000000000000000000000000000");
    BigInteger zero;
    scaleByPowerOfTen(zero, 5);
    EXPECT_EQ(zero.toDecimalString(), "0");
}

TEST(BigIntegerTest, SmallValuesStayInlineAndGrowthFollowsTheStoragePolicy) {
    Magnitude value = Magnitude::fromUInt64(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(value.capacity(), 1u);
    value.growKeep(3);
    EXPECT_EQ(value.capacity(), 4u); // needed + 1
    EXPECT_EQ(limbsOf(value), (std::vector<std::uint64_t>{std::numeric_limits<std::uint64_t>::max()}));
    value.growKeep(7);
    EXPECT_EQ(value.capacity(), 8u); // needed + 1 beats 1.5 x 4
    value.growKeep(9);
    EXPECT_EQ(value.capacity(), 12u); // 1.5 x 8 beats needed + 1
    value.reserve(2);
    EXPECT_TRUE(value.isZero());

    Magnitude moved = Magnitude::fromUInt64(12);
    Magnitude target(std::move(moved));
    EXPECT_TRUE(moved.isZero());
    EXPECT_EQ(target.toUInt32(), 12u);
}

TEST(BigIntegerDeathTest, BrokenPreconditionsStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Magnitude::fromInt32(-1), "negative");
    EXPECT_DEATH(Magnitude().decrement(), "decrement");
    EXPECT_DEATH(
        {
            Magnitude m;
            m.subtract(Magnitude::fromUInt32(1), Magnitude::fromUInt32(2));
        },
        "below zero");
    EXPECT_DEATH(BigInteger::fromInt(1).divideBy(BigInteger()), "division by zero");
    EXPECT_DEATH(BigInteger::fromMagnitude(Magnitude::fromUInt32(1), 0), "sign 0");
    EXPECT_DEATH(BigInteger::fromMagnitude(Magnitude(), 2), "sign out of range");
    EXPECT_DEATH(
        {
            BigInteger value = BigInteger::fromInt(4);
            value.divideWithRemainder(BigInteger::fromInt(2), value);
        },
        "same object");
    EXPECT_DEATH(DigitString(Magnitude(), 1), "below 2");
    EXPECT_DEATH(DigitString(Magnitude(), 37).toString(), "above 36");
}

} // namespace
} // namespace dvcalc

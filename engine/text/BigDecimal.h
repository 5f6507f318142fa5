#pragma once

#include "engine/text/BigInteger.h"

#include <concepts>
#include <cstdint>
#include <string>

namespace dvcalc {

// Callers pass these as numbers; any number other than 1, 2 and 3 rounds toward zero.
enum class RoundingMode : int { TowardZero = 0, HalfAwayFromZero = 1, Floor = 2, Ceiling = 3 };

enum class CompareResult : int { Less = 0, Equal = 1, Greater = 2, Unordered = 3 };

enum class SpecialKind : int { Finite = 0, Infinite = 1, NotANumber = 2 };

// Exact decimal m * 10^e for money, prices and amounts. The exponent kSpecialExponent marks NaN
// (mantissa 0), plus infinity (+1) and minus infinity (-1). Failures of arithmetic never throw:
// they yield NaN or an infinity.
class BigDecimal {
public:
    static constexpr std::int32_t kSpecialExponent = 0x7FFFFFFF;
    // Finite exponents stay within +-kMaxExponent: beyond it a value overflows to an infinity or is
    // cut toward zero, which keeps hostile texts such as "1e999999999" from exhausting memory.
    static constexpr std::int32_t kMaxExponent = 10000;

    BigDecimal() = default;
    BigDecimal(const BigDecimal& other) = default;
    BigDecimal(BigDecimal&& other) noexcept;
    BigDecimal& operator=(const BigDecimal& other) = default;
    BigDecimal& operator=(BigDecimal&& other) noexcept;

    template <std::integral T>
    requires(!std::same_as<T, bool>) explicit BigDecimal(T value)
        : m_mantissa(std::signed_integral<T> ? BigInteger::fromInt64(static_cast<std::int64_t>(value))
                                             : BigInteger::fromUInt64(static_cast<std::uint64_t>(value))) {}

    // The value mantissa * 10^exponent, kept in exactly this form.
    BigDecimal(BigInteger mantissa, std::int32_t exponent);

    static const BigDecimal& positiveInfinity();
    static const BigDecimal& negativeInfinity();
    static const BigDecimal& notANumber();

    static BigDecimal fromDouble(double x, int decimals, RoundingMode mode);
    // Reads the longest accepted prefix: [+-]digits[.digits][(e|E)[+-]digits], apostrophes
    // skipped among the digits; zero when no digit comes first.
    static BigDecimal fromString(const char* text);

    std::string toString() const;
    double toDouble() const;
    BigDecimal negated() const;

    BigDecimal& add(const BigDecimal& other);
    BigDecimal& subtract(const BigDecimal& other);
    BigDecimal& multiply(const BigDecimal& other);
    // At least as many decimals as the more precise operand plus six, the last rounded toward
    // minus infinity.
    BigDecimal& divide(const BigDecimal& divisor);
    BigDecimal& divideToScale(const BigDecimal& divisor, int scale, int extraDigits);
    BigDecimal& shiftPoint(int n);
    BigDecimal& rescale(int targetExponent, RoundingMode mode);
    BigDecimal& roundHalfUp(int targetExponent);
    BigDecimal& roundFloor(int targetExponent);
    BigDecimal& roundCeiling(int targetExponent);
    BigDecimal& normalize();

    SpecialKind specialKind() const;
    CompareResult compare(const BigDecimal& other) const;
    // Floor toward minus infinity; NaN and plus infinity give INT64_MAX, minus infinity INT64_MIN.
    BigInteger toBigInteger() const;
    // floor(value * 10^decimals), saturated to the signed 64-bit range.
    std::int64_t toInt64Scaled(int decimals) const;
    BigInteger mantissa() const { return m_mantissa; }
    std::int32_t exponent() const { return m_exponent; }
    std::uint32_t hash() const;

    bool isSpecial() const { return m_exponent == kSpecialExponent; }
    bool isNaN() const { return isSpecial() && m_mantissa.sign() == 0; }
    bool isInfinite() const { return isSpecial() && m_mantissa.sign() != 0; }

    static constexpr std::uint64_t kPowersOfTen[20] = {1ull,
                                                       10ull,
                                                       100ull,
                                                       1000ull,
                                                       10000ull,
                                                       100000ull,
                                                       1000000ull,
                                                       10000000ull,
                                                       100000000ull,
                                                       1000000000ull,
                                                       10000000000ull,
                                                       100000000000ull,
                                                       1000000000000ull,
                                                       10000000000000ull,
                                                       100000000000000ull,
                                                       1000000000000000ull,
                                                       10000000000000000ull,
                                                       100000000000000000ull,
                                                       1000000000000000000ull,
                                                       10000000000000000000ull};

private:
    CompareResult compareGeneral(const BigDecimal& other) const;
    static BigDecimal makeSpecial(int sign);
    void setSpecial(int sign);
    void setFinite(std::int64_t exponent);

    BigInteger m_mantissa;
    std::int32_t m_exponent = 0;
};

BigDecimal abs(const BigDecimal& value);
// Ties and NaN give the first operand for max and the second for min.
const BigDecimal& max(const BigDecimal& a, const BigDecimal& b);
const BigDecimal& min(const BigDecimal& a, const BigDecimal& b);
// Special bounds are ignored; NaN stays NaN.
BigDecimal clamp(const BigDecimal& value, const BigDecimal& low, const BigDecimal& high);

// Money-sized values, finite with magnitudes in the inline limb and exponents at most 19 apart, are
// compared in 128 bits. A special value's exponent lies far from every finite one, so only two
// specials can be 19 places apart, and then they are 0 apart.
inline CompareResult BigDecimal::compare(const BigDecimal& other) const {
    const std::int64_t shift = std::int64_t{m_exponent} - other.m_exponent;
    if (shift > 19 || shift < -19 || (shift == 0 && isSpecial())) {
        return compareGeneral(other);
    }
    // Both finite now: signs decide first.
    const int sign = m_mantissa.sign();
    if (sign != other.m_mantissa.sign()) {
        return sign < other.m_mantissa.sign() ? CompareResult::Less : CompareResult::Greater;
    }
    if (sign == 0) {
        return CompareResult::Equal;
    }
    const Magnitude& mine = m_mantissa.magnitude();
    const Magnitude& theirs = other.m_mantissa.magnitude();
    if (!mine.isInline() || !theirs.isInline()) {
        return compareGeneral(other);
    }
    // The magnitude with the larger exponent is scaled; it only grows.
    const std::uint64_t larger = shift < 0 ? theirs.inlineLimb() : mine.inlineLimb();
    const std::uint64_t smaller = shift < 0 ? mine.inlineLimb() : theirs.inlineLimb();
    int order = 1;
    if (larger <= smaller) {
        const auto scaled = static_cast<unsigned __int128>(larger) * kPowersOfTen[shift < 0 ? -shift : shift];
        order = (scaled > smaller) - (scaled < smaller);
    }
    return static_cast<CompareResult>(sign * (shift < 0 ? -order : order) + 1);
}

} // namespace dvcalc

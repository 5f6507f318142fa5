#include "engine/text/BigDecimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace dvcalc {

namespace {

using Limb = Magnitude::Limb;

constexpr const Limb* kPow10 = BigDecimal::kPowersOfTen;

constexpr int kDoublePowerRange = 110;
constexpr double kTwoPow53 = 9007199254740992.0;

// The doubles nearest to 1e-110 ... 1e110.
const std::array<double, 2 * kDoublePowerRange + 1>& doublePowersOfTen() {
    static const auto table = [] {
        std::array<double, 2 * kDoublePowerRange + 1> powers{};
        for (int i = -kDoublePowerRange; i <= kDoublePowerRange; ++i) {
            const std::string text = "1e" + std::to_string(i);
            std::from_chars(text.data(), text.data() + text.size(), powers[i + kDoublePowerRange]);
        }
        return powers;
    }();
    return table;
}

Limb remainderByLimb(const Magnitude& value, Limb divisor) {
    if (value.length() == 1) {
        return value.limb(0) % divisor;
    }
    Limb remainder = 0;
    for (std::uint32_t i = value.length(); i-- > 0;) {
        const auto current = (static_cast<unsigned __int128>(remainder) << 64) | value.limb(i);
        remainder = static_cast<Limb>(current % divisor);
    }
    return remainder;
}

BigInteger powerOfTen(std::int64_t n) {
    BigInteger result = BigInteger::fromInt(1);
    scaleByPowerOfTen(result, static_cast<int>(n));
    return result;
}

std::size_t decimalDigitCount(const Magnitude& value) {
    return std::max<std::size_t>(1, DigitString(value, 10).digits().size());
}

// An integral double as an exact big integer.
BigInteger integerFromDouble(double value) {
    const double absolute = std::fabs(value);
    const int sign = value < 0 ? -1 : (value > 0 ? 1 : 0);
    if (absolute < 18446744073709551616.0) {
        return BigInteger::fromMagnitude(Magnitude::fromUInt64(static_cast<std::uint64_t>(absolute)), sign);
    }
    int binaryExponent = 0;
    const double fraction = std::frexp(absolute, &binaryExponent);
    Magnitude magnitude = Magnitude::fromUInt64(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
    for (int shift = binaryExponent - 53; shift > 0;) {
        const int step = std::min(shift, 63);
        magnitude.multiplyByLimb(Limb{1} << step);
        shift -= step;
    }
    return BigInteger::fromMagnitude(std::move(magnitude), sign);
}

// The integer digits of a non-negative double, peeled off by repeated division by ten in double
// arithmetic. Above 2^53 this yields the short digit strings that users typed (1234.5678 scaled by
// 1e19 gives 12345678 followed by zeros) rather than the double's exact binary value.
BigInteger integerDigitsOfDouble(double d) {
    BigInteger accumulator;
    BigInteger weight = BigInteger::fromInt(1);
    const BigInteger ten = BigInteger::fromInt(10);
    while (d >= kTwoPow53) {
        const double q = std::floor(d / 10);
        const double digit = std::floor(d - q * 10);
        if (digit != 0) {
            accumulator.add(accumulator, integerFromDouble(digit).product(weight));
        }
        weight.multiply(weight, ten);
        d = q;
    }
    // Below 2^53 every step is exact, so the remaining digits are those of the truncated value.
    if (d > 0) {
        accumulator.add(accumulator, BigInteger::fromUInt64(static_cast<std::uint64_t>(d)).product(weight));
    }
    return accumulator;
}

// CRC-32 (zlib's), eight bytes per step.
const std::array<std::array<std::uint32_t, 256>, 8>& crcTables() {
    static const auto tables = [] {
        std::array<std::array<std::uint32_t, 256>, 8> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[0][i] = c;
        }
        for (std::uint32_t i = 0; i < 256; ++i) {
            for (int k = 1; k < 8; ++k) {
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
            }
        }
        return t;
    }();
    return tables;
}

std::uint32_t crc32(const unsigned char* bytes, std::size_t size) {
    const auto& t = crcTables();
    std::uint32_t crc = 0xFFFFFFFFu;
    while (size >= 8) {
        const std::uint32_t low =
            crc ^ (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24);
        const std::uint32_t high = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | std::uint32_t{bytes[7]} << 24;
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
              t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
        bytes += 8;
        size -= 8;
    }
    while (size-- > 0) {
        crc = t[0][(crc ^ *bytes++) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void appendLittleEndian(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

int clampExponentArgument(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, -BigDecimal::kMaxExponent, BigDecimal::kMaxExponent));
}

} // namespace

BigDecimal::BigDecimal(BigDecimal&& other) noexcept
    : m_mantissa(std::move(other.m_mantissa))
    , m_exponent(other.m_exponent) {
    other.m_exponent = 0;
}

BigDecimal& BigDecimal::operator=(BigDecimal&& other) noexcept {
    if (this != &other) {
        m_mantissa = std::move(other.m_mantissa);
        m_exponent = other.m_exponent;
        // The source is left a plain zero, never a sign without limbs.
        other.m_exponent = 0;
    }
    return *this;
}

BigDecimal::BigDecimal(BigInteger mantissa, std::int32_t exponent)
    : m_mantissa(std::move(mantissa)) {
    if (exponent == kSpecialExponent) {
        setSpecial(m_mantissa.sign());
    } else {
        setFinite(exponent);
    }
}

BigDecimal BigDecimal::makeSpecial(int sign) {
    BigDecimal value;
    value.m_mantissa = BigInteger::fromInt(sign);
    value.m_exponent = kSpecialExponent;
    return value;
}

const BigDecimal& BigDecimal::positiveInfinity() {
    static const BigDecimal value = makeSpecial(1);
    return value;
}

const BigDecimal& BigDecimal::negativeInfinity() {
    static const BigDecimal value = makeSpecial(-1);
    return value;
}

const BigDecimal& BigDecimal::notANumber() {
    static const BigDecimal value = makeSpecial(0);
    return value;
}

void BigDecimal::setSpecial(int sign) {
    m_mantissa = BigInteger::fromInt(sign);
    m_exponent = kSpecialExponent;
}

void BigDecimal::setFinite(std::int64_t exponent) {
    if (m_mantissa.isZero()) {
        m_exponent =
            exponent >= -kMaxExponent && exponent <= kMaxExponent ? static_cast<std::int32_t>(exponent) : 0;
        return;
    }
    if (exponent > kMaxExponent) {
        setSpecial(m_mantissa.sign());
        return;
    }
    if (exponent < -kMaxExponent) {
        const int sign = m_mantissa.sign();
        Magnitude magnitude = m_mantissa.magnitude();
        while (exponent < -kMaxExponent && remainderByLimb(magnitude, 10) == 0) {
            magnitude.divideByLimb(10);
            ++exponent;
        }
        // Digits beyond the smallest exponent are cut off (toward zero).
        while (exponent < -kMaxExponent && !magnitude.isZero()) {
            const std::int64_t step = std::min<std::int64_t>(-kMaxExponent - exponent, 19);
            magnitude.divideByLimb(kPow10[step]);
            exponent += step;
        }
        m_mantissa = BigInteger::fromMagnitude(std::move(magnitude), sign);
        if (m_mantissa.isZero()) {
            exponent = 0;
        }
    }
    m_exponent = static_cast<std::int32_t>(std::max<std::int64_t>(exponent, -kMaxExponent));
}

BigDecimal BigDecimal::fromDouble(double x, int decimals, RoundingMode mode) {
    BigDecimal result;
    if (std::fabs(x) < 4.440892098500626e-16) {
        return result;
    }
    if (std::isnan(x)) {
        return notANumber();
    }
    if (std::isinf(x)) {
        return x > 0 ? positiveInfinity() : negativeInfinity();
    }
    const auto k = static_cast<std::int64_t>(std::log10(std::fabs(x)));
    double d = x;
    std::int64_t exponent = 0;
    if (k + decimals < 308) {
        // Beyond the table the decimals are capped, so the stored value still equals x rounded.
        const int capped = std::clamp(decimals, -kDoublePowerRange, kDoublePowerRange);
        exponent = -capped;
        d = x * doublePowersOfTen()[capped + kDoublePowerRange];
        switch (static_cast<int>(mode)) {
        case 1:
            d = std::round(d);
            break;
        case 2:
            d = std::floor(d);
            break;
        case 3:
            d = std::ceil(d);
            break;
        default:
            break;
        }
    }
    result.m_mantissa = integerDigitsOfDouble(std::fabs(d));
    if (x < 0) {
        result.m_mantissa.negate(result.m_mantissa);
    }
    result.setFinite(exponent);
    result.normalize();
    return result;
}

BigDecimal BigDecimal::fromString(const char* text) {
    BigDecimal result;
    if (text == nullptr) {
        return result;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int sign = 1;
    if (*p == '-') {
        sign = -1;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    Magnitude magnitude;
    std::uint32_t chunk = 0;
    int chunkDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    std::int64_t exponent = 0;
    for (;; ++p) {
        const unsigned char c = *p;
        if (c == '\'') {
            continue;
        }
        if (c == '.') {
            if (inFraction) {
                break;
            }
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        anyDigit = true;
        chunk = chunk * 10 + (c - '0');
        if (++chunkDigits == 8) {
            magnitude.multiplyByLimb(kPow10[8], chunk);
            chunk = 0;
            chunkDigits = 0;
        }
        if (inFraction) {
            --exponent;
        }
    }
    if (chunkDigits > 0) {
        magnitude.multiplyByLimb(kPow10[chunkDigits], chunk);
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negative = false;
        if (*p == '-') {
            negative = true;
            ++p;
        } else if (*p == '+') {
            ++p;
        }
        // Saturates far beyond the exponent bounds, so any overlong exponent stays out of range.
        std::int64_t value = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            value = std::min<std::int64_t>(value * 10 + (*p - '0'), std::int64_t{1} << 40);
        }
        exponent += negative ? -value : value;
    }
    if (!anyDigit) {
        return result;
    }
    result.m_mantissa = BigInteger::fromMagnitude(std::move(magnitude), sign);
    result.setFinite(exponent);
    result.normalize();
    return result;
}

std::string BigDecimal::toString() const {
    if (isSpecial()) {
        const int sign = m_mantissa.sign();
        return sign > 0 ? "inf" : (sign < 0 ? "-inf" : "nan");
    }
    if (m_exponent >= 0) {
        std::string text = m_mantissa.toDecimalString();
        text.append(static_cast<std::size_t>(m_exponent), '0');
        return text;
    }
    std::string digits = DigitString(m_mantissa.magnitude(), 10).toString();
    const auto decimals = static_cast<std::size_t>(-static_cast<std::int64_t>(m_exponent));
    if (digits.size() <= decimals) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - decimals, 1, '.');
    if (m_mantissa.sign() < 0) {
        digits.insert(digits.begin(), '-');
    }
    return digits;
}

double BigDecimal::toDouble() const {
    if (isSpecial()) {
        const int sign = m_mantissa.sign();
        return sign > 0 ? std::numeric_limits<double>::infinity()
                        : (sign < 0 ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::quiet_NaN());
    }
    if (m_mantissa.isZero()) {
        return 0.0;
    }
    const Magnitude& magnitude = m_mantissa.magnitude();
    const double sign = m_mantissa.sign() < 0 ? -1.0 : 1.0;
    // Both factors exact, so one correctly rounded operation gives the nearest double.
    if (magnitude.length() == 1 && magnitude.limb(0) <= (Limb{1} << 53) && m_exponent >= -22 &&
        m_exponent <= 22) {
        const auto m = static_cast<double>(magnitude.limb(0));
        const double p = doublePowersOfTen()[std::abs(m_exponent) + kDoublePowerRange];
        return sign * (m_exponent >= 0 ? m * p : m / p);
    }
    const std::string digits = DigitString(magnitude, 10).toString();
    const std::string text = digits + "e" + std::to_string(m_exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        const auto scale = static_cast<std::int64_t>(digits.size()) + m_exponent;
        value = scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return sign * value;
}

BigDecimal BigDecimal::negated() const {
    BigDecimal result(*this);
    result.m_mantissa.negate(result.m_mantissa);
    return result;
}

namespace {

using Wide = unsigned __int128;

// Money-sized values have mantissas of at most one limb; their arithmetic is done in 128 bits.
bool isSmall(const BigInteger& mantissa) {
    return mantissa.magnitude().length() <= 1;
}

Limb smallMagnitude(const BigInteger& mantissa) {
    return mantissa.isZero() ? 0 : mantissa.magnitude().limb(0);
}

// mantissa * 10^exponent = sign * magnitude * 10^e, in normal form.
void storeNormal(BigInteger& mantissa, std::int32_t& exponent, int sign, Wide magnitude, std::int32_t e) {
    if (magnitude == 0) {
        mantissa.assign(0, 0);
        exponent = std::max(e, 0);
        return;
    }
    while (e < 0 && (magnitude >> 64) != 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        ++e;
    }
    if ((magnitude >> 64) == 0) {
        auto low = static_cast<Limb>(magnitude);
        while (e < 0 && low % 10 == 0) {
            low /= 10;
            ++e;
        }
        mantissa.assign(sign, low);
    } else {
        mantissa.assign(sign, static_cast<Limb>(magnitude), static_cast<Limb>(magnitude >> 64));
    }
    exponent = e;
}

// this +- other for finite operands of one limb whose exponents differ by at most 19, so that the
// aligned magnitudes fit 128 bits; false leaves the operands to the general path.
bool addSmall(BigInteger& mantissa, std::int32_t& exponent, const BigInteger& otherMantissa,
              std::int32_t otherExponent, bool subtract) {
    if (!isSmall(mantissa) || !isSmall(otherMantissa)) {
        return false;
    }
    const std::int64_t shift = std::int64_t{exponent} - otherExponent;
    if (shift > 19 || shift < -19) {
        return false;
    }
    Wide a = smallMagnitude(mantissa);
    Wide b = smallMagnitude(otherMantissa);
    const int signA = mantissa.sign();
    const int signB = subtract ? -otherMantissa.sign() : otherMantissa.sign();
    std::int32_t e = exponent;
    if (shift > 0) {
        a *= kPow10[shift];
        e = otherExponent;
    } else if (shift < 0) {
        b *= kPow10[-shift];
    }
    if (signA == 0) {
        storeNormal(mantissa, exponent, signB, b, e);
    } else if (signB == 0 || signA == signB) {
        storeNormal(mantissa, exponent, signA, a + b, e);
    } else if (a >= b) {
        storeNormal(mantissa, exponent, signA, a - b, e);
    } else {
        storeNormal(mantissa, exponent, signB, b - a, e);
    }
    return true;
}

// this +- other for finite operands, aligned on the smaller exponent.
void addFinite(BigInteger& mantissa, std::int32_t& exponent, const BigInteger& otherMantissa,
               std::int32_t otherExponent, bool subtract) {
    if (exponent == otherExponent) {
        subtract ? mantissa.subtract(mantissa, otherMantissa) : mantissa.add(mantissa, otherMantissa);
    } else if (exponent > otherExponent) {
        scaleByPowerOfTen(mantissa, exponent - otherExponent);
        subtract ? mantissa.subtract(mantissa, otherMantissa) : mantissa.add(mantissa, otherMantissa);
        exponent = otherExponent;
    } else {
        BigInteger aligned = otherMantissa;
        scaleByPowerOfTen(aligned, otherExponent - exponent);
        subtract ? mantissa.subtract(mantissa, aligned) : mantissa.add(mantissa, aligned);
    }
}

} // namespace

BigDecimal& BigDecimal::add(const BigDecimal& other) {
    if (isNaN() || other.isNaN()) {
        return *this = notANumber();
    }
    if (isInfinite()) {
        if (other.isInfinite() && other.m_mantissa.sign() != m_mantissa.sign()) {
            *this = notANumber();
        }
        return *this;
    }
    if (other.isInfinite()) {
        return *this = other;
    }
    if (addSmall(m_mantissa, m_exponent, other.m_mantissa, other.m_exponent, false)) {
        return *this;
    }
    addFinite(m_mantissa, m_exponent, other.m_mantissa, other.m_exponent, false);
    return normalize();
}

BigDecimal& BigDecimal::subtract(const BigDecimal& other) {
    if (isNaN() || other.isNaN()) {
        return *this = notANumber();
    }
    if (isInfinite()) {
        if (other.isInfinite() && other.m_mantissa.sign() == m_mantissa.sign()) {
            *this = notANumber();
        }
        return *this;
    }
    if (other.isInfinite()) {
        return *this = other.negated();
    }
    if (addSmall(m_mantissa, m_exponent, other.m_mantissa, other.m_exponent, true)) {
        return *this;
    }
    addFinite(m_mantissa, m_exponent, other.m_mantissa, other.m_exponent, true);
    return normalize();
}

BigDecimal& BigDecimal::multiply(const BigDecimal& other) {
    if (isNaN() || other.isNaN()) {
        return *this = notANumber();
    }
    if (isInfinite() && other.isInfinite()) {
        setSpecial(m_mantissa.sign() == other.m_mantissa.sign() ? 1 : -1);
        return *this;
    }
    if (isInfinite()) {
        if (other.m_mantissa.isZero()) {
            return *this = notANumber();
        }
        if (other.m_mantissa.sign() < 0) {
            m_mantissa.negate(m_mantissa);
        }
        return *this;
    }
    if (other.isInfinite()) {
        if (m_mantissa.isZero()) {
            return *this = notANumber();
        }
        return *this = m_mantissa.sign() < 0 ? other.negated() : other;
    }
    const std::int64_t exponent = std::int64_t{m_exponent} + other.m_exponent;
    if (isSmall(m_mantissa) && isSmall(other.m_mantissa) && exponent >= -kMaxExponent &&
        exponent <= kMaxExponent) {
        const Wide product = Wide{smallMagnitude(m_mantissa)} * smallMagnitude(other.m_mantissa);
        storeNormal(m_mantissa, m_exponent, m_mantissa.sign() * other.m_mantissa.sign(), product,
                    static_cast<std::int32_t>(exponent));
        return *this;
    }
    m_mantissa.multiply(m_mantissa, other.m_mantissa);
    setFinite(exponent);
    return normalize();
}

BigDecimal& BigDecimal::divideToScale(const BigDecimal& divisor, int scale, int extraDigits) {
    if (isNaN() || divisor.isNaN() || (isInfinite() && divisor.isInfinite())) {
        return *this = notANumber();
    }
    if (isInfinite()) {
        if (divisor.m_mantissa.sign() < 0) {
            m_mantissa.negate(m_mantissa);
        }
        return *this;
    }
    if (divisor.isInfinite()) {
        return *this = BigDecimal();
    }
    if (divisor.m_mantissa.isZero()) {
        if (m_mantissa.isZero()) {
            return *this = notANumber();
        }
        setSpecial(m_mantissa.sign());
        return *this;
    }
    // A copy keeps `divisor` valid when it is this object.
    const BigInteger divisorMantissa = divisor.m_mantissa;
    const std::int64_t divisorExponent = divisor.m_exponent;
    std::int64_t exponent = std::int64_t{m_exponent} - divisorExponent;
    const std::int64_t n = std::clamp(scale, 0, static_cast<int>(kMaxExponent)) + exponent;
    if (n > 0) {
        scaleByPowerOfTen(m_mantissa, static_cast<int>(n));
        exponent -= n;
    }
    if (exponent == divisorExponent && m_mantissa.magnitude().compare(divisorMantissa.magnitude()) < 0) {
        const std::size_t digits = decimalDigitCount(m_mantissa.magnitude());
        const std::size_t divisorDigits = decimalDigitCount(divisorMantissa.magnitude());
        if (digits < divisorDigits) {
            const auto difference = static_cast<std::int64_t>(divisorDigits - digits);
            scaleByPowerOfTen(m_mantissa, static_cast<int>(difference));
            exponent -= difference;
        }
    }
    const int extra = std::clamp(extraDigits, 0, static_cast<int>(kMaxExponent));
    scaleByPowerOfTen(m_mantissa, extra);
    exponent -= extra;
    BigInteger quotient;
    m_mantissa.divideWithRemainder(divisorMantissa, quotient);
    m_mantissa = std::move(quotient);
    setFinite(exponent);
    return normalize();
}

BigDecimal& BigDecimal::divide(const BigDecimal& divisor) {
    const std::int64_t finest = std::min(m_exponent, divisor.m_exponent);
    return divideToScale(divisor, clampExponentArgument(-finest), 6);
}

BigDecimal& BigDecimal::shiftPoint(int n) {
    if (!isSpecial()) {
        setFinite(std::int64_t{m_exponent} + n);
    }
    return *this;
}

BigDecimal& BigDecimal::rescale(int targetExponent, RoundingMode mode) {
    if (isSpecial()) {
        return *this;
    }
    const int target = clampExponentArgument(targetExponent);
    if (target < m_exponent) {
        scaleByPowerOfTen(m_mantissa, m_exponent - target);
        m_exponent = target;
        return *this;
    }
    if (target == m_exponent) {
        return *this;
    }
    switch (static_cast<int>(mode)) {
    case 1:
        return roundHalfUp(target);
    case 2:
        return roundFloor(target);
    case 3:
        return roundCeiling(target);
    default:
        return m_mantissa.sign() > 0 ? roundFloor(target) : roundCeiling(target);
    }
}

BigDecimal& BigDecimal::roundHalfUp(int targetExponent) {
    const int target = clampExponentArgument(targetExponent);
    if (isSpecial() || m_exponent >= target) {
        return *this;
    }
    const BigInteger p = powerOfTen(std::int64_t{target} - m_exponent);
    const int sign = m_mantissa.sign();
    BigInteger half = p;
    half.divideBy(BigInteger::fromInt(2));
    BigInteger absolute = BigInteger::fromMagnitude(m_mantissa.magnitude(), sign == 0 ? 0 : 1);
    absolute.add(absolute, half);
    absolute.divideBy(p);
    if (sign < 0) {
        absolute.negate(absolute);
    }
    m_mantissa = std::move(absolute);
    m_exponent = target;
    return normalize();
}

BigDecimal& BigDecimal::roundFloor(int targetExponent) {
    const int target = clampExponentArgument(targetExponent);
    if (isSpecial() || m_exponent >= target) {
        return *this;
    }
    m_mantissa.divideBy(powerOfTen(std::int64_t{target} - m_exponent));
    m_exponent = target;
    return normalize();
}

BigDecimal& BigDecimal::roundCeiling(int targetExponent) {
    const int target = clampExponentArgument(targetExponent);
    if (isSpecial() || m_exponent >= target) {
        return *this;
    }
    const BigInteger p = powerOfTen(std::int64_t{target} - m_exponent);
    m_mantissa.add(m_mantissa, p);
    m_mantissa.subtract(m_mantissa, BigInteger::fromInt(1));
    m_mantissa.divideBy(p);
    m_exponent = target;
    return normalize();
}

BigDecimal& BigDecimal::normalize() {
    if (isSpecial() || m_exponent >= 0) {
        return *this;
    }
    if (m_mantissa.isZero()) {
        m_exponent = 0;
        return *this;
    }
    if (isSmall(m_mantissa)) {
        storeNormal(m_mantissa, m_exponent, m_mantissa.sign(), smallMagnitude(m_mantissa), m_exponent);
        return *this;
    }
    if (remainderByLimb(m_mantissa.magnitude(), 10) != 0) {
        return *this;
    }
    const int sign = m_mantissa.sign();
    Magnitude magnitude = m_mantissa.magnitude();
    while (m_exponent <= -19 && remainderByLimb(magnitude, kPow10[19]) == 0) {
        magnitude.divideByLimb(kPow10[19]);
        m_exponent += 19;
    }
    while (m_exponent < 0 && remainderByLimb(magnitude, 10) == 0) {
        magnitude.divideByLimb(10);
        ++m_exponent;
    }
    m_mantissa = BigInteger::fromMagnitude(std::move(magnitude), sign);
    return *this;
}

SpecialKind BigDecimal::specialKind() const {
    if (!isSpecial()) {
        return SpecialKind::Finite;
    }
    return m_mantissa.isZero() ? SpecialKind::NotANumber : SpecialKind::Infinite;
}

CompareResult BigDecimal::compareGeneral(const BigDecimal& other) const {
    if (isNaN() || other.isNaN()) {
        return CompareResult::Unordered;
    }
    if (isInfinite()) {
        if (other.isInfinite() && other.m_mantissa.sign() == m_mantissa.sign()) {
            return CompareResult::Equal;
        }
        return m_mantissa.sign() < 0 ? CompareResult::Less : CompareResult::Greater;
    }
    if (other.isInfinite()) {
        return other.m_mantissa.sign() < 0 ? CompareResult::Greater : CompareResult::Less;
    }
    int order = 0;
    if (m_mantissa.sign() != other.m_mantissa.sign()) {
        // Different signs decide without aligning the exponents.
        order = m_mantissa.sign() < other.m_mantissa.sign() ? -1 : 1;
    } else if (m_mantissa.sign() == 0) {
        order = 0;
    } else if (m_exponent == other.m_exponent) {
        order = m_mantissa.compare(other.m_mantissa);
    } else if (m_exponent > other.m_exponent) {
        BigInteger aligned = m_mantissa;
        scaleByPowerOfTen(aligned, m_exponent - other.m_exponent);
        order = aligned.compare(other.m_mantissa);
    } else {
        BigInteger aligned = other.m_mantissa;
        scaleByPowerOfTen(aligned, other.m_exponent - m_exponent);
        order = m_mantissa.compare(aligned);
    }
    return static_cast<CompareResult>(order + 1);
}

BigInteger BigDecimal::toBigInteger() const {
    if (isSpecial()) {
        return m_mantissa.sign() < 0 ? BigInteger::fromInt64(std::numeric_limits<std::int64_t>::min())
                                     : BigInteger::fromInt64(std::numeric_limits<std::int64_t>::max());
    }
    BigInteger result = m_mantissa;
    if (m_exponent > 0) {
        scaleByPowerOfTen(result, m_exponent);
    } else if (m_exponent < 0) {
        result.divideBy(powerOfTen(-std::int64_t{m_exponent}));
    }
    return result;
}

std::int64_t BigDecimal::toInt64Scaled(int decimals) const {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    if (isSpecial()) {
        return m_mantissa.sign() < 0 ? kMin : kMax;
    }
    const int sign = m_mantissa.sign();
    if (sign == 0) {
        return 0;
    }
    // Worked out on the wide exponent so that no scaling can overflow the exponent bounds.
    const std::int64_t exponent = std::int64_t{m_exponent} + decimals;
    const auto magnitudeDigits = static_cast<std::int64_t>(m_mantissa.magnitude().length()) * 20;
    if (exponent >= 0) {
        if (exponent > 19) {
            return sign < 0 ? kMin : kMax;
        }
        BigInteger scaled = m_mantissa;
        scaleByPowerOfTen(scaled, static_cast<int>(exponent));
        return scaled.toInt64();
    }
    if (-exponent > magnitudeDigits) {
        return sign < 0 ? -1 : 0;
    }
    BigInteger scaled = m_mantissa;
    scaled.divideBy(powerOfTen(-exponent));
    return scaled.toInt64();
}

std::uint32_t BigDecimal::hash() const {
    std::string bytes;
    const Magnitude& magnitude = m_mantissa.magnitude();
    bytes.reserve(4 * magnitude.length() + 4);
    for (std::uint32_t i = 0; i < magnitude.length(); ++i) {
        appendLittleEndian(bytes, static_cast<std::uint32_t>(magnitude.limb(i)));
    }
    appendLittleEndian(bytes, static_cast<std::uint32_t>(m_exponent));
    std::uint32_t result = crc32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (m_mantissa.sign() < 0) {
        result ^= 0x400;
    }
    return result;
}

BigDecimal abs(const BigDecimal& value) {
    return value.mantissa().sign() < 0 ? value.negated() : value;
}

const BigDecimal& max(const BigDecimal& a, const BigDecimal& b) {
    return a.compare(b) == CompareResult::Less ? b : a;
}

const BigDecimal& min(const BigDecimal& a, const BigDecimal& b) {
    return a.compare(b) == CompareResult::Less ? a : b;
}

BigDecimal clamp(const BigDecimal& value, const BigDecimal& low, const BigDecimal& high) {
    const BigDecimal* result = &value;
    if (low.specialKind() == SpecialKind::Finite && value.compare(low) == CompareResult::Less) {
        result = &low;
    }
    if (high.specialKind() == SpecialKind::Finite && value.compare(high) == CompareResult::Greater) {
        result = &high;
    }
    return *result;
}

} // namespace dvcalc

#include "engine/text/BigInteger.h"

#include "engine/base/Logger.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace dvcalc {

namespace {

using Limb = Magnitude::Limb;
using Wide = unsigned __int128;

// A broken precondition is a bug in the caller; carrying on would corrupt amounts silently.
[[noreturn]] void fatal(const char* what) {
    std::fprintf(stderr, "dvcalc: %s\n", what);
    F2::getLogger().critical("dvcalc: {}", what);
    F2::getLogger().flush();
    std::abort();
}

constexpr Limb kTenPow19 = 10000000000000000000ull;

// Computes into the target, through a temporary when the target is also an operand.
void intoTarget(Magnitude& target, const Magnitude& a, const Magnitude& b,
                void (*into)(Magnitude&, const Magnitude&, const Magnitude&)) {
    if (&a == &target || &b == &target) {
        Magnitude result;
        into(result, a, b);
        target = std::move(result);
    } else {
        into(target, a, b);
    }
}

} // namespace

void Magnitude::copyFrom(const Magnitude& other) {
    allocate(other.m_length, false);
    if (other.m_length > 0) {
        std::memcpy(data(), other.data(), other.m_length * sizeof(Limb));
    }
    m_length = other.m_length;
}

Magnitude::Magnitude(Magnitude&& other) noexcept
    : m_capacity(other.m_capacity)
    , m_length(other.m_length)
    , m_inline(other.m_inline) {
    if (other.m_capacity > 1) {
        m_limbs = other.m_limbs;
    }
    other.m_capacity = 0;
    other.m_length = 0;
    other.m_limbs = &other.m_inline;
}

Magnitude& Magnitude::operator=(const Magnitude& other) {
    if (other.m_length <= 1) {
        assign(other.m_length == 0 ? 0 : other.data()[0]);
    } else if (this != &other) {
        allocate(other.m_length, false);
        if (other.m_length > 0) {
            std::memcpy(data(), other.data(), other.m_length * sizeof(Limb));
        }
        m_length = other.m_length;
    }
    return *this;
}

Magnitude& Magnitude::operator=(Magnitude&& other) noexcept {
    if (this != &other) {
        release();
        m_capacity = other.m_capacity;
        m_length = other.m_length;
        m_inline = other.m_inline;
        if (other.m_capacity > 1) {
            m_limbs = other.m_limbs;
        }
        other.m_capacity = 0;
        other.m_length = 0;
        other.m_limbs = &other.m_inline;
    }
    return *this;
}

Magnitude::~Magnitude() {
    release();
}

void Magnitude::release() {
    if (m_capacity > 1) {
        delete[] m_limbs;
    }
    m_limbs = &m_inline;
    m_capacity = 0;
    m_length = 0;
}

Magnitude Magnitude::fromUInt16(std::uint16_t value) {
    return fromUInt64(value);
}

Magnitude Magnitude::fromUInt32(std::uint32_t value) {
    return fromUInt64(value);
}

Magnitude Magnitude::fromUInt64(std::uint64_t value) {
    Magnitude result;
    if (value != 0) {
        result.m_capacity = 1;
        result.m_inline = value;
        result.m_length = 1;
    }
    return result;
}

Magnitude Magnitude::fromInt32(std::int32_t value) {
    if (value < 0) {
        fatal("negative value given to an unsigned magnitude");
    }
    return fromUInt64(static_cast<std::uint64_t>(value));
}

void Magnitude::allocate(std::uint32_t needed, bool keep) {
    if (!keep) {
        m_length = 0;
    }
    if (needed <= 1 && m_capacity <= 1) {
        if (needed == 1) {
            m_capacity = 1;
        }
        return;
    }
    if (needed <= m_capacity) {
        return;
    }
    const std::uint64_t grown = std::max<std::uint64_t>(std::uint64_t{needed} + 1, m_capacity * 3ull / 2);
    if (grown > std::numeric_limits<std::uint32_t>::max()) {
        fatal("magnitude too large");
    }
    auto* heap = new Limb[grown];
    if (keep && m_length > 0) {
        std::memcpy(heap, data(), m_length * sizeof(Limb));
    }
    if (m_capacity > 1) {
        delete[] m_limbs;
    }
    m_limbs = heap;
    m_capacity = static_cast<std::uint32_t>(grown);
}

void Magnitude::reserve(std::uint32_t limbs) {
    allocate(limbs, false);
}

void Magnitude::growKeep(std::uint32_t limbs) {
    allocate(limbs, true);
}

void Magnitude::trim() {
    const Limb* limbs = data();
    while (m_length > 0 && limbs[m_length - 1] == 0) {
        --m_length;
    }
}

void Magnitude::addInto(Magnitude& out, const Magnitude& a, const Magnitude& b) {
    if (a.isZero()) {
        out = b;
        return;
    }
    if (b.isZero()) {
        out = a;
        return;
    }
    if (a.m_length == 1 && b.m_length == 1) {
        // Keep one-limb sums in the inline limb instead of reserving room for a carry.
        const Limb sum = a.data()[0] + b.data()[0];
        if (sum >= a.data()[0]) {
            out = fromUInt64(sum);
            return;
        }
    }
    const Magnitude& longer = a.m_length >= b.m_length ? a : b;
    const Magnitude& shorter = a.m_length >= b.m_length ? b : a;
    out.allocate(longer.m_length + 1, false);
    Limb* o = out.data();
    const Limb* l = longer.data();
    const Limb* s = shorter.data();
    Limb carry = 0;
    std::uint32_t i = 0;
    for (; i < shorter.m_length; ++i) {
        const Limb sum = l[i] + s[i];
        const Limb c1 = sum < l[i];
        o[i] = sum + carry;
        carry = c1 | (o[i] < sum);
    }
    for (; i < longer.m_length; ++i) {
        o[i] = l[i] + carry;
        carry = carry & (o[i] == 0);
    }
    out.m_length = longer.m_length;
    if (carry) {
        o[out.m_length++] = 1;
    }
}

void Magnitude::subtractInto(Magnitude& out, const Magnitude& a, const Magnitude& b) {
    if (b.isZero()) {
        out = a;
        return;
    }
    if (a.m_length < b.m_length) {
        fatal("magnitude subtraction would go below zero");
    }
    out.allocate(a.m_length, false);
    Limb* o = out.data();
    const Limb* x = a.data();
    const Limb* y = b.data();
    Limb borrow = 0;
    std::uint32_t i = 0;
    for (; i < b.m_length; ++i) {
        const Limb diff = x[i] - y[i];
        const Limb b1 = x[i] < y[i];
        o[i] = diff - borrow;
        borrow = b1 | (diff < borrow);
    }
    for (; i < a.m_length; ++i) {
        o[i] = x[i] - borrow;
        borrow = borrow & (x[i] == 0);
    }
    if (borrow) {
        out.m_length = 0;
        fatal("magnitude subtraction would go below zero");
    }
    out.m_length = a.m_length;
    out.trim();
}

void Magnitude::multiplyInto(Magnitude& out, const Magnitude& a, const Magnitude& b) {
    if (a.isZero() || b.isZero()) {
        out.setZero();
        return;
    }
    if (a.m_length == 1 && b.m_length == 1) {
        const Wide product = static_cast<Wide>(a.data()[0]) * b.data()[0];
        if ((product >> 64) == 0) {
            out = fromUInt64(static_cast<Limb>(product));
            return;
        }
    }
    const std::uint32_t total = a.m_length + b.m_length;
    out.allocate(total, false);
    Limb* o = out.data();
    std::memset(o, 0, total * sizeof(Limb));
    const Limb* x = a.data();
    const Limb* y = b.data();
    for (std::uint32_t i = 0; i < a.m_length; ++i) {
        Limb carry = 0;
        for (std::uint32_t j = 0; j < b.m_length; ++j) {
            const Wide t = static_cast<Wide>(x[i]) * y[j] + o[i + j] + carry;
            o[i + j] = static_cast<Limb>(t);
            carry = static_cast<Limb>(t >> 64);
        }
        o[i + b.m_length] = carry;
    }
    out.m_length = total;
    out.trim();
}

void Magnitude::add(const Magnitude& a, const Magnitude& b) {
    intoTarget(*this, a, b, &addInto);
}

void Magnitude::subtract(const Magnitude& a, const Magnitude& b) {
    intoTarget(*this, a, b, &subtractInto);
}

void Magnitude::multiply(const Magnitude& a, const Magnitude& b) {
    intoTarget(*this, a, b, &multiplyInto);
}

void Magnitude::multiplyByLimb(Limb factor, Limb addend) {
    if (isZero() || factor == 0) {
        *this = fromUInt64(addend);
        return;
    }
    Limb* limbs = data();
    Limb carry = addend;
    for (std::uint32_t i = 0; i < m_length; ++i) {
        const Wide t = static_cast<Wide>(limbs[i]) * factor + carry;
        limbs[i] = static_cast<Limb>(t);
        carry = static_cast<Limb>(t >> 64);
    }
    if (carry != 0) {
        growKeep(m_length + 1);
        data()[m_length++] = carry;
    }
}

Limb Magnitude::divideByLimb(Limb divisor) {
    if (divisor == 0) {
        fatal("division by zero");
    }
    Limb* limbs = data();
    Limb remainder = 0;
    for (std::uint32_t i = m_length; i-- > 0;) {
        if (remainder == 0) {
            // 64-bit division is far cheaper than the 128-bit one below.
            remainder = limbs[i] % divisor;
            limbs[i] /= divisor;
            continue;
        }
        const Wide current = (static_cast<Wide>(remainder) << 64) | limbs[i];
        limbs[i] = static_cast<Limb>(current / divisor);
        remainder = static_cast<Limb>(current % divisor);
    }
    trim();
    return remainder;
}

void Magnitude::divideWithRemainder(const Magnitude& divisor, Magnitude& quotient) {
    if (&quotient == this) {
        fatal("quotient and dividend are the same object");
    }
    if (&divisor == this || &divisor == &quotient) {
        const Magnitude copy(divisor);
        divideWithRemainder(copy, quotient);
        return;
    }
    if (divisor.isZero() || m_length < divisor.m_length) {
        quotient.setZero();
        return;
    }
    if (divisor.m_length == 1) {
        quotient = *this;
        const Limb remainder = quotient.divideByLimb(divisor.data()[0]);
        *this = fromUInt64(remainder);
        return;
    }

    // Long division with one 128-by-64-bit estimate per quotient limb, divisor normalised so that
    // its top bit is set (the estimate is then at most two too large).
    const std::uint32_t n = divisor.m_length;
    const std::uint32_t m = m_length;
    const int shift = std::countl_zero(divisor.data()[n - 1]);
    std::vector<Limb> vn(n);
    std::vector<Limb> un(m + 1);
    const Limb* v = divisor.data();
    const Limb* u = data();
    for (std::uint32_t i = n; i-- > 1;) {
        vn[i] = shift ? (v[i] << shift) | (v[i - 1] >> (64 - shift)) : v[i];
    }
    vn[0] = v[0] << shift;
    un[m] = shift ? u[m - 1] >> (64 - shift) : 0;
    for (std::uint32_t i = m; i-- > 1;) {
        un[i] = shift ? (u[i] << shift) | (u[i - 1] >> (64 - shift)) : u[i];
    }
    un[0] = u[0] << shift;

    quotient.allocate(m - n + 1, false);
    Limb* q = quotient.data();
    const Wide base = static_cast<Wide>(1) << 64;
    for (std::uint32_t j = m - n + 1; j-- > 0;) {
        const Wide numerator = (static_cast<Wide>(un[j + n]) << 64) | un[j + n - 1];
        Wide qhat = numerator / vn[n - 1];
        Wide rhat = numerator % vn[n - 1];
        while (qhat >= base || qhat * vn[n - 2] > ((rhat << 64) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= base) {
                break;
            }
        }
        Limb borrow = 0;
        Limb carry = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Wide p = qhat * vn[i] + carry;
            carry = static_cast<Limb>(p >> 64);
            const Limb low = static_cast<Limb>(p);
            const Limb x = un[i + j];
            const Limb diff = x - low;
            const Limb b1 = x < low;
            un[i + j] = diff - borrow;
            borrow = b1 | (diff < borrow);
        }
        const Limb top = un[j + n];
        const Limb diff = top - carry;
        const Limb b1 = top < carry;
        un[j + n] = diff - borrow;
        const bool negative = b1 | (diff < borrow);
        q[j] = static_cast<Limb>(qhat);
        if (negative) {
            --q[j];
            Limb addCarry = 0;
            for (std::uint32_t i = 0; i < n; ++i) {
                const Wide s = static_cast<Wide>(un[i + j]) + vn[i] + addCarry;
                un[i + j] = static_cast<Limb>(s);
                addCarry = static_cast<Limb>(s >> 64);
            }
            un[j + n] += addCarry;
        }
    }
    quotient.m_length = m - n + 1;
    quotient.trim();

    Limb* r = data();
    for (std::uint32_t i = 0; i < n; ++i) {
        r[i] = shift ? (un[i] >> shift) | (un[i + 1] << (64 - shift)) : un[i];
    }
    m_length = n;
    trim();
}

int Magnitude::compare(const Magnitude& other) const {
    if (m_length != other.m_length) {
        return m_length < other.m_length ? -1 : 1;
    }
    const Limb* x = data();
    const Limb* y = other.data();
    for (std::uint32_t i = m_length; i-- > 0;) {
        if (x[i] != y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return 0;
}

void Magnitude::increment() {
    Limb* limbs = data();
    for (std::uint32_t i = 0; i < m_length; ++i) {
        if (++limbs[i] != 0) {
            return;
        }
    }
    growKeep(m_length + 1);
    data()[m_length++] = 1;
}

void Magnitude::decrement() {
    if (isZero()) {
        fatal("decrement of a zero magnitude");
    }
    Limb* limbs = data();
    for (std::uint32_t i = 0; i < m_length; ++i) {
        if (limbs[i]-- != 0) {
            break;
        }
    }
    trim();
}

std::uint32_t Magnitude::toUInt32() const {
    if (isZero()) {
        return 0;
    }
    if (m_length > 1 || data()[0] > std::numeric_limits<std::uint32_t>::max()) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(data()[0]);
}

std::uint16_t Magnitude::toUInt16() const {
    if (isZero()) {
        return 0;
    }
    if (m_length > 1 || data()[0] > std::numeric_limits<std::uint16_t>::max()) {
        return std::numeric_limits<std::uint16_t>::max();
    }
    return static_cast<std::uint16_t>(data()[0]);
}

BigInteger::BigInteger(BigInteger&& other) noexcept
    : m_sign(other.m_sign)
    , m_magnitude(std::move(other.m_magnitude)) {
    other.m_sign = 0;
}

BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    if (this != &other) {
        m_sign = other.m_sign;
        m_magnitude = std::move(other.m_magnitude);
        other.m_sign = 0;
    }
    return *this;
}

BigInteger BigInteger::fromInt(std::int32_t value) {
    return fromInt64(value);
}

BigInteger BigInteger::fromUInt32(std::uint32_t value) {
    return fromUInt64(value);
}

BigInteger BigInteger::fromUInt64(std::uint64_t value) {
    BigInteger result;
    result.m_magnitude = Magnitude::fromUInt64(value);
    result.m_sign = value == 0 ? 0 : 1;
    return result;
}

BigInteger BigInteger::fromInt64(std::int64_t value) {
    BigInteger result;
    // Negating in unsigned arithmetic keeps the most negative value exact.
    const std::uint64_t absolute =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    result.m_magnitude = Magnitude::fromUInt64(absolute);
    result.m_sign = value < 0 ? -1 : (value > 0 ? 1 : 0);
    return result;
}

BigInteger BigInteger::fromMagnitude(Magnitude magnitude, int sign) {
    if (sign < -1 || sign > 1) {
        fatal("big integer sign out of range");
    }
    if (sign == 0 && !magnitude.isZero()) {
        fatal("big integer with sign 0 and a non-zero magnitude");
    }
    BigInteger result;
    result.m_sign = magnitude.isZero() ? 0 : sign;
    result.m_magnitude = std::move(magnitude);
    return result;
}

void BigInteger::add(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    if (a.m_sign == 0) {
        result = b;
    } else if (b.m_sign == 0) {
        result = a;
    } else if (a.m_sign == b.m_sign) {
        result.m_magnitude.add(a.m_magnitude, b.m_magnitude);
        result.m_sign = a.m_sign;
    } else {
        const int order = a.m_magnitude.compare(b.m_magnitude);
        if (order > 0) {
            result.m_magnitude.subtract(a.m_magnitude, b.m_magnitude);
            result.m_sign = a.m_sign;
        } else if (order < 0) {
            result.m_magnitude.subtract(b.m_magnitude, a.m_magnitude);
            result.m_sign = b.m_sign;
        }
    }
    *this = std::move(result);
}

void BigInteger::subtract(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    if (a.m_sign == 0) {
        result.negate(b);
    } else if (b.m_sign == 0) {
        result = a;
    } else if (a.m_sign != b.m_sign) {
        result.m_magnitude.add(a.m_magnitude, b.m_magnitude);
        result.m_sign = a.m_sign;
    } else {
        const int order = a.m_magnitude.compare(b.m_magnitude);
        if (order > 0) {
            result.m_magnitude.subtract(a.m_magnitude, b.m_magnitude);
            result.m_sign = a.m_sign;
        } else if (order < 0) {
            result.m_magnitude.subtract(b.m_magnitude, a.m_magnitude);
            result.m_sign = -b.m_sign;
        }
    }
    *this = std::move(result);
}

void BigInteger::multiply(const BigInteger& a, const BigInteger& b) {
    if (a.m_sign == 0 || b.m_sign == 0) {
        m_magnitude = Magnitude();
        m_sign = 0;
        return;
    }
    const int sign = a.m_sign == b.m_sign ? 1 : -1;
    m_magnitude.multiply(a.m_magnitude, b.m_magnitude);
    m_sign = sign;
}

void BigInteger::negate(const BigInteger& a) {
    if (&a != this) {
        *this = a;
    }
    m_sign = -m_sign;
}

BigInteger BigInteger::product(const BigInteger& other) const {
    BigInteger result;
    result.multiply(*this, other);
    return result;
}

void BigInteger::divideWithRemainder(const BigInteger& divisor, BigInteger& quotient) {
    if (&quotient == this) {
        fatal("quotient and dividend are the same object");
    }
    if (&divisor == this || &divisor == &quotient) {
        const BigInteger copy(divisor);
        divideWithRemainder(copy, quotient);
        return;
    }
    if (divisor.m_sign == 0 || m_sign == 0) {
        quotient = BigInteger();
        return;
    }
    const bool sameSign = m_sign == divisor.m_sign;
    if (!sameSign) {
        // floor(-a / b) = -(floor((a - 1) / b) + 1), remainder b - ((a - 1) mod b) - 1.
        m_magnitude.decrement();
    }
    m_magnitude.divideWithRemainder(divisor.m_magnitude, quotient.m_magnitude);
    if (!sameSign) {
        quotient.m_magnitude.increment();
        Magnitude remainder;
        remainder.subtract(divisor.m_magnitude, m_magnitude);
        remainder.decrement();
        m_magnitude = std::move(remainder);
    }
    m_sign = m_magnitude.isZero() ? 0 : divisor.m_sign;
    quotient.m_sign = quotient.m_magnitude.isZero() ? 0 : (sameSign ? 1 : -1);
}

void BigInteger::divideBy(const BigInteger& divisor) {
    if (divisor.m_sign == 0) {
        fatal("division by zero");
    }
    BigInteger quotient;
    divideWithRemainder(divisor, quotient);
    *this = std::move(quotient);
}

int BigInteger::compare(const BigInteger& other) const {
    if (m_sign != other.m_sign) {
        return m_sign < other.m_sign ? -1 : 1;
    }
    if (m_sign == 0) {
        return 0;
    }
    const int order = m_magnitude.compare(other.m_magnitude);
    return m_sign > 0 ? order : -order;
}

std::int32_t BigInteger::toInt32() const {
    const std::int64_t value = toInt64();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int64_t BigInteger::toInt64() const {
    if (m_sign == 0) {
        return 0;
    }
    const bool fits = m_magnitude.length() == 1;
    const std::uint64_t limb = m_magnitude.limb(0);
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
    if (m_sign > 0) {
        return fits && limb <= kMaxPositive ? static_cast<std::int64_t>(limb)
                                            : std::numeric_limits<std::int64_t>::max();
    }
    if (!fits || limb > kMaxPositive + 1) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(0 - limb);
}

std::string BigInteger::toDecimalString() const {
    std::string digits = DigitString(m_magnitude, 10).toString();
    if (m_sign < 0) {
        digits.insert(digits.begin(), '-');
    }
    return digits;
}

void scaleByPowerOfTen(BigInteger& value, int n) {
    if (value.isZero()) {
        return;
    }
    std::uint64_t count = n < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(n)) : n;
    Magnitude magnitude = value.magnitude();
    while (count >= 19) {
        magnitude.multiplyByLimb(kTenPow19);
        count -= 19;
    }
    Limb factor = 1;
    while (count-- > 0) {
        factor *= 10;
    }
    if (factor != 1) {
        magnitude.multiplyByLimb(factor);
    }
    value = BigInteger::fromMagnitude(std::move(magnitude), value.sign());
}

DigitString::DigitString(const Magnitude& magnitude, std::uint16_t base)
    : m_base(base) {
    if (base < 2) {
        fatal("digit base below 2");
    }
    const int width = std::bit_width(base);
    if (width > 1) {
        m_digits.reserve((64ull * magnitude.length() + width - 2) / (width - 1));
    }
    // Peel off as many digits per long division as fit one limb.
    Limb chunk = base;
    int perChunk = 1;
    while (chunk <= std::numeric_limits<Limb>::max() / base) {
        chunk *= base;
        ++perChunk;
    }
    Magnitude work(magnitude);
    while (work.length() > 1) {
        Limb remainder = work.divideByLimb(chunk);
        for (int i = 0; i < perChunk; ++i) {
            m_digits.push_back(static_cast<std::uint16_t>(remainder % base));
            remainder /= base;
        }
    }
    Limb last = work.isZero() ? 0 : work.limb(0);
    while (last != 0) {
        m_digits.push_back(static_cast<std::uint16_t>(last % base));
        last /= base;
    }
}

std::string DigitString::toString() const {
    if (m_base > 36) {
        fatal("digit base above 36 has no text form");
    }
    if (m_digits.empty()) {
        return "0";
    }
    std::string text;
    text.reserve(m_digits.size());
    for (auto it = m_digits.rbegin(); it != m_digits.rend(); ++it) {
        text.push_back(static_cast<char>(*it < 10 ? '0' + *it : 'A' + (*it - 10)));
    }
    return text;
}

} // namespace dvcalc

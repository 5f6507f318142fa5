#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dvcalc {

// Unsigned integer of any size in 64-bit limbs, least significant first, with no zero top limb
// (zero has no limbs). One limb lives inline, so values below 2^64 never touch the heap.
class Magnitude {
public:
    using Limb = std::uint64_t;

    Magnitude() = default;
    Magnitude(const Magnitude& other) {
        if (other.m_length <= 1) {
            m_capacity = other.m_length;
            m_length = other.m_length;
            m_inline = other.m_length == 0 ? 0 : other.data()[0];
        } else {
            copyFrom(other);
        }
    }
    Magnitude(Magnitude&& other) noexcept;
    Magnitude& operator=(const Magnitude& other);
    Magnitude& operator=(Magnitude&& other) noexcept;
    ~Magnitude();

    static Magnitude fromUInt16(std::uint16_t value);
    static Magnitude fromUInt32(std::uint32_t value);
    static Magnitude fromUInt64(std::uint64_t value);
    // A negative value is a programming error and stops the program.
    static Magnitude fromInt32(std::int32_t value);

    // this = low + high * 2^64, in the storage it has: a value below 2^64 never touches the heap.
    void assign(Limb low, Limb high = 0) {
        if (high == 0) {
            m_length = low != 0;
            if (m_capacity == 0) {
                m_capacity = 1;
            }
            data()[0] = low;
            return;
        }
        allocate(2, false);
        data()[0] = low;
        data()[1] = high;
        m_length = 2;
    }

    // Room for at least `limbs` limbs; the value becomes zero.
    void reserve(std::uint32_t limbs);
    // Room for at least `limbs` limbs; the value is kept.
    void growKeep(std::uint32_t limbs);

    // this = a + b, a - b (a >= b required), a * b; any operand may be this object.
    void add(const Magnitude& a, const Magnitude& b);
    void subtract(const Magnitude& a, const Magnitude& b);
    void multiply(const Magnitude& a, const Magnitude& b);
    // quotient = floor(this / divisor), this = the remainder. A zero divisor leaves this unchanged
    // and the quotient zero. The quotient must not be this object.
    void divideWithRemainder(const Magnitude& divisor, Magnitude& quotient);

    int compare(const Magnitude& other) const;
    void increment();
    // Decrementing zero is a programming error and stops the program.
    void decrement();

    // Values that do not fit saturate at the type's largest value.
    std::uint32_t toUInt32() const;
    std::uint16_t toUInt16() const;

    // this = this * factor + addend.
    void multiplyByLimb(Limb factor, Limb addend = 0);
    // this = floor(this / divisor); returns the remainder. The divisor must not be zero.
    Limb divideByLimb(Limb divisor);

    bool isZero() const { return m_length == 0; }
    // Whether the value lives in the inline limb (so it is below 2^64), and that limb, which is the
    // value unless the value is zero.
    bool isInline() const { return m_capacity <= 1; }
    Limb inlineLimb() const { return m_inline; }
    std::uint32_t length() const { return m_length; }
    std::uint32_t capacity() const { return m_capacity; }
    Limb limb(std::uint32_t index) const { return data()[index]; }

private:
    Limb* data() { return m_limbs; }
    const Limb* data() const { return m_limbs; }
    void setZero() { m_length = 0; }
    void trim();
    void release();
    void allocate(std::uint32_t needed, bool keep);
    void copyFrom(const Magnitude& other);

    static void addInto(Magnitude& out, const Magnitude& a, const Magnitude& b);
    static void subtractInto(Magnitude& out, const Magnitude& a, const Magnitude& b);
    static void multiplyInto(Magnitude& out, const Magnitude& a, const Magnitude& b);

    std::uint32_t m_capacity = 0;
    std::uint32_t m_length = 0;
    Limb* m_limbs = &m_inline; // the inline limb up to capacity 1, else the heap array
    Limb m_inline = 0;
};

// Signed integer of any size: a sign (-1, 0, +1) and a magnitude; the sign is 0 exactly for zero.
class BigInteger {
public:
    BigInteger() = default;
    BigInteger(const BigInteger& other) = default;
    BigInteger(BigInteger&& other) noexcept;
    BigInteger& operator=(const BigInteger& other) = default;
    BigInteger& operator=(BigInteger&& other) noexcept;

    static BigInteger fromInt(std::int32_t value);
    static BigInteger fromUInt32(std::uint32_t value);
    static BigInteger fromUInt64(std::uint64_t value);
    static BigInteger fromInt64(std::int64_t value);
    // The sign must be -1, 0 or +1, and 0 only with a zero magnitude; a zero magnitude gives zero.
    static BigInteger fromMagnitude(Magnitude magnitude, int sign);

    // this = sign * (low + high * 2^64), in place (the sign is ignored for zero).
    void assign(int sign, Magnitude::Limb low, Magnitude::Limb high = 0) {
        m_magnitude.assign(low, high);
        m_sign = m_magnitude.isZero() ? 0 : sign;
    }

    // this = a + b, a - b, a * b, -a; any operand may be this object.
    void add(const BigInteger& a, const BigInteger& b);
    void subtract(const BigInteger& a, const BigInteger& b);
    void multiply(const BigInteger& a, const BigInteger& b);
    void negate(const BigInteger& a);
    BigInteger product(const BigInteger& other) const;

    // quotient = floor(this / divisor) (toward minus infinity), this = the remainder, which takes the
    // divisor's sign. A zero divisor leaves this unchanged and the quotient zero. The quotient must
    // not be this object.
    void divideWithRemainder(const BigInteger& divisor, BigInteger& quotient);
    // this = floor(this / divisor); a zero divisor is a programming error and stops the program.
    void divideBy(const BigInteger& divisor);

    int compare(const BigInteger& other) const;

    // Values outside the type's range saturate at its limits.
    std::int32_t toInt32() const;
    std::int64_t toInt64() const;
    std::string toDecimalString() const;

    int sign() const { return m_sign; }
    const Magnitude& magnitude() const { return m_magnitude; }
    bool isZero() const { return m_sign == 0; }

private:
    int m_sign = 0;
    Magnitude m_magnitude;
};

// this multiplied by 10 as many times as |n| (the sign of n is ignored).
void scaleByPowerOfTen(BigInteger& value, int n);

// The digits of a magnitude in a base from 2 to 65535, least significant first.
class DigitString {
public:
    // A base below 2 is a programming error and stops the program.
    DigitString(const Magnitude& magnitude, std::uint16_t base);

    // Most significant digit first, 0-9 then A-Z; "0" for zero. A base above 36 stops the program.
    std::string toString() const;

    std::uint16_t base() const { return m_base; }
    const std::vector<std::uint16_t>& digits() const { return m_digits; }

private:
    std::vector<std::uint16_t> m_digits;
    std::uint16_t m_base;
};

} // namespace dvcalc

#include "engine/text/ModelValue.h"

#include "engine/text/BigDecimal.h"
#include "engine/text/UString.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace F2 {

namespace {

// Calls f with the held scalar (integral or floating) and answers true, or answers false.
template <typename F> bool visitScalar(const ModelValue& v, F&& f) {
    const std::type_info& t = v.type();
#define ZR_SCALAR(T)                                                                                         \
    if (t == typeid(T)) {                                                                                    \
        f(*v.get<T>());                                                                                      \
        return true;                                                                                         \
    }
    ZR_SCALAR(int)
    ZR_SCALAR(double)
    ZR_SCALAR(std::int64_t)
    ZR_SCALAR(bool)
    ZR_SCALAR(unsigned int)
    ZR_SCALAR(float)
    ZR_SCALAR(std::uint64_t)
    ZR_SCALAR(char)
    ZR_SCALAR(signed char)
    ZR_SCALAR(unsigned char)
    ZR_SCALAR(short)
    ZR_SCALAR(unsigned short)
    ZR_SCALAR(long long)
    ZR_SCALAR(unsigned long long)
    ZR_SCALAR(long)
    ZR_SCALAR(unsigned long)
#undef ZR_SCALAR
    return false;
}

template <typename Target, typename Source> bool boundedFits(Source x) {
    if (!std::isfinite(x))
        return false;
    const auto low = static_cast<Source>(std::numeric_limits<Target>::lowest());
    const auto high = static_cast<Source>(std::numeric_limits<Target>::max());
    if constexpr (std::is_signed_v<Target>) {
        if (!(x > low))
            return false;
    } else if (!(x >= Source(0))) {
        return false;
    }
    return x < high;
}

template <typename Target> Target convert(const ModelValue& v, Target defaultValue) {
    Target result = defaultValue;
    if (visitScalar(v, [&](auto x) {
            using S = decltype(x);
            if constexpr (std::is_floating_point_v<Target>) {
                result = static_cast<Target>(x);
            } else if constexpr (std::is_floating_point_v<S>) {
                if (boundedFits<Target>(x))
                    result = static_cast<Target>(x);
            } else {
                result = static_cast<Target>(x);
            }
        }))
        return result;
    if (const auto* decimal = v.get<dvcalc::BigDecimal>()) {
        const double x = decimal->toDouble();
        if constexpr (std::is_floating_point_v<Target>)
            return static_cast<Target>(x);
        else
            return boundedFits<Target>(x) ? static_cast<Target>(x) : defaultValue;
    }
    return defaultValue;
}

} // namespace

bool ModelValue::isString() const {
    const std::type_info& t = type();
    return t == typeid(std::string) || t == typeid(const char*) || t == typeid(char*) || t == typeid(UString);
}

bool ModelValue::isInteger() const {
    bool integral = false;
    visitScalar(*this, [&](auto x) { integral = std::is_integral_v<decltype(x)>; });
    return integral;
}

bool ModelValue::isUnsigned() const {
    bool result = false;
    visitScalar(*this, [&](auto x) {
        using S = decltype(x);
        result = std::is_integral_v<S> && (std::is_unsigned_v<S> || std::is_same_v<S, bool>);
    });
    return result;
}

bool ModelValue::isFloatingPoint() const {
    return type() == typeid(double) || type() == typeid(float);
}

bool ModelValue::isDecimal() const {
    return type() == typeid(dvcalc::BigDecimal);
}

bool ModelValue::isNumber() const {
    return isDecimal() || visitScalar(*this, [](auto) {});
}

bool ModelValue::isBool() const {
    return type() == typeid(bool);
}

bool ModelValue::isInt64() const {
    return type() == typeid(std::int64_t) || type() == typeid(long long);
}

bool ModelValue::isUInt64() const {
    return type() == typeid(std::uint64_t) || type() == typeid(unsigned long long);
}

std::string ModelValue::toString(const std::string& defaultValue) const {
    if (const auto* s = get<std::string>())
        return *s;
    // A null C string is a text without characters.
    if (const auto* s = get<const char*>())
        return *s ? std::string(*s) : std::string();
    if (const auto* s = get<char*>())
        return *s ? std::string(*s) : std::string();
    if (const auto* u = get<UString>())
        return u->toUtf8();
    if (const auto* d = get<dvcalc::BigDecimal>())
        return d->toString();
    std::string result = defaultValue;
    visitScalar(*this, [&](auto x) {
        using S = decltype(x);
        if constexpr (std::is_same_v<S, bool>)
            result = x ? "1" : "0";
        else if constexpr (std::is_same_v<S, char> || std::is_same_v<S, signed char>)
            result = fmt::format("{}", static_cast<int>(x));
        else if constexpr (std::is_same_v<S, unsigned char>)
            result = fmt::format("{}", static_cast<unsigned>(x));
        else
            result = fmt::format("{}", x);
    });
    return result;
}

bool ModelValue::toBool(bool defaultValue) const {
    if (const auto* d = get<dvcalc::BigDecimal>())
        return d->compare(dvcalc::BigDecimal()) != dvcalc::CompareResult::Equal;
    bool result = defaultValue;
    visitScalar(*this, [&](auto x) { result = x != 0; });
    return result;
}

std::int32_t ModelValue::toInt(std::int32_t defaultValue) const {
    return convert<std::int32_t>(*this, defaultValue);
}
std::uint32_t ModelValue::toUInt(std::uint32_t defaultValue) const {
    return convert<std::uint32_t>(*this, defaultValue);
}
unsigned char ModelValue::toUChar(unsigned char defaultValue) const {
    return convert<unsigned char>(*this, defaultValue);
}
std::int64_t ModelValue::toInt64(std::int64_t defaultValue) const {
    return convert<std::int64_t>(*this, defaultValue);
}
std::uint64_t ModelValue::toUInt64(std::uint64_t defaultValue) const {
    return convert<std::uint64_t>(*this, defaultValue);
}
float ModelValue::toFloat(float defaultValue) const {
    return convert<float>(*this, defaultValue);
}
double ModelValue::toDouble(double defaultValue) const {
    return convert<double>(*this, defaultValue);
}

dvcalc::BigDecimal ModelValue::toBigDecimal(const dvcalc::BigDecimal& defaultValue) const {
    const auto* decimal = get<dvcalc::BigDecimal>();
    return decimal ? *decimal : defaultValue;
}

namespace {

enum class Rank { Empty, Number, Text, Other };

Rank rankOf(const ModelValue& v) {
    if (v.isEmpty())
        return Rank::Empty;
    if (v.isNumber())
        return Rank::Number;
    if (v.isString())
        return Rank::Text;
    return Rank::Other;
}

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Every integral kind, 64-bit ones included, and every double is exact in the x87 extended type, so the
// numbers of all kinds order by value without the rounding that would make the order intransitive.
// Decimals take part through their nearest double. Not-a-number sorts after every other number.
int compareNumbers(const ModelValue& a, const ModelValue& b) {
    const auto* da = a.get<dvcalc::BigDecimal>();
    const auto* db = b.get<dvcalc::BigDecimal>();
    if (da && db) {
        if (da->isNaN() || db->isNaN())
            return threeWay(da->isNaN(), db->isNaN());
        const dvcalc::CompareResult r = da->compare(*db);
        return r == dvcalc::CompareResult::Less ? -1 : (r == dvcalc::CompareResult::Greater ? 1 : 0);
    }
    const auto extended = [](const ModelValue& v) {
        long double x = 0;
        if (const auto* d = v.get<dvcalc::BigDecimal>())
            return static_cast<long double>(d->toDouble());
        visitScalar(v, [&](auto held) { x = static_cast<long double>(held); });
        return x;
    };
    const long double x = extended(a);
    const long double y = extended(b);
    if (std::isnan(x) || std::isnan(y))
        return threeWay(std::isnan(x), std::isnan(y));
    return threeWay(x, y);
}

int compareTexts(const ModelValue& a, const ModelValue& b) {
    const auto* sa = a.get<std::string>();
    const auto* sb = b.get<std::string>();
    if (sa && sb)
        return threeWay(sa->compare(*sb), 0);
    return threeWay(a.toString().compare(b.toString()), 0);
}

} // namespace

int ModelValue::compare(const ModelValue& a, const ModelValue& b) {
    // The kinds models sort by most, without the general dispatch.
    if (const auto* sa = a.get<std::string>()) {
        if (const auto* sb = b.get<std::string>())
            return threeWay(sa->compare(*sb), 0);
    } else if (const auto* ia = a.get<int>()) {
        if (const auto* ib = b.get<int>())
            return threeWay(*ia, *ib);
    }
    const Rank ra = rankOf(a);
    const Rank rb = rankOf(b);
    if (ra != rb)
        return threeWay(ra, rb);
    switch (ra) {
    case Rank::Number:
        return compareNumbers(a, b);
    case Rank::Text:
        return compareTexts(a, b);
    case Rank::Empty:
    case Rank::Other:
        break;
    }
    return 0;
}

} // namespace F2

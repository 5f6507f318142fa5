#include "services/query/TpSlLimit.h"

#include <algorithm>

namespace F2 {

namespace {

// `value` at the finer of the two scales; a finer scale is exact, and special values stay as they are.
dvcalc::BigDecimal rescaleLike(const dvcalc::BigDecimal& value, const dvcalc::BigDecimal& other) {
    dvcalc::BigDecimal result = value;
    if (value.isSpecial() || other.isSpecial() || other.exponent() >= value.exponent())
        return result;
    result.rescale(other.exponent(), dvcalc::RoundingMode::TowardZero);
    return result;
}

} // namespace

TpSlLimit::TpSlLimit(const dvcalc::BigDecimal& value, std::int32_t kind)
    : m_value(value)
    , m_present(true)
    , m_kind(kind) {}

void TpSlLimit::clear() {
    m_value = dvcalc::BigDecimal();
    m_present = false;
    m_kind = 0;
}

std::optional<dvcalc::BigDecimal> TpSlLimit::asOptional() const {
    return m_present ? std::optional<dvcalc::BigDecimal>(m_value) : std::nullopt;
}

bool TpSlLimit::operator==(const TpSlLimit& other) const {
    return m_kind == other.m_kind && m_present && other.m_present &&
           m_value.compare(other.m_value) == dvcalc::CompareResult::Equal;
}

std::int32_t tpslInputFormat(const TpSlLimit& limit, VozOptionType type) {
    if (limit.kind() == 1)
        return 4;
    if (limit.kind() == 2)
        return 7;
    return type == VozOptionType::MarginalForex ? 4 : 6;
}

dvcalc::BigDecimal quantityForEditor(VozOptionType type, const dvcalc::BigDecimal& factor,
                                     const dvcalc::BigDecimal& quantity) {
    return type == VozOptionType::MarginalForex ? quantity : rescaleLike(quantity, factor);
}

dvcalc::BigDecimal quantityInUnits(VozOptionType type, const dvcalc::BigDecimal& factor,
                                   const dvcalc::BigDecimal& quantity) {
    dvcalc::BigDecimal units = quantity;
    if (type == VozOptionType::MarginalForex)
        units.multiply(factor);
    return units;
}

dvcalc::BigDecimal amountForEditor(VozOptionType type, const dvcalc::BigDecimal& reference,
                                   const dvcalc::BigDecimal& amount) {
    return type == VozOptionType::MarginalCrypto ? rescaleLike(amount, reference) : amount;
}

} // namespace F2

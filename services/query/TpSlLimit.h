#pragma once

#include "engine/text/BigDecimal.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <optional>

namespace F2 {

// The take-profit or stop-loss being edited: an optional decimal and how it is expressed. The kinds and
// the editor formats are the margin panels'; this value only carries them.
class TpSlLimit {
public:
    TpSlLimit() = default;
    TpSlLimit(const dvcalc::BigDecimal& value, std::int32_t kind);

    void clear();
    bool hasValue() const { return m_present; }
    // Meaningful only while hasValue().
    dvcalc::BigDecimal value() const { return m_value; }
    std::optional<dvcalc::BigDecimal> asOptional() const;
    std::int32_t kind() const { return m_kind; }

    // Both set, of one kind and with equal decimals (1.50 equals 1.5); two empty limits are not equal.
    bool operator==(const TpSlLimit& other) const;

private:
    dvcalc::BigDecimal m_value;
    bool m_present = false;
    std::int32_t m_kind = 0;
};

// The input format of the limit's editor: by the limit's kind, else by the instrument type.
std::int32_t tpslInputFormat(const TpSlLimit& limit, VozOptionType type);

// The quantity as the deal editor shows it: marginal forex keeps its own scale; the other types take the
// finer of the quantity's and the factor's scales.
dvcalc::BigDecimal quantityForEditor(VozOptionType type, const dvcalc::BigDecimal& factor,
                                     const dvcalc::BigDecimal& quantity);
// The quantity in units: marginal forex counts lots of `factor` units.
dvcalc::BigDecimal quantityInUnits(VozOptionType type, const dvcalc::BigDecimal& factor,
                                   const dvcalc::BigDecimal& quantity);
// The amount as the take-profit and stop-loss popup shows it: for marginal crypto at the finer of its
// own and the reference's scales.
dvcalc::BigDecimal amountForEditor(VozOptionType type, const dvcalc::BigDecimal& reference,
                                   const dvcalc::BigDecimal& amount);

} // namespace F2

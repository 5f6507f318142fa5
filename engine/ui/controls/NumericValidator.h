#pragma once

#include "engine/ui/controls/IValidator.h"

#include <cstdint>

namespace F2::validation::validators {

// A decimal number: optional leading spaces, an optional sign, digits, one point and at most
// `maxFractionDigits` digits after it (0: no point at all), then optional spaces. An empty text is valid;
// the first character out of place makes the text invalid.
class NumericValidator : public IValidator {
public:
    // Spaces refused, no sign.
    explicit NumericValidator(std::uint8_t maxFractionDigits);
    NumericValidator(std::uint8_t maxFractionDigits, bool refuseSpaces, bool acceptSign);

    ValidationResult validate(const ValidationContext& context) const override;

    std::uint8_t maxFractionDigits() const { return m_maxFractionDigits; }
    bool refusesSpaces() const { return m_refuseSpaces; }
    bool acceptsSign() const { return m_acceptSign; }

private:
    std::uint8_t m_maxFractionDigits;
    bool m_refuseSpaces;
    bool m_acceptSign;
};

} // namespace F2::validation::validators

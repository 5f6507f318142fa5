#pragma once

#include "engine/text/UString.h"
#include "engine/ui/controls/IValidator.h"

#include <cstdint>

namespace F2::SpinBoxValidation {

// Accepts a whole number as far as it is typed: leading spaces, a sign when allowed, digits, trailing
// spaces; digits after a trailing space still count (as in "12 34"), all of them towards the digit limit
// (0 for none). The special text passes as a whole.
class IntegerValidator : public validation::IValidator {
public:
    IntegerValidator(std::uint8_t maxDigits, bool allowSign, UString specialValue);

    validation::ValidationResult validate(const validation::ValidationContext& context) const override;

    std::uint8_t maxDigits = 0;
    bool allowSign = false;
    UString specialValue;
};

} // namespace F2::SpinBoxValidation

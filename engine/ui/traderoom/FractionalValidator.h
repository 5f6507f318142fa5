#pragma once

#include "engine/text/UString.h"
#include "engine/ui/controls/IValidator.h"

#include <cstdint>

namespace F2::SpinBoxValidation {

// Accepts a decimal number as far as it is typed: leading spaces, a sign when allowed, integer digits, a
// point, fraction digits, trailing spaces, in that order, within the digit limits (0 for none); partial forms
// such as "-", "5." and ".5" pass. The special text passes as a whole.
class FractionalValidator : public validation::IValidator {
public:
    FractionalValidator(std::uint8_t maxIntegerDigits, std::uint8_t maxFractionDigits, bool rejectSpaces,
                        bool allowSign, UString specialValue);

    validation::ValidationResult validate(const validation::ValidationContext& context) const override;

    std::uint8_t maxIntegerDigits = 0;
    std::uint8_t maxFractionDigits = 0;
    bool rejectSpaces = false;
    bool allowSign = false;
    UString specialValue;
};

} // namespace F2::SpinBoxValidation

#pragma once

#include "engine/ui/controls/IValidator.h"

namespace F2::validation::validators {

// Lets every text through while it is typed: nothing to judge for an empty or blank text, intermediate
// otherwise; it never refuses.
class EmailValidator : public IValidator {
public:
    ValidationResult validate(const ValidationContext& context) const override;
};

} // namespace F2::validation::validators

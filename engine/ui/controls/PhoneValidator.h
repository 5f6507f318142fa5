#pragma once

#include "engine/ui/controls/IValidator.h"

namespace F2::validation::validators {

// A phone number as typed: digits, spaces, dashes (not first), one bracketed group with a digit in it, and
// for an international number a leading "+"; a local number may open its bracket only as its first
// character.
class PhoneValidator : public IValidator {
public:
    explicit PhoneValidator(bool local)
        : m_local(local) {}
    ValidationResult validate(const ValidationContext& context) const override;
    bool isLocal() const { return m_local; }

private:
    bool m_local;
};

} // namespace F2::validation::validators

#pragma once

#include "engine/text/UString.h"

#include <cstdint>
#include <memory>

namespace F2::validation {

class IValueProvider;

enum ValidationStatus : std::int32_t {
    // No value, or an empty one.
    StatusNothing = 0,
    // Acceptable so far.
    StatusIntermediate = 1,
    StatusInvalid = 2,
    StatusValid = 3,
};

struct ValidationResult {
    std::int32_t status = StatusNothing;
    UString message;
};

// What a validator is asked about: the source (the text box) and the candidate value, shared for the time of
// the call.
struct ValidationContext {
    std::int32_t field = 0;
    UString message;
    std::shared_ptr<const IValueProvider> source;
    std::shared_ptr<const IValueProvider> value;
};

// Judges a candidate text. Immutable once made and shared by whoever holds it.
class IValidator {
public:
    virtual ~IValidator() = default;
    virtual ValidationResult validate(const ValidationContext& context) const = 0;
};

} // namespace F2::validation

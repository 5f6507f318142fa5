#include "engine/ui/controls/EmailValidator.h"

#include "engine/ui/controls/IValueProvider.h"

namespace F2::validation::validators {

ValidationResult EmailValidator::validate(const ValidationContext& context) const {
    const std::optional<UString> text = context.value ? context.value->text() : std::nullopt;
    if (!text)
        return {StatusNothing, {}};
    for (const char16_t c : *text) {
        if (c >= u' ')
            return {StatusIntermediate, {}};
    }
    return {StatusNothing, {}};
}

} // namespace F2::validation::validators

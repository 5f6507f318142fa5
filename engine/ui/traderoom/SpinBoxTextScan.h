#pragma once

#include "engine/text/UString.h"
#include "engine/ui/controls/IValidator.h"
#include "engine/ui/controls/IValueProvider.h"

#include <optional>

namespace F2::SpinBoxValidation {

// The walk both spin-box validators make over a candidate: no text gives "nothing", the special text passes
// whole, then each character moves a state that may only grow; `next` (character, state) answers the new
// state, or a negative number to refuse the character. A text that reaches its end is acceptable.
template <class Next>
validation::ValidationResult scanText(const validation::ValidationContext& context,
                                      const UString& specialValue, Next next) {
    using namespace validation;
    const std::optional<UString> text = context.value ? context.value->text() : std::nullopt;
    if (!text)
        return {StatusNothing, {}};
    if (!specialValue.isEmpty() && *text == specialValue)
        return {StatusValid, {}};
    int state = 0;
    for (const char16_t c : *text) {
        const int moved = next(c, state);
        if (moved < state)
            return {StatusInvalid, {}};
        state = moved;
    }
    return {StatusValid, {}};
}

inline bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace F2::SpinBoxValidation

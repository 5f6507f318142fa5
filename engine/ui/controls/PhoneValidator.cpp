#include "engine/ui/controls/PhoneValidator.h"

#include "engine/ui/controls/IValueProvider.h"

namespace F2::validation::validators {

namespace {

enum Bracket : int { None = 0, Opened = 1, DigitInside = 2, Closed = 3 };

} // namespace

ValidationResult PhoneValidator::validate(const ValidationContext& context) const {
    const std::optional<UString> text = context.value ? context.value->text() : std::nullopt;
    if (!text || text->isEmpty())
        return {StatusNothing, {}};
    int bracket = None;
    bool first = true;
    for (const char32_t c : text->toUtf32()) {
        bool accepted = false;
        if (c >= U'0' && c <= U'9') {
            accepted = true;
            if (bracket == Opened)
                bracket = DigitInside;
        } else if (c == U' ') {
            accepted = true;
        } else if (c == U'-') {
            accepted = !first;
        } else if (c == U'(') {
            accepted = bracket == None && (!m_local || first);
            if (accepted)
                bracket = Opened;
        } else if (c == U')') {
            accepted = bracket == DigitInside;
            if (accepted)
                bracket = Closed;
        } else if (c == U'+') {
            accepted = first && !m_local;
        }
        if (!accepted)
            return {StatusInvalid, {}};
        first = false;
    }
    return {StatusValid, {}};
}

} // namespace F2::validation::validators

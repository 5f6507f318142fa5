#include "engine/ui/controls/NumericValidator.h"

#include "engine/ui/controls/IValueProvider.h"

namespace F2::validation::validators {

namespace {

enum State : int { Start = 0, Sign = 1, Integer = 2, Point = 3, Fraction = 4, TrailingSpace = 5 };

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

NumericValidator::NumericValidator(std::uint8_t maxFractionDigits)
    : NumericValidator(maxFractionDigits, true, false) {}

NumericValidator::NumericValidator(std::uint8_t maxFractionDigits, bool refuseSpaces, bool acceptSign)
    : m_maxFractionDigits(maxFractionDigits)
    , m_refuseSpaces(refuseSpaces)
    , m_acceptSign(acceptSign) {}

ValidationResult NumericValidator::validate(const ValidationContext& context) const {
    const std::optional<UString> text = context.value ? context.value->text() : std::nullopt;
    if (!text)
        return {StatusNothing, {}};
    int state = Start;
    int fractionDigits = 0;
    for (const char16_t c : *text) {
        int next = state;
        bool refused = false;
        if (c == u' ') {
            next = state == Start ? Start : TrailingSpace;
            refused = m_refuseSpaces;
        } else if (c == u'+' || c == u'-') {
            refused = state != Start || !m_acceptSign;
            next = Sign;
        } else if (c == u'.') {
            refused = m_maxFractionDigits == 0 || state == Point;
            next = Point;
        } else if (isDigit(c)) {
            next = state <= Integer ? Integer : Fraction;
            if (next == Fraction && m_maxFractionDigits != 0)
                refused = ++fractionDigits > m_maxFractionDigits;
        } else {
            refused = true;
        }
        if (refused || next < state)
            return {StatusInvalid, {}};
        state = next;
    }
    return {StatusValid, {}};
}

} // namespace F2::validation::validators

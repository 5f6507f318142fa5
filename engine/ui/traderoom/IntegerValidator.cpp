#include "engine/ui/traderoom/IntegerValidator.h"

#include "engine/ui/traderoom/SpinBoxTextScan.h"

namespace F2::SpinBoxValidation {

namespace {

enum State : int { Leading = 0, Sign = 1, Digits = 2, Trailing = 3 };

} // namespace

IntegerValidator::IntegerValidator(std::uint8_t digits, bool sign, UString special)
    : maxDigits(digits)
    , allowSign(sign)
    , specialValue(std::move(special)) {}

validation::ValidationResult IntegerValidator::validate(const validation::ValidationContext& context) const {
    int digits = 0;
    return scanText(context, specialValue, [&](char16_t c, int state) -> int {
        if (c == u' ')
            return state == Leading ? Leading : Trailing;
        if ((c == u'+' || c == u'-') && allowSign && state == Leading)
            return Sign;
        if (!isDigit(c) || (maxDigits != 0 && ++digits > maxDigits))
            return -1;
        // Digits after a space that followed digits still count.
        return state == Trailing ? Trailing : Digits;
    });
}

} // namespace F2::SpinBoxValidation

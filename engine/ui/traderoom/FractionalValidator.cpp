#include "engine/ui/traderoom/FractionalValidator.h"

#include "engine/ui/traderoom/SpinBoxTextScan.h"

namespace F2::SpinBoxValidation {

namespace {

enum State : int { Leading = 0, Sign = 1, Integer = 2, Point = 3, Fraction = 4, Trailing = 5 };

} // namespace

FractionalValidator::FractionalValidator(std::uint8_t integerDigits, std::uint8_t fractionDigits,
                                         bool refuseSpaces, bool sign, UString special)
    : maxIntegerDigits(integerDigits)
    , maxFractionDigits(fractionDigits)
    , rejectSpaces(refuseSpaces)
    , allowSign(sign)
    , specialValue(std::move(special)) {}

validation::ValidationResult
FractionalValidator::validate(const validation::ValidationContext& context) const {
    int integerDigits = 0;
    int fractionDigits = 0;
    return scanText(context, specialValue, [&](char16_t c, int state) -> int {
        if (c == u' ')
            return rejectSpaces ? -1 : state == Leading ? Leading : Trailing;
        if (c == u'+' || c == u'-')
            return state != Leading || !allowSign ? -1 : Sign;
        if (c == u'.')
            return state == Point ? -1 : Point;
        if (!isDigit(c))
            return -1;
        if (state <= Integer)
            return maxIntegerDigits != 0 && ++integerDigits > maxIntegerDigits ? -1 : Integer;
        return maxFractionDigits != 0 && ++fractionDigits > maxFractionDigits ? -1 : Fraction;
    });
}

} // namespace F2::SpinBoxValidation

#include "engine/ui/controls/Validation.h"

#include "engine/renderer/MVRenderer.h"
#include "engine/ui/controls/ConstantProvider.h"
#include "engine/ui/controls/EmailValidator.h"
#include "engine/ui/controls/NumericValidator.h"
#include "engine/ui/controls/PhoneValidator.h"
#include "engine/ui/controls/TextExtractor.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2::validation {
namespace {

using validators::EmailValidator;
using validators::NumericValidator;
using validators::PhoneValidator;

std::int32_t statusOf(const std::shared_ptr<const IValidator>& validator, const char* text) {
    return validateText(nullptr, makeConstantProvider(UString::fromUtf8(text)), validator).status;
}

TEST(Validation, StatusesOfTheValidatorsTheTextBoxUses) {
    const auto digits = std::make_shared<NumericValidator>(0);
    const auto fraction = std::make_shared<NumericValidator>(255);
    const auto twoPlaces = std::make_shared<NumericValidator>(2, false, false);
    const auto signedTwo = std::make_shared<NumericValidator>(2, false, true);
    const auto email = std::make_shared<EmailValidator>();
    const auto international = std::make_shared<PhoneValidator>(false);
    const auto local = std::make_shared<PhoneValidator>(true);
    const struct {
        const char* name;
        std::shared_ptr<const IValidator> validator;
        const char* text;
        std::int32_t status;
    } cases[] = {
        {"digits", digits, "", StatusValid},
        {"digits", digits, "0123", StatusValid},
        {"digits", digits, "12a", StatusInvalid},
        {"digits", digits, "1.5", StatusInvalid}, // no fraction digits: no point either
        {"digits", digits, " 1", StatusInvalid},  // spaces refused
        {"digits", digits, "-1", StatusInvalid},  // no sign
        {"fraction", fraction, "3.14159", StatusValid},
        {"fraction", fraction, ".5", StatusValid},
        {"fraction", fraction, "1.", StatusValid},
        {"fraction", fraction, "1.2.3", StatusInvalid},
        {"fraction", fraction, "1,5", StatusInvalid},
        {"two places", twoPlaces, "12.34", StatusValid},
        {"two places", twoPlaces, "12.345", StatusInvalid},
        {"two places", twoPlaces, " 12.3 ", StatusValid}, // spaces accepted around the number
        {"two places", twoPlaces, "12 3", StatusInvalid}, // but not inside it
        {"two places", twoPlaces, "+1", StatusInvalid},
        {"signed", signedTwo, "-1.25", StatusValid},
        {"signed", signedTwo, "-12.50", StatusValid},
        {"signed", signedTwo, "+.5", StatusValid},
        {"signed", signedTwo, "7.", StatusValid},
        {"signed", signedTwo, "  -3  ", StatusValid},
        {"signed", signedTwo, "1.234", StatusInvalid},
        {"signed", signedTwo, "1..2", StatusInvalid},
        {"signed", signedTwo, "1.2.3", StatusInvalid},
        {"signed", signedTwo, "1-2", StatusInvalid},
        {"signed", signedTwo, "1 2", StatusInvalid},
        {"signed", signedTwo, "- 1", StatusInvalid}, // a space after the sign ends the number
        {"signed", signedTwo, "1-", StatusInvalid},
        {"signed", signedTwo, "--1", StatusInvalid},
        {"email", email, "", StatusNothing},
        {"email", email, "\t\n", StatusNothing},
        {"email", email, "not an address at all", StatusIntermediate},
        {"email", email, "user@example.com", StatusIntermediate}, // never acceptable: the box never refuses
        {"email", email, "user@example.", StatusIntermediate},
        {"phone", international, "", StatusNothing},
        {"phone", international, "+44 (20) 7946-0958", StatusValid},
        {"phone", international, "+7 (912) 555-12-34", StatusValid},
        {"phone", international, "(123", StatusValid}, // an open bracket is not invalid
        {"phone", international, "(12)(3)", StatusInvalid},
        {"phone", international, "12(3)", StatusValid},
        {"phone", international, "-1", StatusInvalid},
        {"phone", international, "1+2", StatusInvalid},
        {"phone", international, "()", StatusInvalid}, // a bracket closes only after a digit
        {"phone", international, "12 (3)(4)", StatusInvalid},
        {"phone", international, "12a", StatusInvalid},
        {"local phone", local, "(495) 123", StatusValid},
        {"local phone", local, "8 (495) 123", StatusInvalid},
        {"local phone", local, "+7 495", StatusInvalid},
        {"local phone", local, "495-12", StatusValid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " \"" + c.text + "\"");
        EXPECT_EQ(statusOf(c.validator, c.text), c.status);
    }
    const ValidationResult none =
        validateText(nullptr, makeConstantProvider(UString::fromUtf8("x")), nullptr);
    EXPECT_EQ(none.status, StatusNothing);
    EXPECT_TRUE(none.message.isEmpty());
    EXPECT_EQ(validateText(nullptr, std::make_shared<BasicValueProvider>(), digits).status, StatusNothing)
        << "no text to read";
}

TEST(Validation, TheTwoPreprocessorsGiveTheSameNumberInEitherOrder) {
    const UString written = UString::fromUtf8("  12,50 \n");
    const auto trim = makeTrimPreprocessor();
    const auto comma = makeUnifyDecimalSeparatorPreprocessor();
    EXPECT_EQ(makePreprocessorChain(trim, comma)->process(written).toUtf8(), "12.50");
    EXPECT_EQ(makePreprocessorChain(comma, trim)->process(written).toUtf8(), "12.50");
}

TEST(Validation, ProvidersAnswerOnlyForTheKindTheyHold) {
    const ConstantProvider text(UString::fromUtf8("7"));
    EXPECT_EQ(text.text()->toUtf8(), "7");
    EXPECT_FALSE(text.number());
    EXPECT_FALSE(text.flag());
    const ConstantProvider number(2.75);
    EXPECT_FALSE(number.text());
    EXPECT_EQ(number.number(), 2.75) << "a 64-bit float";
    EXPECT_EQ(ConstantProvider(9007199254740993.0).number(), 9007199254740993.0);
    EXPECT_FALSE(number.flag());
    const ConstantProvider flag(true);
    EXPECT_EQ(flag.flag(), true);
    EXPECT_FALSE(flag.number());

    test::TestUIEnvironment environment;
    {
        UITextBox box;
        const TextExtractor extractor(&box);
        box.setText(UString::fromUtf8("before"));
        EXPECT_EQ(extractor.text()->toUtf8(), "before");
        box.setText(UString::fromUtf8("after"));
        EXPECT_EQ(extractor.text()->toUtf8(), "after") << "read at the time of the query";
        EXPECT_FALSE(extractor.number());
    }
    // The box's layout made the renderer's front object without a device; later tests want their own.
    MVRenderer::releaseInstance();
}

} // namespace
} // namespace F2::validation

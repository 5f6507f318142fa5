#include "services/session/IdentifierChecks.h"

#include "engine/base/ProcessValues.h"
#include "services/session/SocialLoginService.h"

#include <gtest/gtest.h>

namespace {

TEST(IdentifierChecksTest, EmailAddressesAreFoundByTheLowerCasePattern) {
    const std::pair<const char*, bool> cases[] = {
        {"trader@demo.test", true},
        {"trader@Demo.test", false}, // no upper-case ranges in the domain
        {"Trader@demo.test", true},  // the search finds "rader@demo.test"
        {"write to trader@demo.test today", true},
        {"trader@localhost", false}, // a domain needs a dot
        {"", false},
        {"\"quoted.local\"@demo.test", true},
        {"\"quoted local\"@demo.test", false}, // no blank inside the quotes
        {"trader@[127.0.0.1]", true},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(F2::isValidEmail(text), valid) << text;
}

TEST(IdentifierChecksTest, PhoneNumbersInThePlainAndTheStarForm) {
    struct Case {
        const char* text;
        bool starForm;
        bool valid;
    };
    const Case cases[] = {
        {"+1 234 567", false, true}, {"12-34", false, true},         {"++12", false, true},
        {"(12)34-5", false, true},   {"+1 (234) 567", false, false}, {"", false, false},
        {"+7 *** 12", true, true},   {"+1 234 567", true, true},     {"12-34", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F2::isValidPhone(c.text, c.starForm), c.valid) << c.text << " star " << c.starForm;
}

TEST(IdentifierChecksTest, GeneratedAddressesAreHexadecimalDigitsAtThePlatformsHost) {
    F2::setApiHost("int.platform.test:8443");
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"0123abcDEF@platform.test", true},
        {"@platform.test", true},
        {"0123xyz@platform.test", false},
        {"0123@int.platform.test", false},
        {"0123@platform.test.other", false},
        {"trader@demo.test", false},
    };
    for (const auto& [identifier, generated] : cases)
        EXPECT_EQ(F2::isGeneratedEmail(identifier), generated) << identifier;
    F2::setApiHost("");
}

TEST(SocialLoginServiceTest, ProvidersAreAvailableByTheirIdentifiersAndCodesMapToKeys) {
    using F2::SocialLoginService;
    SocialLoginService::setApplicationId(SocialLoginService::kLine, "line-channel");
    EXPECT_TRUE(SocialLoginService::isAvailable(SocialLoginService::kLine));
    EXPECT_FALSE(SocialLoginService::isAvailable(SocialLoginService::kFacebook));
    EXPECT_EQ(SocialLoginService::applicationId(7), "");
    EXPECT_FALSE(SocialLoginService::isAvailable(-1));
    SocialLoginService::setApplicationId(SocialLoginService::kLine, "");

    const std::pair<const char*, const char*> keys[] = {
        {"not_registered", "desktop.social.login.not_registered"},
        {"blocked", "desktop.social.login.blocked"},
        {"", "desktop.social.login.internal_error"},
        {"verify", "desktop.social.login.internal_error"},
    };
    for (const auto& [code, key] : keys)
        EXPECT_EQ(SocialLoginService::errorKey(code), key) << code;
    // Nothing runs: stopping does nothing.
    SocialLoginService::stop();
}

} // namespace

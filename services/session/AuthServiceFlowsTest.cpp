// The authentication service's flows past the sign-in, against the demo platform: one-time tokens and
// logout, recovery, contact changes and registration.
#include "engine/core/LocalStorage.h"
#include "engine/json/JsonText.h"
#include "engine/net/local/MVNetwork.h"
#include "engine/text/StringUtils.h"
#include "services/model/IFeaturesService.h"
#include "services/registry/testing/FakeService.h"
#include "services/session/SocialLoginService.h"
#include "services/session/testing/SignInBench.h"

#include <atomic>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace F2;
using services::AuthService;
using services::testing::SignInBench;

json::JsonValue bodyOf(const F2::testing::DemoPlatform::LoggedRequest& request) {
    return json::parseString(request.body);
}

class Flags : public services::testing::FakeService<services::IFeaturesService> {
public:
    bool isReady() const override { return true; }
    bool isFeatureEnabled(const std::string& name) const override { return enabled.count(name) != 0; }
    std::string identity() const override { return {}; }

    std::set<std::string> enabled;
};

class AuthServiceFlowsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bench.platform.isRunning()) << "the demo platform did not start"; }

    SignInBench bench;
};

TEST_F(AuthServiceFlowsTest, OneTimeTokensRefillThemselvesAndEveryLogoutEndsTheSession) {
    // Without a session the token request fails: nothing is queued, the event still comes.
    bench.auth->requestToken();
    ASSERT_TRUE(bench.runUntil([&] { return bench.tokensReceived == 1; }));
    EXPECT_FALSE(bench.auth->hasToken());
    EXPECT_EQ(bench.auth->frontToken(), "");

    const std::string ssid = bench.signIn(SignInBench::account(SignInBench::kPlain));
    ASSERT_FALSE(ssid.empty());
    bench.auth->requestToken();
    ASSERT_TRUE(bench.runUntil([&] { return bench.tokensReceived == 2; }));
    const std::string token = bench.auth->frontToken();
    EXPECT_EQ(token.rfind("ott-", 0), 0u) << token;
    // Each request for a token is marked in the traffic records as the opening of a socket session.
    EXPECT_NE(bench.writtenText().find("socket-open"), std::string::npos);
    EXPECT_EQ(bench.auth->takeToken(), token);
    EXPECT_FALSE(bench.auth->hasToken());
    // A second after each take, the queue is filled again.
    bench.advance(AuthService::kTokenRefillDelayMs - 1);
    EXPECT_EQ(bench.platform.requests("/api/v2/login/token").size(), 2u);
    bench.advance(1);
    ASSERT_TRUE(bench.runUntil([&] { return bench.tokensReceived == 3; }));
    EXPECT_TRUE(bench.auth->hasToken());
    EXPECT_NE(bench.auth->frontToken(), token);

    ServerEndpoints::setConfigurationApplied(true);
    bench.auth->logout(true);
    ASSERT_TRUE(bench.runUntil([&] { return bench.logoutsFinished == 1; }));
    EXPECT_FALSE(ServerEndpoints::isApiConfigurationApplied());
    EXPECT_TRUE(bench.auth->ssid().empty());
    EXPECT_FALSE(bench.auth->hasToken());
    EXPECT_FALSE(bench.socketAccepts(ssid));

    // Dropping the session forgets the session cookie as well; nothing is sent.
    bench.signIn(SignInBench::account(SignInBench::kPlain));
    ASSERT_FALSE(MVNetwork::instance().getCookie("ssid").empty());
    const std::size_t sent = bench.platform.requests("/api/").size();
    ServerEndpoints::setConfigurationApplied(true);
    bench.auth->dropSession();
    EXPECT_FALSE(ServerEndpoints::isApiConfigurationApplied());
    EXPECT_TRUE(bench.auth->ssid().empty());
    EXPECT_EQ(MVNetwork::instance().getCookie("ssid"), "");
    ASSERT_TRUE(bench.runUntil([&] { return bench.logoutsFinished == 2; }));
    EXPECT_EQ(bench.platform.requests("/api/").size(), sent);
}

TEST_F(AuthServiceFlowsTest, AnswersThatComeAfterTheServiceStoppedAreDropped) {
    bench.platform.setFaults(R"({"delay_ms":300,"path_prefix":"/api/v2/login"})");
    const auto account = SignInBench::account(SignInBench::kPlain);
    bench.auth->auth(account.identifier, account.password);
    bench.auth->auth(account.identifier, account.password);
    EXPECT_EQ(bench.auth->pendingCountForTesting(), 2u);
    bench.auth->stop();
    EXPECT_EQ(bench.auth->pendingCountForTesting(), 0u);
    ASSERT_TRUE(bench.runUntil([&] { return bench.platform.requests("/api/v2/login").size() == 2; }));
    bench.runUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_TRUE(bench.logins.empty());
    EXPECT_TRUE(bench.auth->ssid().empty());
    bench.platform.setFaults(R"({"delay_ms":0,"path_prefix":""})");
}

TEST_F(AuthServiceFlowsTest, ACodeStepGoesOnWhenTheMethodsFailAndWithAnotherMethod) {
    const auto account = SignInBench::account(SignInBench::kTwoFactor);
    bench.authControl(R"({"faults":{"get-2fa-methods":"error"}})");
    bench.auth->auth(account.identifier, account.password);
    // The code screen still hears of the sent code, with no methods to offer.
    ASSERT_TRUE(bench.waitForCode(1));
    EXPECT_EQ(json::parseString(bench.codes[0]).get("code").asString(), "success");
    EXPECT_TRUE(bench.auth->twoFactorMethods().empty());

    bench.authControl(R"({"faults":{"get-2fa-methods":null}})");
    bench.auth->resendSmsAuthCode("email");
    ASSERT_TRUE(bench.waitForCode(2));
    EXPECT_EQ(bench.auth->twoFactorMethod(), "email");
    const json::JsonValue resend = bodyOf(bench.platform.requests("/api/v2/verify/2fa").back());
    EXPECT_EQ(resend.get("method").asString(), "email");
    EXPECT_EQ(resend.get("token").asString(), bench.auth->resendTokenForTesting());
    EXPECT_EQ(bench.auth->twoFactorMethods(), std::vector<std::string>{"sms"});

    // A resend that fails is passed on as it came.
    bench.authControl(R"({"faults":{"verify-2fa":"empty"}})");
    bench.auth->resendSmsAuthCode({});
    ASSERT_TRUE(bench.waitForCode(3));
    EXPECT_EQ(bench.codes[2], "");
    EXPECT_EQ(bench.auth->twoFactorMethod(), "email");
}

TEST_F(AuthServiceFlowsTest, PasswordRecoveryBySmsAndByEmail) {
    const auto account = SignInBench::account(SignInBench::kTwoFactor);
    bench.auth->restorePassword("nobody@demo.test");
    const std::string refused = bench.nextEvent();
    EXPECT_EQ(refused.rfind("EventRecoveryIdentifier ", 0), 0u) << refused;

    bench.auth->restorePassword(account.identifier);
    const std::string code = bench.nextEvent();
    ASSERT_EQ(code.rfind("EventRecoveryCode ", 0), 0u) << code;
    // The resend carried the step's token and the code goes with the one the resend gave.
    const auto resend = bench.platform.requests("/api/v2/verify/recover");
    ASSERT_EQ(resend.size(), 1u);
    EXPECT_EQ(bodyOf(resend[0]).get("token").asString(), bench.auth->resendTokenForTesting());
    EXPECT_EQ(bench.auth->twoFactorMethod(), "sms");
    bench.auth->sendRecoveryCode(account.code);
    EXPECT_EQ(bench.nextEvent().rfind("EventRecoveryCodeVerified {\"code\": \"success\"", 0), 0u);
    EXPECT_EQ(bodyOf(bench.platform.requests("/api/v2/verify/recover").back()).get("token").asString(),
              json::parseString(code.substr(code.find(' ') + 1)).get("token").asString());
    bench.auth->setPassword("Renewed-Pass-12", "Renewed-Pass-12");
    EXPECT_EQ(bench.nextEvent(), "EventSubmitPasswordResult {\"code\": \"success\"}");
    bench.auth->auth(account.identifier, "Renewed-Pass-12");
    ASSERT_TRUE(bench.waitForCode(1));
    EXPECT_EQ(bench.auth->twoFactorMethod(), "sms");

    // An account without a phone gets a link by e-mail: the flow goes on outside the client.
    bench.auth->restorePassword(SignInBench::account(SignInBench::kPlain).identifier);
    EXPECT_EQ(bench.nextEvent(), "EventRestorePassword true");
    EXPECT_EQ(bench.auth->twoFactorMethod(), "email");
}

TEST_F(AuthServiceFlowsTest, PhoneAndEmailChangesGoThroughTheirCodeSteps) {
    ASSERT_FALSE(bench.signIn(SignInBench::account(SignInBench::kPlain)).empty());
    bench.auth->changePhone("+447700900077");
    EXPECT_EQ(bench.nextEvent(), "EventPhoneVerificationCodeRequested");
    EXPECT_FALSE(bench.auth->phoneToken().empty());
    bench.auth->sendPhoneVerificationCode("000000");
    EXPECT_EQ(bench.nextEvent(), "EventPhoneVerificationError invalid_code|The code is wrong");
    const std::string kept = bench.auth->phoneToken();
    EXPECT_FALSE(kept.empty());
    bench.auth->sendPhoneVerificationCode("111111");
    EXPECT_EQ(bench.nextEvent(), "EventPhoneVerificationCodeSucceed");

    // The server forgot the step: the change starts again without a token.
    bench.authControl(R"({"reset":true})");
    bench.auth->changePhone("+447700900077");
    EXPECT_EQ(bench.nextEvent(), "EventPhoneVerificationCodeRequested");
    const auto changes = bench.platform.requests("/api/v2/change/phone");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(bodyOf(changes[1]).contains("token"));
    EXPECT_FALSE(bodyOf(changes[2]).contains("token"));
    bench.auth->sendPhoneVerificationCode("111111");
    EXPECT_EQ(bench.nextEvent(), "EventPhoneVerificationCodeSucceed");
    bench.auth->changePhone("+447700900077");
    EXPECT_EQ(bench.nextEvent(), "EventPhoneVerificationCompleted");
    EXPECT_TRUE(bench.auth->phoneToken().empty());

    bench.auth->changeEmail("renamed@demo.test");
    EXPECT_EQ(bench.nextEvent(), "EventAuthEmailChange true|true|Confirm the address");
    EXPECT_FALSE(bench.auth->emailToken().empty());
    bench.auth->sendCodeEmail();
    EXPECT_EQ(bench.nextEvent(), "EventAuthEmailSendCode true|The code was sent");
    bench.auth->verifyEmail("111111");
    EXPECT_EQ(bench.nextEvent(), "EventAuthEmailVerify true|The address is confirmed");
    // That answer had no token: the e-mail token is gone with it.
    EXPECT_TRUE(bench.auth->emailToken().empty());

    bench.auth->logout(false);
    EXPECT_TRUE(bench.auth->phoneToken().empty());
    EXPECT_TRUE(bench.auth->ssid().empty());
}

TEST_F(AuthServiceFlowsTest, APhoneRegistrationConfirmsItsCodeAndRegistersOnceMoreWithTheToken) {
    AppCoreCommon::localStorage()->setValue("installerData", "aff=123&ref=abc&source=web&junk&platform=9x");
    bench.auth->userRegistration("+447700900055", "Fresh-Pass-55", "New", "", 194);
    const std::string step = bench.nextEvent();
    ASSERT_EQ(step.rfind("EventUserRegistered {\"code\": \"verify\"", 0), 0u) << step;
    bench.auth->sendPhoneRegisterAuthCode("000000");
    ASSERT_TRUE(bench.waitForCode(1));
    EXPECT_EQ(json::parseString(bench.codes[0]).get("code").asString(), "invalid_code");
    bench.auth->sendPhoneRegisterAuthCode("111111");
    const std::string done = bench.nextEvent();
    ASSERT_EQ(done.rfind("EventUserRegistered {\"code\": \"success\"", 0), 0u) << done;
    const std::string ssid = bench.auth->ssid();
    ASSERT_FALSE(ssid.empty());
    EXPECT_TRUE(bench.socketAccepts(ssid));

    const auto sent = bench.platform.requests("/api/v3/register");
    ASSERT_EQ(sent.size(), 2u);
    const json::JsonValue first = bodyOf(sent[0]);
    EXPECT_FALSE(first.contains("token"));
    EXPECT_FALSE(first.contains("last_name"));
    EXPECT_EQ(first.get("first_name").asString(), "New");
    EXPECT_EQ(first.get("country_id").asInt(), 194);
    EXPECT_TRUE(first.get("aff").isInteger());
    EXPECT_EQ(first.get("aff").asInt(), 123);
    EXPECT_EQ(first.get("ref").asInt(), 0);
    EXPECT_EQ(first.get("platform").asInt(), 9);
    EXPECT_EQ(first.get("source").asString(), "web");
    EXPECT_FALSE(first.contains("junk"));
    EXPECT_FALSE(bodyOf(sent[1]).get("token").asString().empty());

    // The token went once: a further registration carries none, and an attribution piece may replace a
    // member of the form (the platform then refuses the text country).
    AppCoreCommon::localStorage()->setValue("installerData", "country_id=5");
    bench.auth->userRegistration("second@demo.test", "Second-Pass-2", "Second", "User", 30);
    const std::string refused = bench.nextEvent();
    EXPECT_EQ(refused.rfind("EventUserRegistered {\"code\": \"bad_request\"", 0), 0u) << refused;
    const json::JsonValue third = bodyOf(bench.platform.requests("/api/v3/register").back());
    EXPECT_FALSE(third.contains("token"));
    EXPECT_EQ(third.get("country_id").asString(), "5");
    EXPECT_EQ(bench.auth->ssid(), ssid);
}

TEST_F(AuthServiceFlowsTest, ASocialRegistrationGoesWhereTheNewAuthorisationFlagSays) {
    auto flags = std::make_unique<Flags>();
    Flags* features = flags.get();
    bench.registry().registerService(std::move(flags));
    SocialLoginService::setApplicationId(SocialLoginService::kLine, "demo-line-app");
    // A social sign-in whose provider answers for `identity`; the token it left.
    const auto socialToken = [&](const std::string& identity) {
        bench.authControl(R"({"social_identity":")" + identity + R"("})");
        std::atomic<bool> ended{false};
        const std::string page =
            bench.startSocial(SocialLoginService::kLine,
                              [&ended](SocialLoginService::State, const std::string&) { ended = true; });
        EXPECT_EQ(bench.browse(page), 200);
        EXPECT_TRUE(ended);
        SocialLoginService::stop();
        return SocialLoginService::takeToken();
    };

    bench.auth->userSocialRegistration("demo-line-app", socialToken("line-stranger-1"), 30);
    const std::string registered = bench.nextEvent();
    EXPECT_EQ(registered.rfind("EventUserRegistered {\"code\": \"success\"", 0), 0u) << registered;
    EXPECT_TRUE(bench.socketAccepts(bench.auth->ssid()));
    ASSERT_EQ(bench.platform.requests("/api/v3/register").size(), 1u);
    EXPECT_TRUE(bodyOf(bench.platform.requests("/api/v3/register")[0]).contains("token"));

    features->enabled.insert("new-auth-api");
    bench.auth->userSocialRegistration("demo-line-app", socialToken("line-stranger-2"), 30);
    EXPECT_EQ(bench.nextEvent().rfind("EventUserRegistered {\"code\": \"success\"", 0), 0u);
    const auto newer = bench.platform.requests("/v5/users/register");
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_TRUE(bodyOf(newer[0]).contains("access_token"));
    EXPECT_FALSE(bodyOf(newer[0]).contains("token"));
    EXPECT_EQ(bodyOf(newer[0]).get("app_key").asString(), "demo-line-app");
    SocialLoginService::setApplicationId(SocialLoginService::kLine, "");
}

} // namespace

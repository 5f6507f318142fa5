// Sign-in against the demo platform, headless, with a test driver in the login controller's place: every
// road ends with an ssid that the platform's websocket accepts, and nothing secret reaches the log or the
// HTTP cache.
#include "engine/core/AppCoreCommon.h"
#include "engine/json/JsonText.h"
#include "engine/text/Base64.h"
#include "engine/text/StringUtils.h"
#include "services/model/SessionState.h"
#include "services/session/SocialLoginService.h"
#include "services/session/testing/SignInBench.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using namespace F2;
using services::AuthService;
using services::testing::SignInBench;

std::string member(const std::string& answer, const char* name) {
    return json::parseString(answer).get(name).asString();
}

class AuthServicePlatformTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bench.platform.isRunning()) << "the demo platform did not start"; }

    // None of the texts, nor the form a stored token takes in the token sign-in's address, is in the log
    // or the HTTP cache folder.
    void expectNothingWritten(const std::vector<std::string>& secrets) {
        // Not vacuous: the cache is in use.
        ASSERT_TRUE(bench.cache->isUsable());
        const std::string written = bench.writtenText();
        for (const std::string& secret : secrets) {
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(written.find(secret), std::string::npos) << secret;
            const std::string query = AuthService::tokenQuery(secret).substr(2);
            EXPECT_EQ(written.find(query), std::string::npos) << query;
        }
    }

    SignInBench bench;
};

TEST_F(AuthServicePlatformTest, APasswordSignInEndsWithASessionTheSocketAccepts) {
    const auto plain = SignInBench::account(SignInBench::kPlain);
    const std::string ssid = bench.signIn(plain);
    ASSERT_FALSE(ssid.empty());
    EXPECT_EQ(member(bench.logins.back(), "code"), "success");
    EXPECT_EQ(member(bench.logins.back(), "ssid"), ssid);
    EXPECT_EQ(SessionState::getValue("_LOGIN_VIA").asString(), "_LOGIN_THROUGH_LOGIN_PASS");
    ASSERT_EQ(bench.analytics.size(), 1u);
    EXPECT_EQ(bench.analytics[0].name, "login_start");
    EXPECT_EQ(bench.analytics[0].params.at("message"), "ok");
    const auto sent = bench.platform.requests("/api/v2/login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(json::parseString(sent[0].body).get("identifier").asString(), plain.identifier);
    EXPECT_EQ(bench.auth->pendingCountForTesting(), 0u);

    EXPECT_TRUE(bench.socketAccepts(ssid));
    expectNothingWritten({ssid, plain.password});
}

TEST_F(AuthServicePlatformTest, TwoFactorSignInRefusesAWrongCodeAndSignsInWithTheRightOne) {
    const auto account = SignInBench::account(SignInBench::kTwoFactor);
    bench.auth->auth(account.identifier, account.password);
    // "verify" asks for the code to be sent; the methods come with the flow's first token.
    ASSERT_TRUE(bench.waitForCode(1));
    EXPECT_TRUE(bench.logins.empty());
    EXPECT_EQ(bench.auth->twoFactorMethod(), "sms");
    EXPECT_EQ(bench.auth->twoFactorMethods(), std::vector<std::string>{"sms"});
    EXPECT_EQ(member(bench.codes[0], "code"), "success");
    const std::string firstToken = bench.auth->resendTokenForTesting();
    const auto resend = bench.platform.requests("/api/v2/verify/2fa");
    ASSERT_EQ(resend.size(), 1u);
    EXPECT_EQ(json::parseString(resend[0].body).get("method").asString(), "sms");
    EXPECT_EQ(json::parseString(resend[0].body).get("token").asString(), firstToken);
    const auto methods = bench.platform.requests("/api/v3/get-2fa-methods");
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(json::parseString(methods[0].body).get("token").asString(), firstToken);
    EXPECT_EQ(bench.auth->verificationTokenForTesting(), member(bench.codes[0], "token"));

    bench.auth->sendSmsAuthCode("000000");
    ASSERT_TRUE(bench.waitForCode(2));
    EXPECT_EQ(member(bench.codes[1], "code"), "invalid_code");
    EXPECT_TRUE(bench.auth->ssid().empty());
    EXPECT_TRUE(bench.logins.empty());

    bench.auth->sendSmsAuthCode(account.code);
    ASSERT_TRUE(bench.waitForLogin(1));
    const std::string ssid = bench.auth->ssid();
    ASSERT_FALSE(ssid.empty());
    // The confirmed code made the sign-in go again, with the token the code step gave.
    const auto logins = bench.platform.requests("/api/v2/login");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_FALSE(json::parseString(logins[1].body).get("token").asString().empty());
    EXPECT_TRUE(bench.auth->verificationTokenForTesting().empty());
    EXPECT_TRUE(bench.socketAccepts(ssid));
    expectNothingWritten({ssid, account.password, firstToken});
}

TEST_F(AuthServicePlatformTest, AStoredTokenSignsInOnceAndAnExpiredOneIsRefused) {
    const std::string stored = bench.signIn(SignInBench::account(SignInBench::kPlain));
    ASSERT_FALSE(stored.empty());
    bench.auth->logout(false);
    EXPECT_TRUE(bench.auth->ssid().empty());

    bench.auth->authByToken(stored);
    // One token sign-in at a time.
    bench.auth->authByToken(stored);
    ASSERT_TRUE(bench.waitForLogin(2));
    const std::string renewed = bench.auth->ssid();
    ASSERT_FALSE(renewed.empty());
    EXPECT_NE(renewed, stored);
    EXPECT_EQ(member(bench.logins.back(), "ssid"), renewed);
    EXPECT_EQ(SessionState::getValue("_LOGIN_VIA").asString(), "_LOGIN_THROUGH_TOKEN");
    const auto sent = bench.platform.requests("/api/v2/login/token");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, AuthService::tokenQuery(stored));
    // Base64's "+", "/" and "=" reach the server percent-encoded.
    EXPECT_EQ(sent[0].query.find_first_of("+/=", 2), std::string::npos) << sent[0].query;
    EXPECT_EQ(base64Decode(unescapeText(sent[0].query.substr(2))),
              stored + "|" + bench.platform.url("/api/regulation"));
    EXPECT_FALSE(bench.socketAccepts(stored));
    EXPECT_TRUE(bench.socketAccepts(renewed));

    bench.authControl(R"({"expire":"all"})");
    bench.auth->logout(false);
    bench.auth->authByToken(renewed);
    ASSERT_TRUE(bench.waitForLogin(3));
    EXPECT_TRUE(bench.auth->ssid().empty());
    EXPECT_EQ(json::parseString(bench.logins.back()).get("isSuccessful").toBool(true), false);
    EXPECT_FALSE(bench.socketAccepts(renewed));
    EXPECT_FALSE(bench.auth->guardRunningForTesting());
    expectNothingWritten({stored, renewed});
}

TEST_F(AuthServicePlatformTest, ATokenSignInWithoutAnAnswerEndsInALogoutAfterTheGuardTime) {
    bench.platform.setFaults(R"({"delay_ms":60000,"path_prefix":"/api/v2/login/token"})");
    bench.auth->authByToken("demo-test-ssid");
    ASSERT_TRUE(bench.auth->guardRunningForTesting());
    bench.advance(AuthService::kGuardIntervalMs - 1);
    EXPECT_EQ(bench.logouts, 0);
    bench.advance(1);
    ASSERT_TRUE(bench.runUntil([&] { return bench.logouts == 1; }));
    EXPECT_FALSE(bench.auth->guardRunningForTesting());
    bench.platform.setFaults(R"({"delay_ms":0,"path_prefix":""})");
}

TEST_F(AuthServicePlatformTest, ABlockedAccountGetsNoSessionAndItsRefusalIsLoggedWithoutPersonalData) {
    const auto blocked = SignInBench::account(SignInBench::kBlocked);
    bench.signIn(blocked);
    EXPECT_TRUE(bench.auth->ssid().empty());
    EXPECT_EQ(member(bench.logins.back(), "code"), "blocked");
    // The refusal names the account; the log says only what kind of refusal it was.
    ASSERT_NE(bench.logins.back().find(blocked.identifier), std::string::npos);
    const std::string written = bench.logText();
    EXPECT_NE(written.find("login_start failed: code \"blocked\""), std::string::npos) << written;
    EXPECT_EQ(written.find(blocked.identifier), std::string::npos) << written;
    expectNothingWritten({blocked.password});
    ASSERT_EQ(bench.analytics.size(), 1u);
    EXPECT_EQ(bench.analytics[0].params.at("message"), "code \"blocked\", 74 bytes");

    // A failed transfer reaches the same road with whatever body came.
    bench.authControl(R"({"faults":{"login":"error"}})");
    bench.signIn(SignInBench::account(SignInBench::kPlain));
    EXPECT_TRUE(bench.auth->ssid().empty());
    EXPECT_EQ(member(bench.logins.back(), "code"), "server_error");
    bench.authControl(R"({"faults":{"login":"garbage"}})");
    bench.signIn(SignInBench::account(SignInBench::kPlain));
    EXPECT_TRUE(bench.auth->ssid().empty());
    EXPECT_EQ(bench.logins.size(), 3u);
}

// Stands where the login controller will: it starts a road, answers each code prompt with the code the
// user would type, takes a social outcome over to the main thread for the next frame, and once a sign-in
// ends, logs the socket in with the session id, as the controller does before the trade room opens.
class LoginDriver {
public:
    explicit LoginDriver(SignInBench& bench)
        : m_bench(bench) {
        m_prompts = bench.bus()->subscribe<EventAuthCode>([this](const std::string& answer) {
            // A refused code ends the road; the user would see the error.
            if (member(answer, "code") != "success")
                m_refused = true;
            else if (!m_code.empty())
                m_bench.auth->sendSmsAuthCode(std::exchange(m_code, std::string()));
        });
    }

    // The session id that the socket accepted, or "" when the road ended without one.
    std::string byPassword(const SignInBench::Demo& account) {
        begin();
        m_code = account.code;
        m_bench.auth->auth(account.identifier, account.password);
        return finish();
    }
    std::string byStoredToken(const std::string& token) {
        begin();
        m_bench.auth->authByToken(token);
        return finish();
    }
    // `browser` plays the system browser with the page the sign-in opened.
    std::string bySocialRedirect(const std::function<void(const std::string&)>& browser) {
        begin();
        const std::string page = m_bench.startSocial(
            SocialLoginService::kGoogle, [](SocialLoginService::State state, const std::string&) {
                AppCoreCommon::instance()->runOnNextFrame([state] {
                    if (state == SocialLoginService::State::TokenReady)
                        socialTokens.push_back(SocialLoginService::takeToken());
                });
            });
        const std::size_t before = socialTokens.size();
        browser(page);
        if (!m_bench.runUntil([&] { return socialTokens.size() > before; }))
            return {};
        m_bench.auth->authBySocialToken(socialTokens.back());
        return finish();
    }

    static inline std::vector<std::string> socialTokens;

private:
    // Each road starts signed out, as the login screen does.
    void begin() {
        m_bench.auth->logout(false);
        m_refused = false;
    }
    std::string finish() {
        const std::size_t before = m_logins;
        if (!m_bench.runUntil([&] { return m_refused || m_bench.logins.size() > before; }) || m_refused)
            return {};
        m_logins = m_bench.logins.size();
        const std::string ssid = m_bench.auth->ssid();
        return !ssid.empty() && m_bench.socketAccepts(ssid) ? ssid : std::string();
    }

    SignInBench& m_bench;
    std::string m_code;
    bool m_refused = false;
    std::size_t m_logins = 0;
    std::shared_ptr<void> m_prompts;
};

TEST_F(AuthServicePlatformTest, EveryRoadEndsWithASessionTheSocketAcceptsAndNoSecretOnDisk) {
    SocialLoginService::setApplicationId(SocialLoginService::kGoogle, "demo-google-app");
    LoginDriver driver(bench);
    const auto plain = SignInBench::account(SignInBench::kPlain);
    const auto twoFactor = SignInBench::account(SignInBench::kTwoFactor);

    const std::string byPassword = driver.byPassword(plain);
    EXPECT_FALSE(byPassword.empty());
    const std::string byTwoFactor = driver.byPassword(twoFactor);
    EXPECT_FALSE(byTwoFactor.empty());
    const std::string byToken = driver.byStoredToken(byPassword);
    EXPECT_FALSE(byToken.empty());
    const std::string bySocial = driver.bySocialRedirect([&](const std::string& page) {
        // A local process races the provider with a forged token at the listener's bare address.
        const std::string redirect = SocialLoginService::redirectAddressForTesting();
        const std::string listener = redirect.substr(0, redirect.rfind('/'));
        EXPECT_EQ(bench.browse(listener + "/?code=not_authorized&token=social-forged"), 404);
        EXPECT_EQ(bench.browse(page), 200);
    });
    EXPECT_FALSE(bySocial.empty());
    ASSERT_EQ(LoginDriver::socialTokens.size(), 1u);
    EXPECT_NE(LoginDriver::socialTokens[0], "social-forged");

    // The failure roads: a refused code, an expired token, a blocked account.
    auto wrongCode = twoFactor;
    wrongCode.code = "000000";
    EXPECT_EQ(driver.byPassword(wrongCode), "");
    EXPECT_EQ(member(bench.codes.back(), "code"), "invalid_code");
    bench.authControl(R"({"expire":")" + byToken + R"("})");
    EXPECT_EQ(driver.byStoredToken(byToken), "");
    EXPECT_EQ(driver.byPassword(SignInBench::account(SignInBench::kBlocked)), "");

    SocialLoginService::setApplicationId(SocialLoginService::kGoogle, "");
    expectNothingWritten({plain.password, twoFactor.password, byPassword, byTwoFactor, byToken, bySocial,
                          LoginDriver::socialTokens[0]});
}

class SocialSignInTest : public AuthServicePlatformTest {
protected:
    void SetUp() override {
        AuthServicePlatformTest::SetUp();
        SocialLoginService::setApplicationId(SocialLoginService::kGoogle, "demo-google-app");
    }
    void TearDown() override { SocialLoginService::setApplicationId(SocialLoginService::kGoogle, ""); }

    // Starts a sign-in; the page it opened.
    std::string start() {
        return bench.startSocial(SocialLoginService::kGoogle,
                                 [this](SocialLoginService::State state, const std::string& text) {
                                     std::lock_guard lock(m_mutex);
                                     outcomes.emplace_back(state, text);
                                 });
    }
    std::size_t outcomeCount() {
        std::lock_guard lock(m_mutex);
        return outcomes.size();
    }

    std::vector<std::pair<SocialLoginService::State, std::string>> outcomes;

private:
    std::mutex m_mutex;
};

TEST_F(SocialSignInTest, TheProvidersRedirectReachesOnlyTheAttemptsOwnAddressAndSignsIn) {
    const std::string page = start();
    const std::string redirect = SocialLoginService::redirectAddressForTesting();
    const std::string prefix = "http://127.0.0.1:";
    ASSERT_EQ(redirect.rfind(prefix, 0), 0u) << redirect;
    const std::string listener = redirect.substr(0, redirect.find('/', prefix.size()));
    EXPECT_EQ(redirect.size() - listener.size(), 1 + 2 * SocialLoginService::kPathBytes);
    EXPECT_EQ(page, bench.platform.url("/api/v3/oauth/login?app_key=demo-google-app&redirect_url=") +
                        urlEncode(redirect));

    // Another local process races the provider: neither the bare address nor a guessed path is served,
    // and the attempt keeps waiting.
    EXPECT_EQ(bench.browse(listener + "/?code=not_authorized&token=social-forged"), 404);
    EXPECT_EQ(
        bench.browse(listener + "/0123456789abcdef0123456789abcdef?code=not_authorized&token=social-forged"),
        404);
    EXPECT_EQ(outcomeCount(), 0u);
    EXPECT_TRUE(SocialLoginService::takeToken().empty());

    // The browser follows the provider's page to the listener.
    EXPECT_EQ(bench.browse(page), 200);
    ASSERT_EQ(outcomeCount(), 1u);
    EXPECT_EQ(outcomes[0].first, SocialLoginService::State::TokenReady);
    const std::string token = SocialLoginService::takeToken();
    ASSERT_EQ(token.rfind("social-", 0), 0u) << token;
    EXPECT_TRUE(SocialLoginService::takeToken().empty());

    bench.auth->authBySocialToken(token);
    ASSERT_TRUE(bench.waitForLogin(1));
    const std::string ssid = bench.auth->ssid();
    ASSERT_FALSE(ssid.empty());
    EXPECT_TRUE(bench.socketAccepts(ssid));

    // The forged token would not have signed anyone in either.
    bench.auth->logout(false);
    bench.auth->authBySocialToken("social-forged");
    ASSERT_TRUE(bench.waitForLogin(2));
    EXPECT_TRUE(bench.auth->ssid().empty());
    expectNothingWritten({token, ssid});
}

TEST_F(SocialSignInTest, ASecondFactorAfterTheProviderSignsInWithTheConfirmedStep) {
    const auto account = SignInBench::account(SignInBench::kTwoFactor);
    bench.authControl(R"({"social_identity":"twofactor-social-12"})");
    EXPECT_EQ(bench.browse(start()), 200);
    ASSERT_EQ(outcomeCount(), 1u);
    EXPECT_EQ(outcomes[0].first, SocialLoginService::State::VerificationRequired);
    EXPECT_EQ(outcomes[0].second, "sms");

    bench.auth->resendSocialAuthCode(SocialLoginService::takeToken(), outcomes[0].second);
    ASSERT_TRUE(bench.waitForCode(1));
    EXPECT_EQ(bench.auth->twoFactorMethods(), std::vector<std::string>{"sms"});
    bench.auth->sendSocialAuthCode(account.code);
    ASSERT_TRUE(bench.waitForLogin(1));
    const std::string ssid = bench.auth->ssid();
    ASSERT_FALSE(ssid.empty());
    EXPECT_TRUE(bench.socketAccepts(ssid));
    // The confirmed step's token stood in for the social token.
    const auto sent = bench.platform.requests("/api/v3/login/token");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query.rfind("token=flow-", 0), 0u) << sent[0].query;
}

TEST_F(SocialSignInTest, EachAttemptListensAnewAndARefusalMapsToItsKey) {
    start();
    const std::string first = SocialLoginService::redirectAddressForTesting();
    const std::string page = start();
    const std::string second = SocialLoginService::redirectAddressForTesting();
    EXPECT_NE(first, second);
    // The first attempt was stopped without an outcome, and its address is closed.
    EXPECT_EQ(bench.browse(first), 0);
    EXPECT_EQ(outcomeCount(), 0u);

    bench.authControl(R"({"social_identity":"nobody"})");
    EXPECT_EQ(bench.browse(page), 200);
    ASSERT_EQ(outcomeCount(), 1u);
    EXPECT_EQ(outcomes[0].first, SocialLoginService::State::Failed);
    EXPECT_EQ(outcomes[0].second, "desktop.social.login.not_registered");
    // The token stays for a social registration.
    EXPECT_FALSE(SocialLoginService::takeToken().empty());
    SocialLoginService::stop();
    SocialLoginService::stop();
}

} // namespace

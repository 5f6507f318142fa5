#pragma once

#include "services/session/IAuthService.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace F2 {
class Timer;
namespace core::http {
class IResponse;
}
namespace json {
class JsonValue;
}
} // namespace F2

namespace F2::services {

// The authentication service over HTTPS: requests go through the core's HTTP client, answers come back to
// the main thread in the next frame, and every outcome is posted as a bus event. The addresses are built
// from the process's endpoint settings at each request.
class AuthService : public IAuthService {
public:
    static constexpr std::int64_t kGuardIntervalMs = 20000;
    static constexpr std::int64_t kTokenRefillDelayMs = 1000;
    static constexpr std::int64_t kConnectTimeoutMs = 7000;
    static constexpr std::int32_t kMaxRedirects = 10;

    AuthService();
    ~AuthService() override;

    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "authService"; }
    // Creates the (stopped) guard timer of the token sign-ins.
    bool start(ServiceRegistry& registry) override;
    // Answers still on their way are dropped from now on.
    void stop() override;
    void* query(ContractId contract) override;

    void auth(const std::string& identifier, const std::string& password) override;
    void authByToken(const std::string& token) override;
    void authBySocialToken(const std::string& token) override;
    void requestToken() override;
    void sendSmsAuthCode(const std::string& code) override;
    void resendSmsAuthCode(const std::string& method) override;
    void sendRecoveryCode(const std::string& code) override;
    void sendSocialAuthCode(const std::string& code) override;
    void resendSocialAuthCode(const std::string& token, const std::string& method) override;
    void sendPhoneRegisterAuthCode(const std::string& code) override;
    void resendPhoneRegisterAuthCode() override;
    void requestPhoneVerificationCode() override;
    void sendPhoneVerificationCode(const std::string& code) override;
    void clearPhoneToken() override { m_phoneToken.clear(); }
    std::string phoneToken() const override { return m_phoneToken; }
    std::string emailToken() const override { return m_emailToken; }
    void setPassword(const std::string& newPassword, const std::string& confirmation) override;
    void restorePassword(const std::string& identifier) override;
    void sendCodeEmail() override;
    void verifyEmail(const std::string& code) override;
    void changeEmail(const std::string& email) override;
    void changePhone(const std::string& phone) override;
    void userRegistration(const std::string& identifier, const std::string& password,
                          const std::string& firstName, const std::string& lastName,
                          std::int32_t countryId) override;
    void userSocialRegistration(const std::string& appKey, const std::string& token,
                                std::int32_t countryId) override;
    std::string twoFactorMethod() const override { return m_twoFactorMethod; }
    std::vector<std::string> twoFactorMethods() const override;
    void logout(bool notifyServer) override;
    std::string takeToken() override;
    std::string ssid() const override { return m_ssid; }
    std::string frontToken() const override;
    bool hasToken() const override { return !m_oneTimeTokens.empty(); }
    void dropSession() override;

    // The token sign-in's "q" parameter: the percent-encoded Base64 of token + "|" + regulation address.
    static std::string tokenQuery(const std::string& token);
    // What a log line may say of an answer: its "code" and its size, never its members.
    static std::string describeAnswer(const std::string& answer);

    // Tests: the number of requests in flight, and the state a flow keeps.
    std::size_t pendingCountForTesting() const;
    std::string verificationTokenForTesting() const { return m_verificationToken; }
    std::string resendTokenForTesting() const { return m_resendToken; }
    bool guardRunningForTesting() const;

private:
    using AnswerHandler = std::function<void(const std::string&)>;
    enum class LoginKind { Plain = 0, SmsCode = 1, SocialCode = 2, PhoneRegisterCode = 3 };

    // Transport: a JSON POST, a GET with a query (secret or not) and a bodiless POST; each files the
    // response under the request name with its handler.
    void postJson(const char* requestName, const std::string& url, const json::JsonValue& body,
                  AnswerHandler handler);
    void getWithQuery(const char* requestName, const std::string& url, const std::string& query,
                      AnswerHandler handler);
    void postEmpty(const char* requestName, const std::string& url, AnswerHandler handler);
    void sendAuthRequest(const char* requestName, const std::shared_ptr<core::http::IResponse>& response,
                         AnswerHandler handler);
    struct Pending;
    // On the transfer's worker: hands the answer to the main thread for the next frame.
    static void dispatchAuthAnswer(Pending& pending, const std::weak_ptr<const void>& life,
                                   const std::string& requestName, core::http::IResponse& response,
                                   const AnswerHandler& handler);
    template <typename Event, typename... Args> void postEvent(Args&&... fields);
    AnswerHandler bind(void (AuthService::*method)(const std::string&));

    // Records the token road and starts the guard; false while another token sign-in is under way.
    bool startTokenSignIn();
    void on2FALogin();
    void request2FAMethods(const std::string& previousAnswer, const std::string& token);
    void resendRecoveryRequest();
    void addAttributionParams(json::JsonValue& body) const;
    void sendRegistration(const char* requestName, const json::JsonValue& body);

    void onLoginAnswer(const std::string& answer, LoginKind kind);
    void onTokenLoginAnswer(const std::string& answer);
    void onTokenAnswer(const std::string& answer);
    void onLogoutAnswer(const std::string& answer);
    void onResendCodeAnswer(const std::string& answer);
    void onMethodsAnswer(const std::string& previousAnswer, const std::string& answer);
    void onPhoneRegisterResendAnswer(const std::string& answer);
    void onRestorePasswordAnswer(const std::string& answer);
    void onRecoveryResendAnswer(const std::string& answer);
    void onRecoveryCodeAnswer(const std::string& answer);
    void onSetPasswordAnswer(const std::string& answer);
    void onPhoneCodeRequestAnswer(const std::string& answer);
    void onPhoneCodeAnswer(const std::string& answer);
    void onChangePhoneAnswer(const std::string& phone, const std::string& answer);
    void onSendEmailCodeAnswer(const std::string& answer);
    void onVerifyEmailAnswer(const std::string& answer);
    void onChangeEmailAnswer(const std::string& answer);
    void onRegistrationAnswer(const std::string& answer);
    void clearLocalSession();

    std::string m_ssid;
    std::string m_verificationToken;
    std::string m_resendToken;
    std::string m_emailToken;
    std::string m_phoneToken;
    std::string m_twoFactorMethod;
    std::string m_identifier;
    std::string m_password;
    std::string m_registrationToken;
    std::string m_registrationIdentifier;
    std::string m_registrationPassword;
    std::string m_registrationFirstName;
    std::string m_registrationLastName;
    std::int32_t m_registrationCountryId = -1;
    std::deque<std::pair<std::string, bool>> m_twoFactorMethods;
    std::deque<std::string> m_oneTimeTokens;
    std::shared_ptr<Pending> m_pending;
    std::unique_ptr<Timer> m_guardTimer;
    // Handed to the next-frame callbacks: once it is gone, answers still queued are not handled.
    std::shared_ptr<AuthService*> m_life;
};

} // namespace F2::services

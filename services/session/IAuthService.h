#pragma once

#include "engine/base/MVMessage.h"
#include "services/registry/IService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// What the authentication service reports. An answer text is the raw body of the server's answer.
ZR_MESSAGE(EventLogin, std::string);
ZR_MESSAGE(EventAuthCode, std::string);
ZR_MESSAGE(EventAuthTokenReceived);
ZR_MESSAGE(EventLogoutFinished);
ZR_MESSAGE(EventLogout, bool);
ZR_MESSAGE(EventPhoneVerificationCodeRequested);
ZR_MESSAGE(EventPhoneVerificationCodeSucceed);
ZR_MESSAGE(EventPhoneVerificationCompleted);
// (code, message)
ZR_MESSAGE(EventPhoneVerificationError, std::string, std::string);
// (success, message)
ZR_MESSAGE(EventAuthEmailSendCode, bool, std::string);
ZR_MESSAGE(EventAuthEmailVerify, bool, std::string);
// (verify, confirm, message)
ZR_MESSAGE(EventAuthEmailChange, bool, bool, std::string);
ZR_MESSAGE(EventRecoveryCode, std::string);
ZR_MESSAGE(EventRecoveryCodeVerified, std::string);
ZR_MESSAGE(EventRecoveryIdentifier, std::string);
ZR_MESSAGE(EventRestorePassword, bool);
ZR_MESSAGE(EventSubmitPasswordResult, std::string);
ZR_MESSAGE(EventUserRegistered, std::string);

} // namespace F2

namespace F2::services {

// The client's gateway to the platform's authorisation server. Every request operation files its request
// and returns at once; the outcome arrives later as bus events. Main thread only.
class IAuthService : public IService {
public:
    virtual void auth(const std::string& identifier, const std::string& password) = 0;
    virtual void authByToken(const std::string& token) = 0;
    virtual void authBySocialToken(const std::string& token) = 0;
    virtual void requestToken() = 0;
    virtual void sendSmsAuthCode(const std::string& code) = 0;
    virtual void resendSmsAuthCode(const std::string& method) = 0;
    virtual void sendRecoveryCode(const std::string& code) = 0;
    virtual void sendSocialAuthCode(const std::string& code) = 0;
    virtual void resendSocialAuthCode(const std::string& token, const std::string& method) = 0;
    virtual void sendPhoneRegisterAuthCode(const std::string& code) = 0;
    virtual void resendPhoneRegisterAuthCode() = 0;
    virtual void requestPhoneVerificationCode() = 0;
    virtual void sendPhoneVerificationCode(const std::string& code) = 0;
    virtual void clearPhoneToken() = 0;
    virtual std::string phoneToken() const = 0;
    virtual std::string emailToken() const = 0;
    virtual void setPassword(const std::string& newPassword, const std::string& confirmation) = 0;
    virtual void restorePassword(const std::string& identifier) = 0;
    virtual void sendCodeEmail() = 0;
    virtual void verifyEmail(const std::string& code) = 0;
    virtual void changeEmail(const std::string& email) = 0;
    virtual void changePhone(const std::string& phone) = 0;
    virtual void userRegistration(const std::string& identifier, const std::string& password,
                                  const std::string& firstName, const std::string& lastName,
                                  std::int32_t countryId) = 0;
    virtual void userSocialRegistration(const std::string& appKey, const std::string& token,
                                        std::int32_t countryId) = 0;
    virtual std::string twoFactorMethod() const = 0;
    // The names of the enabled methods, in the server's order.
    virtual std::vector<std::string> twoFactorMethods() const = 0;
    virtual void logout(bool notifyServer) = 0;
    // The oldest one-time token, removed; a new one is asked for a second later.
    virtual std::string takeToken() = 0;
    virtual std::string ssid() const = 0;
    virtual std::string frontToken() const = 0;
    virtual bool hasToken() const = 0;
    virtual void dropSession() = 0;

    // The names other parts of the program call the same operations by.
    void login(const std::string& identifier, const std::string& password) { auth(identifier, password); }
    std::string sessionId() const { return ssid(); }
    void resetSession() { dropSession(); }
};

// The session id of the registered authentication service; "" (logged) when there is none.
std::string getAuthSsid();

} // namespace F2::services

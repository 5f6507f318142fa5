#include "services/session/AuthService.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/VozClock.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/json/JsonText.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/local/MVNetwork.h"
#include "engine/text/Base64.h"
#include "engine/text/StringUtils.h"
#include "engine/text/Timer.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/model/IFeaturesService.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/model/SessionState.h"
#include "services/wsapi/VozAnalyticEvent.h"

#include <cstdlib>
#include <fmt/format.h>

namespace F2::services {

using core::http::IResponse;
using core::http::Request;
using core::http::Uri;

namespace {

constexpr const char* kLoginVia = "_LOGIN_VIA";
constexpr const char* kThroughPassword = "_LOGIN_THROUGH_LOGIN_PASS";
constexpr const char* kThroughToken = "_LOGIN_THROUGH_TOKEN";
// Longer codes are cut in log lines: a code is the server's word, not a place for data.
constexpr std::size_t kMaxLoggedCode = 64;

// An object, or null for an empty text or one that is not JSON.
json::JsonValue parseAnswer(const std::string& answer) {
    if (answer.empty())
        return {};
    json::JsonValue value = json::parseString(answer);
    return value.isObject() ? value : json::JsonValue();
}

std::string text(const json::JsonValue& answer, const char* name) {
    return answer.isObject() ? answer.get(name).asString() : std::string();
}

// A JSON true, a non-zero number or the text "true".
bool readsTrue(const json::JsonValue& value) {
    if (value.isBool())
        return value.asBool();
    if (value.isNumber())
        return value.asDouble() != 0;
    return value.isString() && value.asString() == "true";
}

// A request body of text members.
json::JsonValue textObject(std::initializer_list<std::pair<const char*, std::string>> members) {
    json::JsonValue body = json::JsonValue::emptyObject();
    for (const auto& [name, value] : members)
        body.set(name, json::JsonValue(value));
    return body;
}

std::string serialize(const json::JsonValue& value) {
    const json::ByteArray bytes = json::serialize(value, false);
    return std::string(bytes.begin(), bytes.end());
}

std::string regulationAddress() {
    return ServerEndpoints::apiBaseUrl() + "/api/regulation";
}

std::string authAddress(const char* path) {
    return ServerEndpoints::authUrl() + path;
}

Request authRequest(const std::string& url) {
    Request request{Uri(url)};
    request.setMaxRedirects(AuthService::kMaxRedirects);
    request.timeoutMs = AuthService::kConnectTimeoutMs;
    return request;
}

core::http::IRequestManager* requestManager() {
    core::http::IRequestManager* manager = AppCoreCommon::requestManager();
    if (!manager)
        getLogger().error("There is no request manager here!");
    return manager;
}

} // namespace

// What the transfers' callbacks share with the service: they run on workers and may outlive it.
struct AuthService::Pending {
    std::mutex mutex;
    std::map<const void*, std::shared_ptr<IResponse>> responses;
};

AuthService::AuthService()
    : m_pending(std::make_shared<Pending>())
    , m_life(std::make_shared<AuthService*>(this)) {}

AuthService::~AuthService() {
    stop();
}

const std::vector<ContractId>& AuthService::contracts() const {
    static const std::vector<ContractId> ids{contractId<IAuthService>()};
    return ids;
}

bool AuthService::start(ServiceRegistry&) {
    m_guardTimer = std::make_unique<Timer>(
        [this] {
            getLogger().error("Token sign-in got no answer in {} ms", kGuardIntervalMs);
            postEvent<EventLogout>(true);
        },
        kGuardIntervalMs, false);
    return true;
}

void AuthService::stop() {
    std::map<const void*, std::shared_ptr<IResponse>> detached;
    {
        std::lock_guard lock(m_pending->mutex);
        detached.swap(m_pending->responses);
    }
    for (const auto& [key, response] : detached)
        response->disconnectAll();
    // Answers already queued for the next frame are dropped with it.
    m_life.reset();
    m_life = std::make_shared<AuthService*>(this);
    if (m_guardTimer)
        m_guardTimer->stop();
}

void* AuthService::query(ContractId contract) {
    return contract == contractId<IAuthService>() ? static_cast<IAuthService*>(this) : nullptr;
}

std::size_t AuthService::pendingCountForTesting() const {
    std::lock_guard lock(m_pending->mutex);
    return m_pending->responses.size();
}

bool AuthService::guardRunningForTesting() const {
    return m_guardTimer && m_guardTimer->isRunning();
}

// Transport.

void AuthService::postJson(const char* requestName, const std::string& url, const json::JsonValue& body,
                           AnswerHandler handler) {
    core::http::IRequestManager* manager = requestManager();
    if (!manager)
        return;
    Request request = authRequest(url);
    request.setHeader("Content-Type", "application/json");
    const json::ByteArray bytes = json::serialize(body, false);
    sendAuthRequest(requestName,
                    manager->post(request, std::vector<std::uint8_t>(bytes.begin(), bytes.end())),
                    std::move(handler));
}

void AuthService::getWithQuery(const char* requestName, const std::string& url, const std::string& query,
                               AnswerHandler handler) {
    core::http::IRequestManager* manager = requestManager();
    if (!manager)
        return;
    Request request = authRequest(url + "?" + query);
    // Every value of these queries is a session secret under a plain name.
    request.setSecretQuery(true);
    sendAuthRequest(requestName, manager->get(request), std::move(handler));
}

void AuthService::postEmpty(const char* requestName, const std::string& url, AnswerHandler handler) {
    core::http::IRequestManager* manager = requestManager();
    if (!manager)
        return;
    sendAuthRequest(requestName, manager->post(authRequest(url), std::vector<std::uint8_t>()),
                    std::move(handler));
}

void AuthService::sendAuthRequest(const char* requestName, const std::shared_ptr<IResponse>& response,
                                  AnswerHandler handler) {
    if (!response)
        return;
    {
        std::lock_guard lock(m_pending->mutex);
        m_pending->responses.emplace(response.get(), response);
    }
    // Not under the lock: a finished response calls back at once, and the callback takes it.
    std::weak_ptr<const void> life = m_life;
    response->onFinished([pending = m_pending, life, name = std::string(requestName),
                          handler = std::move(handler)](IResponse& finished) {
        dispatchAuthAnswer(*pending, life, name, finished, handler);
    });
}

void AuthService::dispatchAuthAnswer(Pending& pending, const std::weak_ptr<const void>& life,
                                     const std::string& requestName, IResponse& response,
                                     const AnswerHandler& handler) {
    std::lock_guard lock(pending.mutex);
    pending.responses.erase(&response);
    const std::vector<std::uint8_t> bytes = response.readAllBytes();
    std::string answer(bytes.begin(), bytes.end());
    if (response.error() != IResponse::NoError)
        getLogger().error("{} [{}] Error String \"{}\" Content :{}", requestName, response.statusCode(),
                          response.errorText(), describeAnswer(answer));
    AppCoreCommon* core = AppCoreCommon::instance();
    if (!core) {
        getLogger().error("{}: no application core to take the answer", requestName);
        return;
    }
    core->nextFrameSignal().connect(life, [handler, answer = std::move(answer)] { handler(answer); });
}

template <typename Event, typename... Args> void AuthService::postEvent(Args&&... fields) {
    auto* service = getService<IMessageQueueService>();
    if (const auto queue = service ? service->queue() : nullptr)
        queue->postLater<Event>(std::forward<Args>(fields)...);
}

AuthService::AnswerHandler AuthService::bind(void (AuthService::*method)(const std::string&)) {
    return [this, method](const std::string& answer) { (this->*method)(answer); };
}

std::string AuthService::describeAnswer(const std::string& answer) {
    if (answer.empty())
        return "no answer";
    json::JsonValue value;
    if (answer.front() == '{') {
        std::string error;
        value = json::parseString(answer, nullptr, &error);
    }
    if (!value.isObject())
        return fmt::format("{} bytes that are no JSON object", answer.size());
    std::string code = text(value, "code");
    if (code.size() > kMaxLoggedCode)
        code = code.substr(0, kMaxLoggedCode) + "...";
    return fmt::format("code \"{}\", {} bytes", code, answer.size());
}

// Sign-in with identifier and password, and the answer of every sign-in step.

void AuthService::auth(const std::string& identifier, const std::string& password) {
    SessionState::setValue(kLoginVia, json::JsonValue(kThroughPassword));
    m_identifier = identifier;
    m_password = password;
    postJson("auth", authAddress("api/v2/login"),
             textObject({{"identifier", identifier}, {"password", password}}),
             [this](const std::string& answer) { onLoginAnswer(answer, LoginKind::Plain); });
}

void AuthService::on2FALogin() {
    SessionState::setValue(kLoginVia, json::JsonValue(kThroughPassword));
    json::JsonValue body =
        textObject({{"identifier", m_identifier}, {"password", m_password}, {"token", m_verificationToken}});
    postJson("on2FALogin", authAddress("api/v2/login"), body,
             [this](const std::string& answer) { onLoginAnswer(answer, LoginKind::Plain); });
}

void AuthService::onLoginAnswer(const std::string& answer, LoginKind kind) {
    const json::JsonValue value = parseAnswer(answer);
    bool success = false;
    if (value.isObject() && value.contains("code")) {
        const std::string code = text(value, "code");
        if (code == "success") {
            if (value.contains("ssid")) {
                m_ssid = text(value, "ssid");
                m_twoFactorMethod.clear();
                m_verificationToken.clear();
                m_resendToken.clear();
                m_password.clear();
                m_identifier.clear();
                success = true;
            } else if (kind != LoginKind::Plain) {
                // A confirmed code: the step it belongs to is repeated with the new token.
                m_verificationToken = text(value, "token");
                if (kind == LoginKind::SmsCode) {
                    on2FALogin();
                } else if (kind == LoginKind::SocialCode) {
                    authBySocialToken(m_verificationToken);
                } else {
                    m_registrationToken = m_verificationToken;
                    userRegistration(m_registrationIdentifier, m_registrationPassword,
                                     m_registrationFirstName, m_registrationLastName,
                                     m_registrationCountryId);
                }
                return;
            }
        } else if (code == "verify") {
            m_twoFactorMethod = text(value, "method");
            m_verificationToken = text(value, "token");
            m_resendToken = m_verificationToken;
            resendSmsAuthCode({});
            return;
        } else if (kind != LoginKind::Plain) {
            postEvent<EventAuthCode>(answer);
            return;
        }
    }

    VozAnalyticEvent event(AnalyticEventKind::CustomEvent, "login_start");
    event.addStringParam("code", "0");
    // A refusal's message may name the account: the analytics, like the log, get its code alone.
    event.addStringParam("message", success ? std::string("ok") : describeAnswer(answer));
    event.addStringParam("endpoint", ServerEndpoints::apiHost());
    postEvent<EventAnalyticsFlush>(event);
    postEvent<EventLogin>(answer);
    if (!success)
        getLogger().error("login_start failed: {}", describeAnswer(answer));
}

// Token sign-ins, one-time tokens and logout.

bool AuthService::startTokenSignIn() {
    SessionState::setValue(kLoginVia, json::JsonValue(kThroughToken));
    // One token sign-in at a time.
    if (m_guardTimer && m_guardTimer->isRunning())
        return false;
    if (m_guardTimer)
        m_guardTimer->start();
    return true;
}

std::string AuthService::tokenQuery(const std::string& token) {
    return "q=" + urlEncode(base64Encode(token + "|" + regulationAddress()));
}

void AuthService::authByToken(const std::string& token) {
    if (!startTokenSignIn())
        return;
    getWithQuery("authByToken", authAddress("api/v2/login/token"), tokenQuery(token),
                 bind(&AuthService::onTokenLoginAnswer));
}

void AuthService::authBySocialToken(const std::string& token) {
    if (!startTokenSignIn())
        return;
    getWithQuery("authBySocialToken", authAddress("api/v3/login/token"),
                 "token=" + token + "&redirect_url=" + regulationAddress(),
                 bind(&AuthService::onTokenLoginAnswer));
}

void AuthService::onTokenLoginAnswer(const std::string& answer) {
    if (m_guardTimer)
        m_guardTimer->stop();
    const json::JsonValue value = parseAnswer(answer);
    if (value.isObject() && !value.contains("code") && readsTrue(value.get("isSuccessful"))) {
        json::JsonValue success = json::JsonValue::emptyObject();
        success.set("code", json::JsonValue("success"));
        success.set("ssid", json::JsonValue(MVNetwork::instance().getCookie("ssid")));
        onLoginAnswer(serialize(success), LoginKind::Plain);
        return;
    }
    onLoginAnswer(answer, LoginKind::Plain);
}

void AuthService::requestToken() {
    const std::string address = authAddress("api/v2/login/token");
    if (trafficRecorderActive()) {
        const std::int64_t now = vizevod::toMilliseconds(vizevod::VozClock::localNow());
        TrafficRecord record;
        record.setRequest(
            std::make_shared<NetworkTrafficEvent>("http", 0, address, "socket-open", now, now, 0, 0));
        record.setSucceeded(true);
        record.finish();
    }
    postEmpty("requestToken", address, bind(&AuthService::onTokenAnswer));
}

void AuthService::onTokenAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    if (text(value, "code") == "success" && value.contains("token"))
        m_oneTimeTokens.push_back(text(value, "token"));
    postEvent<EventAuthTokenReceived>();
}

std::string AuthService::takeToken() {
    std::string token;
    if (!m_oneTimeTokens.empty()) {
        token = std::move(m_oneTimeTokens.front());
        m_oneTimeTokens.pop_front();
    }
    Timer::singleShot(kTokenRefillDelayMs, [life = std::weak_ptr<AuthService*>(m_life)] {
        if (const auto alive = life.lock())
            (*alive)->requestToken();
    });
    return token;
}

std::string AuthService::frontToken() const {
    return m_oneTimeTokens.empty() ? std::string() : m_oneTimeTokens.front();
}

void AuthService::clearLocalSession() {
    m_oneTimeTokens.clear();
    m_ssid.clear();
    ServerEndpoints::setConfigurationApplied(false);
}

void AuthService::logout(bool notifyServer) {
    if (notifyServer) {
        postEmpty("logout", authAddress("api/v1.0/logout"), bind(&AuthService::onLogoutAnswer));
        return;
    }
    clearLocalSession();
    postEvent<EventLogoutFinished>();
    m_phoneToken.clear();
    m_emailToken.clear();
}

void AuthService::onLogoutAnswer(const std::string&) {
    clearLocalSession();
    postEvent<EventLogoutFinished>();
}

void AuthService::dropSession() {
    clearLocalSession();
    if (core::http::IRequestManager* manager = AppCoreCommon::requestManager()) {
        core::http::CookieJar& jar = manager->cookieJar();
        for (const core::http::Cookie& cookie : jar.cookiesFor(Uri(ServerEndpoints::apiBaseUrl() + "/"))) {
            if (cookie.name == "ssid")
                jar.remove(cookie);
        }
    }
    postEvent<EventLogoutFinished>();
}

// Two-factor and sign-in codes.

void AuthService::resendSmsAuthCode(const std::string& method) {
    if (!method.empty())
        m_twoFactorMethod = method;
    postJson("resendSmsAuthCode", authAddress("api/v2/verify/2fa"),
             textObject({{"method", m_twoFactorMethod}, {"token", m_resendToken}}),
             bind(&AuthService::onResendCodeAnswer));
}

void AuthService::resendSocialAuthCode(const std::string& token, const std::string& method) {
    if (!method.empty())
        m_twoFactorMethod = method;
    // The redirect's token starts the social flow as a "verify" answer starts the others, so that the
    // methods are asked for with it rather than with whatever an earlier flow left.
    m_verificationToken = token;
    m_resendToken = token;
    postJson("resendSocialAuthCode", authAddress("api/v2/verify/2fa"),
             textObject({{"method", m_twoFactorMethod}, {"token", token}}),
             bind(&AuthService::onResendCodeAnswer));
}

void AuthService::sendSmsAuthCode(const std::string& code) {
    postJson("sendSmsAuthCode", authAddress("api/v2/verify/2fa"),
             textObject({{"token", m_verificationToken}, {"code", code}}),
             [this](const std::string& answer) { onLoginAnswer(answer, LoginKind::SmsCode); });
}

void AuthService::sendSocialAuthCode(const std::string& code) {
    postJson("sendSocialAuthCode", authAddress("api/v2/verify/2fa"),
             textObject({{"token", m_verificationToken}, {"code", code}}),
             [this](const std::string& answer) { onLoginAnswer(answer, LoginKind::SocialCode); });
}

void AuthService::request2FAMethods(const std::string& previousAnswer, const std::string& token) {
    postJson("request2FAMethods", authAddress("api/v3/get-2fa-methods"), textObject({{"token", token}}),
             [this, previousAnswer](const std::string& answer) { onMethodsAnswer(previousAnswer, answer); });
}

void AuthService::sendPhoneRegisterAuthCode(const std::string& code) {
    postJson("sendPhoneRegisterAuthCode", authAddress("api/v2/verify/phone"),
             textObject({{"token", m_verificationToken}, {"code", code}}),
             [this](const std::string& answer) { onLoginAnswer(answer, LoginKind::PhoneRegisterCode); });
}

void AuthService::resendPhoneRegisterAuthCode() {
    postJson("resendPhoneRegisterAuthCode", authAddress("api/v2/verify/phone"),
             textObject({{"token", m_resendToken}}), bind(&AuthService::onPhoneRegisterResendAnswer));
}

void AuthService::onResendCodeAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    if (text(value, "code") != "success") {
        postEvent<EventAuthCode>(answer);
        return;
    }
    // The methods are asked for with the token the flow had; the next code goes with the new one.
    request2FAMethods(answer, m_verificationToken);
    m_verificationToken = text(value, "token");
}

void AuthService::onMethodsAnswer(const std::string& previousAnswer, const std::string& answer) {
    m_twoFactorMethods.clear();
    const json::JsonValue value = parseAnswer(answer);
    if (value.isObject() && readsTrue(value.get("status")) && value.get("methods").isArray()) {
        for (const json::JsonValue& method : value.get("methods").asArray())
            m_twoFactorMethods.emplace_back(text(method, "name"),
                                            method.isObject() && method.get("enabled").toBool(false));
    }
    postEvent<EventAuthCode>(previousAnswer);
}

void AuthService::onPhoneRegisterResendAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    if (text(value, "code") == "success")
        m_verificationToken = text(value, "token");
    m_twoFactorMethods.clear();
    postEvent<EventAuthCode>(answer);
}

std::vector<std::string> AuthService::twoFactorMethods() const {
    std::vector<std::string> names;
    for (const auto& [name, enabled] : m_twoFactorMethods) {
        if (enabled)
            names.push_back(name);
    }
    return names;
}

// Password recovery, contact verification and account changes.

void AuthService::restorePassword(const std::string& identifier) {
    postJson("restorePassword", authAddress("api/v2/recover/password"),
             textObject({{"identifier", identifier}}), bind(&AuthService::onRestorePasswordAnswer));
}

void AuthService::onRestorePasswordAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    const std::string code = text(value, "code");
    if (code == "verify") {
        m_twoFactorMethod = text(value, "method");
        m_verificationToken = text(value, "token");
        m_resendToken = m_verificationToken;
        resendRecoveryRequest();
    } else if (code != "success") {
        postEvent<EventRecoveryIdentifier>(answer);
    }
}

void AuthService::resendRecoveryRequest() {
    postJson("resendRecoveryRequest", authAddress("api/v2/verify/recover"),
             textObject({{"token", m_resendToken}}), bind(&AuthService::onRecoveryResendAnswer));
}

void AuthService::onRecoveryResendAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    if (m_twoFactorMethod == "sms") {
        m_verificationToken = text(value, "token");
        postEvent<EventRecoveryCode>(answer);
    } else if (m_twoFactorMethod == "email") {
        postEvent<EventRestorePassword>(text(value, "code") == "success");
    }
}

void AuthService::sendRecoveryCode(const std::string& code) {
    postJson("sendRecoveryCode", authAddress("api/v2/verify/recover"),
             textObject({{"token", m_verificationToken}, {"code", code}}),
             bind(&AuthService::onRecoveryCodeAnswer));
}

void AuthService::onRecoveryCodeAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    if (text(value, "code") == "success")
        m_verificationToken = text(value, "token");
    postEvent<EventRecoveryCodeVerified>(answer);
}

void AuthService::setPassword(const std::string& newPassword, const std::string& confirmation) {
    postJson(
        "setPassword", authAddress("api/v2/change/password"),
        textObject(
            {{"token", m_verificationToken}, {"newpassword", newPassword}, {"confirmation", confirmation}}),
        bind(&AuthService::onSetPasswordAnswer));
}

void AuthService::onSetPasswordAnswer(const std::string& answer) {
    postEvent<EventSubmitPasswordResult>(answer);
}

void AuthService::requestPhoneVerificationCode() {
    postJson("requestPhoneVerificationCode", authAddress("api/v2/verify/phone"),
             textObject({{"token", m_phoneToken}}), bind(&AuthService::onPhoneCodeRequestAnswer));
}

void AuthService::onPhoneCodeRequestAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    if (text(value, "code") == "success") {
        m_phoneToken = text(value, "token");
        postEvent<EventPhoneVerificationCodeRequested>();
        return;
    }
    m_phoneToken.clear();
    postEvent<EventPhoneVerificationError>(text(value, "code"), text(value, "message"));
}

void AuthService::sendPhoneVerificationCode(const std::string& code) {
    postJson("sendPhoneVerificationCode", authAddress("api/v2/verify/phone"),
             textObject({{"token", m_phoneToken}, {"code", code}}), bind(&AuthService::onPhoneCodeAnswer));
}

void AuthService::onPhoneCodeAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    if (text(value, "code") == "success") {
        m_phoneToken = text(value, "token");
        postEvent<EventPhoneVerificationCodeSucceed>();
        return;
    }
    postEvent<EventPhoneVerificationError>(text(value, "code"), text(value, "message"));
}

void AuthService::changePhone(const std::string& phone) {
    json::JsonValue body = textObject({{"phone", phone}});
    if (!m_phoneToken.empty())
        body.set("token", json::JsonValue(m_phoneToken));
    postJson("changePhone", authAddress("api/v2/change/phone"), body,
             [this, phone](const std::string& answer) { onChangePhoneAnswer(phone, answer); });
}

void AuthService::onChangePhoneAnswer(const std::string& phone, const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    const std::string code = text(value, "code");
    if (code == "verify" && text(value, "method").empty()) {
        m_phoneToken = text(value, "token");
        requestPhoneVerificationCode();
    } else if (code == "success") {
        postEvent<EventPhoneVerificationCompleted>();
        m_phoneToken.clear();
    } else if (code == "bad_token") {
        m_phoneToken.clear();
        changePhone(phone);
    } else {
        postEvent<EventPhoneVerificationError>(code, text(value, "message"));
    }
}

void AuthService::sendCodeEmail() {
    postJson("sendCodeEmail", authAddress("api/v2/verify/email"), textObject({{"token", m_emailToken}}),
             bind(&AuthService::onSendEmailCodeAnswer));
}

void AuthService::onSendEmailCodeAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    m_emailToken = text(value, "token");
    postEvent<EventAuthEmailSendCode>(text(value, "code") == "success", text(value, "message"));
}

void AuthService::verifyEmail(const std::string& code) {
    postJson("verifyEmail", authAddress("api/v2/verify/email"),
             textObject({{"code", code}, {"token", m_emailToken}}), bind(&AuthService::onVerifyEmailAnswer));
}

void AuthService::onVerifyEmailAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    m_emailToken = text(value, "token");
    postEvent<EventAuthEmailVerify>(text(value, "code") == "success", text(value, "message"));
}

void AuthService::changeEmail(const std::string& email) {
    postJson("changeEmail", authAddress("api/v2/change/email"), textObject({{"email", email}}),
             bind(&AuthService::onChangeEmailAnswer));
}

void AuthService::onChangeEmailAnswer(const std::string& answer) {
    const json::JsonValue value = parseAnswer(answer);
    m_emailToken = text(value, "token");
    postEvent<EventAuthEmailChange>(text(value, "code") == "verify", text(value, "method") == "confirm",
                                    text(value, "message"));
}

// Registration.

void AuthService::addAttributionParams(json::JsonValue& body) const {
    LocalStorage* storage = AppCoreCommon::localStorage();
    const std::string installerData = storage ? storage->getValue("installerData", {}) : std::string();
    if (installerData.empty())
        return;
    for (const std::string& piece : splitString(installerData, "&")) {
        const std::vector<std::string> parts = splitString(piece, "=");
        if (parts.size() != 2)
            continue;
        const std::string& key = parts[0];
        if (key == "platform" || key == "aff" || key == "ref")
            body.set(key,
                     json::JsonValue(static_cast<std::int64_t>(std::strtoll(parts[1].c_str(), nullptr, 10))));
        else
            body.set(key, json::JsonValue(parts[1]));
    }
}

void AuthService::sendRegistration(const char* requestName, const json::JsonValue& body) {
    const std::string url = isFeatureEnabled("new-auth-api")
                                ? ServerEndpoints::apiBaseUrl() + "/v5/users/register"
                                : authAddress("api/v3/register");
    postJson(requestName, url, body, bind(&AuthService::onRegistrationAnswer));
}

namespace {

json::JsonValue registrationBody(std::int32_t countryId) {
    json::JsonValue body = json::JsonValue::emptyObject();
    json::JsonValue accepted = json::JsonValue::emptyArray();
    accepted.append(json::JsonValue("terms"));
    accepted.append(json::JsonValue("privacy policy"));
    body.set("accepted", std::move(accepted));
    body.set("country_id", json::JsonValue(countryId));
    return body;
}

} // namespace

void AuthService::userRegistration(const std::string& identifier, const std::string& password,
                                   const std::string& firstName, const std::string& lastName,
                                   std::int32_t countryId) {
    json::JsonValue body = registrationBody(countryId);
    if (!m_registrationToken.empty()) {
        body.set("token", json::JsonValue(m_registrationToken));
        m_registrationToken.clear();
    }
    const std::pair<const char*, const std::string*> members[] = {{"identifier", &identifier},
                                                                  {"password", &password},
                                                                  {"first_name", &firstName},
                                                                  {"last_name", &lastName}};
    for (const auto& [name, value] : members) {
        if (!value->empty())
            body.set(name, json::JsonValue(*value));
    }
    addAttributionParams(body);
    m_registrationIdentifier = identifier;
    m_registrationPassword = password;
    m_registrationFirstName = firstName;
    m_registrationLastName = lastName;
    m_registrationCountryId = countryId;
    sendRegistration("userRegistration", body);
}

void AuthService::userSocialRegistration(const std::string& appKey, const std::string& token,
                                         std::int32_t countryId) {
    json::JsonValue body = registrationBody(countryId);
    body.set("app_key", json::JsonValue(appKey));
    body.set(isFeatureEnabled("new-auth-api") ? "access_token" : "token", json::JsonValue(token));
    addAttributionParams(body);
    sendRegistration("userSocialRegistration", body);
}

void AuthService::onRegistrationAnswer(const std::string& answer) {
    if (answer.empty()) {
        postEvent<EventUserRegistered>(std::string());
        return;
    }
    const json::JsonValue value = parseAnswer(answer);
    const std::string code = text(value, "code");
    if (code == "success") {
        m_ssid = text(value, "ssid");
        m_twoFactorMethod.clear();
        m_verificationToken.clear();
        m_resendToken.clear();
        m_password.clear();
        m_identifier.clear();
    } else if (code == "verify") {
        m_twoFactorMethod.clear();
        m_verificationToken = text(value, "token");
        m_resendToken = m_verificationToken;
    }
    postEvent<EventUserRegistered>(answer);
}

std::string getAuthSsid() {
    auto* service = getService<IAuthService>();
    if (!service) {
        getLogger().error("There is no auth service here!");
        return {};
    }
    return service->ssid();
}

} // namespace F2::services

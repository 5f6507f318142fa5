#include "services/session/SocialLoginService.h"

#include "engine/base/Logger.h"
#include "engine/core/AppCore.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/net/local/HttpListener.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/SystemInfo.h"
#include "engine/text/StringUtils.h"
#include "services/bootstrap/ServerEndpoints.h"

#include <array>
#include <atomic>
#include <fmt/format.h>
#include <memory>
#include <mutex>
#include <thread>

namespace F2 {

struct SocialLoginService::Attempt {
    std::int32_t provider = 0;
    Callback callback;
    std::string path;
    std::atomic<bool> stop{false};
    std::thread thread;
};

namespace {

constexpr const char* kClosingPage =
    "<html><head></head><body><script>window.open('', '_self').close()</script></body></html>";
constexpr const char* kProviderNames[] = {"facebook", "google", "line"};

struct Shared {
    std::mutex mutex;
    std::array<std::string, 3> applicationIds;
    std::string receivedToken;
    std::string redirectAddress;
    SocialLoginService::Browser browser;
};

Shared& shared() {
    static Shared state;
    return state;
}

// Joins the attempt under way at process exit.
struct Holder {
    std::unique_ptr<SocialLoginService::Attempt> attempt;
    ~Holder() {
        if (attempt && attempt->thread.joinable()) {
            attempt->stop = true;
            attempt->thread.join();
        }
    }
};

Holder& holder() {
    // The shared state is made first, so that it outlives the holder's join at exit.
    shared();
    static Holder instance;
    return instance;
}

bool knownProvider(std::int32_t provider) {
    return provider >= 0 && provider < static_cast<std::int32_t>(std::size(kProviderNames));
}

std::string randomPath() {
    std::string path = "/";
    for (const std::uint8_t byte : platform::SystemInfo::randomBytes(SocialLoginService::kPathBytes))
        path += fmt::format("{:02x}", byte);
    return path;
}

void openSignInPage(const std::string& address) {
    SocialLoginService::Browser browser;
    {
        std::lock_guard lock(shared().mutex);
        browser = shared().browser;
    }
    if (browser) {
        browser(address);
        return;
    }
    AppCoreCommon* core = AppCoreCommon::instance();
    if (AppCore* platform = core ? core->platform() : nullptr)
        platform->openUrl(address);
    else if (!platform::ChildProcess::openUrl(address))
        getLogger().error("Cannot open url: {}", address);
}

} // namespace

void SocialLoginService::start(std::int32_t provider, Callback callback) {
    stop();
    auto attempt = std::make_unique<Attempt>();
    attempt->provider = provider;
    attempt->callback = std::move(callback);
    attempt->path = randomPath();
    Attempt* running = attempt.get();
    holder().attempt = std::move(attempt);
    running->thread = std::thread([running] { run(*running); });
}

void SocialLoginService::stop() {
    std::unique_ptr<Attempt>& attempt = holder().attempt;
    if (!attempt)
        return;
    attempt->stop = true;
    if (attempt->thread.joinable())
        attempt->thread.join();
    attempt.reset();
}

void SocialLoginService::run(Attempt& attempt) {
    io::HttpListener listener;
    // Only this attempt's own path is served: any other request, "/" included, gets the listener's 404
    // and the wait goes on.
    listener.addGetHandler(attempt.path, [&attempt](io::HttpListener::Context& context) {
        const std::string code = context.queryParam("code");
        const std::string method = context.queryParam("method");
        {
            std::lock_guard lock(shared().mutex);
            shared().receivedToken = context.queryParam("token");
        }
        if (code == "not_authorized")
            attempt.callback(State::TokenReady, {});
        else if (code == "verify")
            attempt.callback(State::VerificationRequired, method);
        else
            attempt.callback(State::Failed, errorKey(code));
        const std::string page = kClosingPage;
        context.responseBody.assign(page.begin(), page.end());
        attempt.stop = true;
    });
    if (!listener.listen("127.0.0.1", 0, 5)) {
        getLogger().error("Social sign-in: the loopback listener could not be opened");
        attempt.callback(State::ListenerFailed, errorKey({}));
        return;
    }
    const std::string redirect = fmt::format("http://{}:{}{}", "127.0.0.1", listener.port(), attempt.path);
    {
        std::lock_guard lock(shared().mutex);
        shared().redirectAddress = redirect;
    }
    openSignInPage(fmt::format("{}api/v3/oauth/login?app_key={}&redirect_url={}", ServerEndpoints::authUrl(),
                               urlEncode(applicationId(attempt.provider)), urlEncode(redirect)));
    while (!attempt.stop)
        listener.processRequest(kPollMs);
    std::lock_guard lock(shared().mutex);
    shared().redirectAddress.clear();
}

std::string SocialLoginService::takeToken() {
    std::lock_guard lock(shared().mutex);
    return std::exchange(shared().receivedToken, std::string());
}

bool SocialLoginService::isAvailable(std::int32_t provider) {
    return !applicationId(provider).empty();
}

std::string SocialLoginService::applicationId(std::int32_t provider) {
    if (!knownProvider(provider))
        return {};
    std::lock_guard lock(shared().mutex);
    return shared().applicationIds[static_cast<std::size_t>(provider)];
}

std::string SocialLoginService::errorKey(const std::string& code) {
    if (code == "not_registered" || code == "blocked")
        return "desktop.social.login." + code;
    return "desktop.social.login.internal_error";
}

void SocialLoginService::setApplicationId(std::int32_t provider, std::string id) {
    if (!knownProvider(provider))
        return;
    std::lock_guard lock(shared().mutex);
    shared().applicationIds[static_cast<std::size_t>(provider)] = std::move(id);
}

void SocialLoginService::setBrowser(Browser browser) {
    std::lock_guard lock(shared().mutex);
    shared().browser = std::move(browser);
}

std::string SocialLoginService::redirectAddressForTesting() {
    std::lock_guard lock(shared().mutex);
    return shared().redirectAddress;
}

} // namespace F2

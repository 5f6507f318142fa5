#include "services/features/FeaturesRequest.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/LocalStorage.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/http/IResponse.h"
#include "engine/net/http/Request.h"
#include "engine/text/Timer.h"
#include "services/features/FeatureReader.h"
#include "services/features/FeaturesService.h"
#include "services/model/FeatureEvents.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace F2 {

namespace {

using core::http::IResponse;

// Refusals of a sent identity in a row; each retry goes without an identity, after a doubling delay.
constexpr int kIdentityRetries = 3;
std::atomic<int> identityRefusals{0};

std::mutex cacheMutex;
std::string cachedFeaturesText;

void sendFeaturesRequest(bool withIdentity);

void postList(const std::string& body) {
    if (auto* messages = services::getService<services::IMessageQueueService>()) {
        if (const auto bus = messages->queue())
            bus->postLater<EventHTTPFeaturesReceived>(body);
    }
}

std::string listAddress() {
    return apiScheme() + "//" + apiHost() + "/api/v2/features?category=" + kFeatureCategory;
}

void onFeaturesResponse(IResponse& response, const std::string& identitySent) {
    const std::vector<std::uint8_t> bytes = response.readAllBytes();
    const std::string body(bytes.begin(), bytes.end());
    if (response.error() != IResponse::NoError) {
        getLogger().error("/api/v2/features failed: {} {}", response.statusCode(), body);
        if (!identitySent.empty() && response.error() == IResponse::HTTPError) {
            getLogger().error("Reset features identity!");
            if (LocalStorage* storage = AppCoreCommon::localStorage())
                storage->setValue(services::FeaturesService::kIdentityKey, std::string());
            const int refusals = ++identityRefusals;
            if (refusals > kIdentityRetries) {
                getLogger().error("/api/v2/features: identity refused {} times, not asking again", refusals);
                return;
            }
            Timer::singleShot(std::int64_t{1000} << (refusals - 1), [] { sendFeaturesRequest(false); });
        }
        return;
    }
    identityRefusals = 0;
    {
        std::lock_guard lock(cacheMutex);
        cachedFeaturesText = body;
    }
    postList(body);
}

void sendFeaturesRequest(bool withIdentity) {
    core::http::IRequestManager* http = AppContext::requestManager();
    if (!http) {
        getLogger().error("There is no request manager here!");
        return;
    }
    std::string identity;
    LocalStorage* storage = withIdentity ? AppCoreCommon::localStorage() : nullptr;
    if (storage) {
        for (const auto& cookie : http->cookieJar().cookiesFor(core::http::Uri(listAddress()))) {
            if (cookie.name == "identity")
                identity = cookie.value;
        }
        if (identity.empty())
            identity = storage->getValue(services::FeaturesService::kIdentityKey);
    }
    std::string address = listAddress();
    if (!identity.empty())
        address += "&identity=" + identity;
    core::http::Request request{core::http::Uri(address)};
    request.setMaxRedirects(0);
    const std::shared_ptr<IResponse> response = http->get(request);
    if (!response)
        return;
    response->onFinished(
        [keep = response, identity](IResponse& finished) { onFeaturesResponse(finished, identity); });
}

} // namespace

void requestFeatures() {
    sendFeaturesRequest(true);
}

void repostCachedFeatures() {
    std::string text;
    {
        std::lock_guard lock(cacheMutex);
        text = cachedFeaturesText;
    }
    if (!text.empty())
        postList(text);
}

} // namespace F2

#include "services/commands/VozCommandUser.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/AppInfo.h"
#include "engine/json/JsonText.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/text/StringUtils.h"
#include "services/commands/BusCommandTexts.h"
#include "services/commands/CommandEndpoints.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/PerformanceStatistics.h"
#include "services/model/IFeaturesService.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/RequestSpec.h"
#include "services/wsapi/WebsocketSession.h"
#include "services/wsapi/WireClock.h"

#include <algorithm>

namespace F2 {

using json::JsonValue;
using services::IWSAPIService;
using services::wsapi::IWSAPIResponse;
using services::wsapi::Message;
using services::wsapi::RequestSpec;

namespace {

constexpr const char* kTransport = "desktop";
constexpr const char* kFeaturesCategory = "platform-4";

void logFailure(const Message& answer) {
    getLogger().error("{}", logExcerpt(answer.toLogString()));
}

} // namespace

void VozCommandUser::apiRequest(const std::string& path, const std::string& body, const std::string& method) {
    std::shared_ptr<const MVMessageData> record = makeHttpPostRecord(path, body, apiBaseUrl(), {});
    if (method != record->format)
        record = record->withFormat(method);
    deliver(apiSink, record);
}

void VozCommandUser::setChatPrivacy(bool isPublic, const std::string& nickname) {
    std::string body = std::string("is_public=") + (isPublic ? "1" : "0");
    if (!isPublic)
        body += "&nickname=" + nickname;
    apiRequest("api/profile/privacy/v2", body, "POST");
}

void VozCommandUser::rateManager(const std::string& reviewText, std::int32_t score) {
    const std::string body = "reviewText=" + urlEncode(reviewText) + "&score=" + std::to_string(score);
    deliver(apiSink, makeHttpPostRecord("api/manager/rate", body, apiBaseUrl(), {})->withFormat("POST"));
}

void VozCommandUser::generateNicknames() {
    apiRequest("api/profile/generate-nicknames", "", "GET");
}

void VozCommandUser::requestManager() {
    apiRequest("api/manager/get", "", "GET");
}

void VozCommandUser::requestSupportPhones(std::int32_t countryId, std::int32_t localeId) {
    std::string query = "country_id=" + std::to_string(countryId);
    if (localeId != 0)
        query += "&locale_id=" + std::to_string(localeId);
    apiRequest("api/support/phones", query, "GET");
}

void VozCommandUser::requestTicketList() {
    apiRequest("api/ticket/list", "", "POST");
}

void VozCommandUser::requestTimezones() {
    apiRequest("api/timezones2", "", "GET");
}

void VozCommandUser::saveProfileSettings(const ProfileSettings& settings) {
    apiRequest("api/profile/settings", "tz=" + settings.tz + "&lang=" + settings.lang, "POST");
}

void VozCommandUser::requestProfile() {
    sendFieldsRequest("get-profile", {}, "1.0", "profile", 0, "core", true);
    subscribeEvent("profile-changed", "", "1.0", "core");
    if (AppCoreCommon::platformKind() != 9) {
        sendFieldsRequest("get-forget-user-status", {}, "1.0", "forget-user-status", 2, "core", true);
        subscribeEventFiltered("forget-user-status-changed", {}, "1.0", "core");
    }
}

void VozCommandUser::getFeatures(std::int32_t withWelcomeTag) {
    if (auto* client = services::getService<IWSAPIService>()) {
        const auto pending = client->pendingRequests(defaultChannelName());
        if (std::any_of(pending.begin(), pending.end(), [](const auto& request) {
                return request && request->spec().name == "get-features";
            }))
            return;
    }
    JsonValue body{{"category", kFeaturesCategory}};
    const auto* features = services::getService<services::IFeaturesService>();
    if (const std::string identity = features ? features->identity() : std::string(); !identity.empty())
        body.set("identity", JsonValue(identity));
    if (withWelcomeTag == 1)
        body.set("tags", JsonValue::makeArray({"welcome screen"}));
    const json::ByteArray text = json::serialize(body, false);
    sendRequest("get-features", std::string(text.begin(), text.end()), "2.0", "features", 2, "", false);
    subscribeEventFiltered("feature-updated", {{"category", kFeaturesCategory}}, "1.0", "");
}

void VozCommandUser::requestSubscriptions(const std::string& locale) {
    sendFieldsRequest("get-subscriptions",
                      {{"platform", platformId}, {"locale", locale}, {"transport", kTransport}}, "1.0",
                      "subscriptions", 0, "", true);
}

void VozCommandUser::setGroupState(std::int32_t group, bool enabled) {
    sendFieldsRequest("set-group-state", {{"transport", kTransport}, {"group", group}, {"enabled", enabled}},
                      "1.0", "group-state", 0, "", true);
}

void VozCommandUser::setTransportState(bool enabled) {
    sendFieldsRequest("set-transport-state", {{"transport", kTransport}, {"enabled", enabled}}, "1.0",
                      "transport-state", 0, "", true);
}

void VozCommandUser::changeLanguage(const std::string& lang) {
    auto* client = services::getService<IWSAPIService>();
    if (!client)
        return;
    if (auto request = sendSpec(
            RequestSpec("change-lang", "lang-changed", "core", "1.0").withParams(JsonValue{{"lang", lang}}),
            true))
        request->onError(logFailure);
    const json::ByteArray frame = json::serialize(JsonValue{{"name", "setLang"},
                                                            {"request_id", services::wsapi::nextRequestId()},
                                                            {"msg", {{"lang", lang}}}},
                                                  false);
    client->sendText(reinterpret_cast<const char*>(frame.data()), frame.size(), defaultChannelName());
}

void VozCommandUser::requestManagerContactInfo() {
    auto* client = services::getService<IWSAPIService>();
    if (!client || !client->isConnected(defaultChannelName()))
        return;
    if (auto request =
            sendSpec(RequestSpec("chat.get-client-manager-contact-info", "client-manager-contact-info", "1.0")
                         .withRetries(10),
                     true))
        request->onError(logFailure);
}

void VozCommandUser::requestManagerCallback(const std::optional<std::string>& time,
                                            const std::optional<std::int32_t>& trainingSessionId) {
    JsonValue body = JsonValue::emptyObject();
    if (time)
        body.set("time", JsonValue(*time));
    if (trainingSessionId)
        body.set("trainingSessionId", JsonValue(*trainingSessionId));
    auto request =
        sendSpec(RequestSpec("chat.request-client-manager-callback", "client-manager-callback", "1.0")
                     .withParams(std::move(body)),
                 true);
    if (!request)
        return;
    request->onSuccess([time, trainingSessionId](const Message&) {
        auto* messages = services::getService<services::IMessageQueueService>();
        if (const auto queue = messages ? messages->queue() : nullptr)
            queue->postLater<EventManagerCallbackOrdered>(time, trainingSessionId);
    });
    request->onError(logFailure);
}

void VozCommandUser::reportPerformance(std::int64_t userId) {
    getLogger().trace("apiPerformance {}", performanceStatisticsText(userId, takePerformanceFigures()));
}

void VozCommandUser::logCustomEvent(const std::string& title, std::int64_t userId, const std::string& message,
                                    std::int32_t code) {
    if (title.empty())
        return;
    std::string body = "type=event&title=" + title + "&platform_id=" + std::to_string(platformId) +
                       "&platform=" + std::string(applicationId) +
                       "&app_version=" + applicationVersionText() + "&front=" + websocketFront();
    if (userId != 0)
        body += "&user_id=" + std::to_string(userId);
    if (!message.empty())
        body += "&message=" + message;
    if (code != 0)
        body += "&code=" + std::to_string(code);
    core::http::IRequestManager* http = AppContext::requestManager();
    if (!http) {
        getLogger().error("There is no request manager here!");
        return;
    }
    // Sent and forgotten: the outcome is not looked at.
    http->post(core::http::Request{core::http::Uri(statisticsBaseUrl() + "log/custom-event")},
               std::vector<std::uint8_t>(body.begin(), body.end()));
}

} // namespace F2

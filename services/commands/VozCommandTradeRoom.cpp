#include "services/commands/VozCommandTradeRoom.h"

#include "engine/core/AppInfo.h"
#include "engine/json/JsonStringBuilder.h"
#include "services/commands/BusCommandTexts.h"
#include "services/commands/CommandEndpoints.h"
#include "services/commands/MVMessageData.h"
#include "services/model/IFeaturesService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIService.h"

namespace F2 {

void VozCommandTradeRoom::requestInitializationData() {
    const bool cluster = isFeatureEnabled("trading-settings-cluster-bo");
    const bool clusterV2 = isFeatureEnabled("trading-settings-cluster-bo-v2");
    sendFieldsRequest("get-initialization-data", {}, cluster || clusterV2 ? "4.0" : "3.0",
                      "initialization-data", 0, "", true);
}

void VozCommandTradeRoom::requestCurrency(const std::string& currencyName) {
    sendFieldsRequest("get-currency", {{"name", currencyName}}, "5.0", "currency", 2, "", true);
    subscribeEventFiltered("currency-updated", {{"name", currencyName}}, "5.0", "");
}

void VozCommandTradeRoom::requestCurrenciesList() {
    sendRequest("get-currencies-list", "{}", "5.0", "currencies-list", 2, "", false);
}

void VozCommandTradeRoom::requestFaq() {
    auto* client = services::getService<services::IWSAPIService>();
    if (client && client->isConnected(defaultChannelName()))
        sendFieldsRequest("get-faq", {}, "1.0", "faq", 0, "", true);
}

void VozCommandTradeRoom::requestUserProfileClient(std::int64_t userId) {
    if (userId > 0)
        sendFieldsRequest("get-user-profile-client", {{"user_id", userId}}, "1.0", "user-profile-client", 0,
                          "", false);
}

void VozCommandTradeRoom::requestUsersAvailability(const std::vector<std::int64_t>& userIds) {
    json::JsonStringBuilder body;
    body.beginObject().beginArray("user_ids");
    for (const std::int64_t id : userIds)
        body.addRawValue(std::to_string(id));
    body.endArray().endObject();
    sendRequest("get-users-availability", body.text(), "1.0", "users-availability", 0, "", true);
}

void VozCommandTradeRoom::requestActiveExposure(VozOptionType type, std::int32_t activeId,
                                                std::int64_t timeNs, const std::string& currency) {
    switch (type) {
    case VozOptionType::Binary:
    case VozOptionType::Turbo:
    case VozOptionType::Digital:
    case VozOptionType::Crypto:
    case VozOptionType::FxOption:
    case VozOptionType::ExchangeOption:
    case VozOptionType::Blitz:
        break;
    default:
        return;
    }
    json::JsonStringBuilder body;
    body.beginObject()
        .addString("instrument_type", optionTypeToWireName(type))
        .addInt("active_id", activeId)
        .addInt64("time", timeNs / 1000000000)
        .addString("currency", currency)
        .endObject();
    sendRequest("get-active-exposure", body.text(), "1.0", "active-exposure", 0, "", true);
}

void VozCommandTradeRoom::updateUserAvailability(std::int64_t idleDuration, std::int32_t selectedAssetId,
                                                 std::int32_t selectedAssetType) {
    if (!areFeaturesReady() || !isFeatureEnabled("user-availability"))
        return;
    sendFieldsRequest("update-user-availability",
                      {{"platform_id", std::to_string(platformId)},
                       {"idle_duration", idleDuration},
                       {"selected_asset_id", selectedAssetId},
                       {"selected_asset_type", selectedAssetType}},
                      "1.1", "user-availability", 0, "", true);
}

void VozCommandTradeRoom::requestArticleList(const std::string& alias) {
    deliver(apiSink, makeHttpPostRecord("api/article/list", alias.empty() ? std::string() : "alias=" + alias,
                                        apiBaseUrl(), {}));
}

void VozCommandTradeRoom::resubscribeAll() {
    for (const LegacySubscription& legacy : legacySubscriptions) {
        if (!legacy.active)
            continue;
        deliver(socketDirectSink,
                makeSocketRecord(legacy.messageName,
                                 eventSubscriptionText(legacy.eventName, legacy.paramsText, legacy.nameForm),
                                 "", 0));
    }
    resubscribeDesired();
}

} // namespace F2

#include "services/commands/VozCommandTrading.h"

#include "engine/base/VozClock.h"
#include "engine/json/JsonStringBuilder.h"
#include "services/commands/DealBase.h"
#include "services/commands/DealsCommands.h"
#include "services/commands/TradingServices.h"
#include "services/registry/ServiceRegistry.h"

#include <cmath>
#include <map>

namespace F2 {

namespace {

std::vector<RoutingFilter> ordersFilters(const PortfolioScope& scope) {
    return {{"user_id", scope.userId}, {"instrument_type", optionTypeToString(scope.instrumentType)}};
}

std::vector<RoutingFilter> positionsFilters(const PortfolioScope& scope) {
    return {{"user_id", scope.userId},
            {"user_balance_id", scope.userBalanceId},
            {"instrument_type", optionTypeToWireName(scope.instrumentType)}};
}

std::int64_t clockNow() {
    return vizevod::VozClock::now().time_since_epoch().count();
}

} // namespace

std::string VozCommandTrading::changeAutoMarginCallOfPosition(std::int64_t positionId, bool enabled) {
    return sendFieldsRequest("change-auto-margin-call",
                             {{"position_id", positionId}, {"auto_margin_call", enabled}}, "2.0",
                             "auto-margin-call-changed", 0, "", true);
}

std::string VozCommandTrading::changeAutoMarginCallOfOrder(std::int64_t orderId, bool enabled) {
    return sendFieldsRequest("change-auto-margin-call",
                             {{"order_id", orderId}, {"auto_margin_call", enabled}}, "2.0",
                             "auto-margin-call-changed", 0, "", true);
}

std::string VozCommandTrading::changeTpslOfOrder(const TpslChange& change) {
    return changeTpsl("order_id", change);
}

std::string VozCommandTrading::changeTpslOfPosition(const TpslChange& change) {
    return changeTpsl("position_id", change);
}

std::string VozCommandTrading::changeTpsl(const char* idField, const TpslChange& change) {
    double stopLose = change.stopLoseValue;
    if ((change.stopLoseKind == VozStopLossType::Percent || change.stopLoseKind == VozStopLossType::Diff) &&
        !std::isnan(stopLose))
        stopLose = -stopLose;
    const std::string takeProfitKind = toWireName(change.takeProfitKind);
    const std::string stopLoseKind = toWireName(change.stopLoseKind);
    // Written from an ordered map: "stop_lose_kind" always comes first.
    const std::map<std::string, std::string> extra{{"take_profit_kind", takeProfitKind},
                                                   {"stop_lose_kind", stopLoseKind}};
    json::JsonStringBuilder extraText;
    extraText.beginObject();
    for (const auto& [key, value] : extra)
        extraText.addRaw(key, json::quoteJsonString(value));
    extraText.endObject();
    return sendFieldsRequest("change-tpsl",
                             {{idField, change.id},
                              {"take_profit_value", change.takeProfitValue},
                              {"take_profit_kind", takeProfitKind},
                              {"stop_lose_value", stopLose},
                              {"stop_lose_kind", stopLoseKind},
                              {"use_trail_stop", change.useTrailStop},
                              RoutingFilter::raw("extra", extraText.takeText())},
                             "2.0", "tpsl-changed", 0, "", true);
}

std::string VozCommandTrading::requestActiveExpirations(VozOptionType type, std::int32_t activeId) {
    return sendFieldsRequest("get-active-expirations",
                             {{"instrument_type", optionTypeToWireName(type)}, {"active_id", activeId}},
                             "1.0", "active-expirations", 0, "", true);
}

std::string VozCommandTrading::requestInstruments(std::int32_t userGroupId, VozOptionType type,
                                                  bool regulated) {
    const std::string typeName = optionTypeToString(type);
    const std::string requestId =
        sendFieldsRequest("get-instruments", {{"type", typeName}}, "4.0", "instruments", 2, "", false);
    if (auto* requests = services::getService<services::IRequestsInfo>(); requests && !requestId.empty()) {
        requests->setSendTime(requestId, clockNow());
        requests->setInstrumentType(requestId, type);
    }
    subscribeEventFiltered("instruments-changed",
                           {{"user_group_id", userGroupId}, {"type", typeName}, {"is_regulated", regulated}},
                           "5.0", "");
    return requestId;
}

std::string VozCommandTrading::requestAvailableLeverages(VozOptionType type, std::int32_t userGroupId) {
    const std::string requestId =
        sendFieldsRequest("get-available-leverages", {{"instrument_type", optionTypeToString(type)}}, "2.0",
                          "available-leverages", 0, "", true);
    subscribeEventFiltered("available-leverages-changed",
                           {{"instrument_type", optionTypeToWireName(type)}, {"user_group_id", userGroupId}},
                           "2.0", "");
    return requestId;
}

std::string VozCommandTrading::requestSpreadMarkups(VozOptionType type, std::int32_t userGroupId) {
    const std::string requestId = sendFieldsRequest(
        "get-spread-markups", {{"instrument_type", optionTypeToString(type)}, {"user_group_id", userGroupId}},
        "1.0", "spread-markups", 0, "", true);
    subscribeEventFiltered("spread-markup-changed",
                           {{"instrument_type", optionTypeToWireName(type)}, {"user_group_id", userGroupId}},
                           "1.0", "");
    return requestId;
}

std::int32_t VozCommandTrading::requestUnderlyingList(VozOptionType type) {
    auto* margin = services::getService<services::IMarginInstrumentService>();
    return margin ? margin->requestUnderlyingList(type) : 0;
}

void VozCommandTrading::subscribeOrders(const PortfolioScope& scope) {
    subscribeEventFiltered("order-changed", ordersFilters(scope), "2.0", "portfolio");
    if (isMarginalOptionType(scope.instrumentType))
        subscribeEventFiltered("order-modified", ordersFilters(scope), "1.0",
                               marginalTypeName(scope.instrumentType));
}

void VozCommandTrading::unsubscribeOrders(const PortfolioScope& scope) {
    unsubscribeEventFiltered("order-changed", ordersFilters(scope), "2.0", "portfolio");
    if (isMarginalOptionType(scope.instrumentType))
        unsubscribeEventFiltered("order-modified", ordersFilters(scope), "1.0",
                                 marginalTypeName(scope.instrumentType));
}

void VozCommandTrading::subscribePositions(const PortfolioScope& scope) {
    subscribeEventFiltered("position-changed", positionsFilters(scope), "3.0", "portfolio");
}

void VozCommandTrading::unsubscribePositions(const PortfolioScope& scope) {
    unsubscribeEventFiltered("position-changed", positionsFilters(scope), "3.0", "portfolio");
}

void sellOptions(const std::unordered_set<std::int64_t>& optionIds, std::int32_t keyPart) {
    auto* deals = services::getService<services::IDealsService>();
    auto* values = services::getService<services::IActiveValueService>();
    if (optionIds.empty() || !deals || !values || !deals->commands())
        return;
    const std::shared_ptr<DealBase> deal = deals->findDeal(*optionIds.begin(), keyPart);
    if (!deal)
        return;
    std::string requestId;
    deals->commands()->sellOptions(requestId, optionIds, values->snapshotForDeal(deal->activeValueKey()));
}

void rollOverOptions(const std::unordered_map<std::int32_t, std::int32_t>& options) {
    auto* deals = services::getService<services::IDealsService>();
    if (!deals || !deals->commands())
        return;
    for (const auto& [key, value] : options) {
        std::string requestId;
        deals->commands()->rolloverOption(requestId, key, value);
    }
}

void closeDeal(CloseRequest& request) {
    auto* deals = services::getService<services::IDealsService>();
    auto* requests = services::getService<services::IRequestsInfo>();
    if (!deals || !deals->commands() || !requests)
        return;
    deals->commands()->closeDeals(request.result, {request.dealId}, request.deal, request.instrumentType);
    if (request.result.empty())
        return;
    requests->setSendTime(request.result, clockNow());
    requests->addDealId(request.result, request.dealId);
}

void closeDeals(CloseDealsRequest& request) {
    auto* deals = services::getService<services::IDealsService>();
    auto* requests = services::getService<services::IRequestsInfo>();
    if (!deals || !deals->commands() || !requests)
        return;
    const std::unordered_set<std::int64_t> ids(request.dealIds.begin(), request.dealIds.end());
    deals->commands()->closeDeals(request.result, ids, request.deal, request.instrumentType);
    if (request.result.empty())
        return;
    requests->setSendTime(request.result, clockNow());
    requests->setDealIds(request.result, request.dealIds);
}

void requestTopAssetsIfMissing(VozOptionType type) {
    auto* topAssets = services::getService<services::ITopAssetsService>();
    if (topAssets && !topAssets->hasData(type, -1, -1))
        topAssets->requestData(type, -1, -1);
}

} // namespace F2

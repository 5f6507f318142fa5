#include "services/query/OpenDealsCheck.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/json/JsonText.h"
#include "services/cache/VozUserData.h"
#include "services/model/IBalancesService.h"
#include "services/model/IDealsService.h"
#include "services/model/VozOptionType.h"
#include "services/query/VozModelQueryX.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/RequestSpec.h"

#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace F2 {

namespace {

std::atomic<bool> g_checkPending{false};
std::atomic<std::int64_t> g_openDealsBalanceId{-1};
std::atomic<std::int32_t> g_expectedAnswers{0};
std::atomic<std::int32_t> g_receivedAnswers{0};
std::atomic<std::int64_t> g_lastCheckedUserId{0};
std::atomic<bool> g_marginalModeAutoSwitched{false};

const std::vector<VozOptionType>& family(const BalanceRecord& balance) {
    static const std::vector<VozOptionType> marginal{VozOptionType::MarginalForex, VozOptionType::MarginalCfd,
                                                     VozOptionType::MarginalCrypto};
    static const std::vector<VozOptionType> ordinary{VozOptionType::Cfd, VozOptionType::Forex,
                                                     VozOptionType::Crypto};
    return balance.isMarginal ? marginal : ordinary;
}

std::int64_t currentUserId() {
    const auto query = modelQuery();
    const auto user = query ? query->configurationUnchecked() : nullptr;
    return user ? user->id : 0;
}

void postCanBeSwitched() {
    const auto* bus = services::getService<services::IMessageQueueService>();
    if (!bus)
        return;
    bus->queue()->pushTask([queue = bus->queue()] { queue->post<EventMarginalCanBeSwitched>(); });
}

void onAnswer(const services::wsapi::Message& message, bool positions, std::int64_t balanceId) {
    const std::int32_t received = g_receivedAnswers.fetch_add(1) + 1;
    if (!message.isSuccess())
        return;
    const json::JsonValue body = json::parseString(message.text());
    bool hasDeals = false;
    if (positions) {
        const json::JsonValue& total = body.get("total");
        hasDeals = total.isNumber() && total.asInt64() > 0;
    } else {
        const json::JsonValue& items = body.get("items");
        hasDeals = items.isArray() && items.size() > 0;
    }
    if (!hasDeals) {
        // Once a balance with deals was announced, completing the set announces nothing new.
        if (g_expectedAnswers.load() == received && g_checkPending.load())
            postCanBeSwitched();
        return;
    }
    bool pending = true;
    if (g_checkPending.compare_exchange_strong(pending, false)) {
        g_openDealsBalanceId = balanceId;
        postCanBeSwitched();
    }
}

json::JsonValue namesArray(const std::set<std::string>& names) {
    json::JsonValue array;
    for (const std::string& name : names)
        array.append(json::JsonValue(name));
    return array;
}

} // namespace

void requestOpenDealsOnOtherBalances(bool skipSameUser) {
    const std::int64_t userId = currentUserId();
    if (skipSameUser && userId == g_lastCheckedUserId.load())
        return;
    g_openDealsBalanceId = -1;
    g_checkPending = true;
    const auto* deals = services::getService<services::IDealsService>();
    const auto* balances = services::getService<services::IBalancesService>();
    if (!deals || !balances)
        return;
    const auto current = balances->currentBalance();
    for (const auto& balance : balances->balances()) {
        if (!balance || (balance->type != 1 && balance->type != 4) || (current && balance->id == current->id))
            continue;
        g_lastCheckedUserId = userId;
        std::set<std::string> names;
        for (const VozOptionType type : family(*balance))
            names.insert(optionTypeToString(type));
        auto* client = services::getService<services::IWSAPIService>();
        if (!client)
            continue;
        g_expectedAnswers += static_cast<std::int32_t>(1 + names.size());
        const std::int64_t balanceId = balance->id;
        json::JsonValue positionParams;
        positionParams.set("offset", json::JsonValue(0));
        positionParams.set("limit", json::JsonValue(1));
        positionParams.set("user_balance_id", json::JsonValue(balanceId));
        positionParams.set("instrument_types", namesArray(names));
        client
            ->sendRequest(services::wsapi::RequestSpec("get-positions", "positions", "portfolio", "4.0")
                              .withParams(std::move(positionParams)),
                          "default", false)
            ->onFinished([balanceId](const services::wsapi::Message& m) { onAnswer(m, true, balanceId); });
        for (const std::string& name : names) {
            json::JsonValue orderParams;
            orderParams.set("user_balance_id", json::JsonValue(balanceId));
            orderParams.set("kind", json::JsonValue("deferred"));
            orderParams.set("instrument_types", namesArray({name}));
            client
                ->sendRequest(services::wsapi::RequestSpec("get-orders", "orders", "portfolio", "2.0")
                                  .withParams(std::move(orderParams)),
                              "default", false)
                ->onFinished(
                    [balanceId](const services::wsapi::Message& m) { onAnswer(m, false, balanceId); });
        }
    }
}

std::int64_t openDealsBalanceId() {
    return g_openDealsBalanceId.load();
}

bool checkOpenDealsOnBalances(bool force) {
    if (!force && !g_checkPending.load())
        return false;
    const auto* deals = services::getService<services::IDealsService>();
    const auto* balances = services::getService<services::IBalancesService>();
    if (!deals || !balances)
        return false;
    const auto current = balances->currentBalance();
    for (const auto& balance : balances->balances()) {
        if (!balance || !current || balance->id != current->id)
            continue;
        const auto& types = family(*balance);
        const auto model = deals->dealsModelFor(balance->id);
        const auto store = deals->storeFor(balance->id);
        if ((model && model->holdsDealOfTypes(types)) || (store && store->holdsDealOfTypes(types)))
            return false;
    }
    return true;
}

bool setMarginalModeAutoSwitched(bool value) {
    return g_marginalModeAutoSwitched.exchange(value);
}

bool isMarginalModeAutoSwitched() {
    return g_marginalModeAutoSwitched.load();
}

} // namespace F2

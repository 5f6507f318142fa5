#pragma once

#include "services/commands/VozBusCommand.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// A subscription of the older form, sent as a raw message and re-sent after every connection.
struct LegacySubscription {
    std::string messageName;
    std::string eventName;
    std::string paramsText; // JSON text or empty
    bool active = false;
    bool nameForm = false;
};

// The trade room's calls around the account and the reference data. None returns its request id: the
// answers reach the model caches as "SOCKET" and "ANSWER" records.
class VozCommandTradeRoom : public VozBusCommand {
public:
    using VozBusCommand::VozBusCommand;

    // Version "4.0" when either trading-settings cluster feature is on, else "3.0".
    void requestInitializationData();
    // Also subscribes "currency-updated" for the currency, once per name.
    void requestCurrency(const std::string& currencyName);
    void requestCurrenciesList();
    // Only while the "default" channel is connected.
    void requestFaq();
    // Only for a user id above 0.
    void requestUserProfileClient(std::int64_t userId);
    void requestUsersAvailability(const std::vector<std::int64_t>& userIds);
    // Only for the option products (types 1, 3, 7, 10, 12, 18, 19); `timeNs` is a clock time point.
    void requestActiveExposure(VozOptionType type, std::int32_t activeId, std::int64_t timeNs,
                               const std::string& currency);
    // Only when the features are known and "user-availability" is on; the idle duration is in seconds.
    void updateUserAvailability(std::int64_t idleDuration, std::int32_t selectedAssetId,
                                std::int32_t selectedAssetType);
    // Over the HTTP API; the answer comes back as "ANSWER api/article/list".
    void requestArticleList(const std::string& alias);

    // Re-sends the active legacy subscriptions as raw messages, then renews the desired event
    // subscriptions. The main controller calls it after each websocket login.
    void resubscribeAll();

    std::vector<LegacySubscription> legacySubscriptions;
};

} // namespace F2

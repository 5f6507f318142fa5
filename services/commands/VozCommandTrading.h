#pragma once

#include "services/commands/VozBusCommand.h"
#include "services/model/EnumerationNames.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {

class DealBase;

// A new take-profit and stop-loss of a position or an order.
struct TpslChange {
    std::int64_t id = 0;
    VozStopLossType takeProfitKind = VozStopLossType::None;
    double takeProfitValue = 0;
    VozStopLossType stopLoseKind = VozStopLossType::None;
    double stopLoseValue = 0;
    bool useTrailStop = false;
};

// Whose orders or positions a portfolio subscription follows.
struct PortfolioScope {
    std::int64_t userId = 0;
    std::int64_t userBalanceId = 0;
    VozOptionType instrumentType = VozOptionType::Unknown;
};

// A close request for one deal; `result` receives the request id.
struct CloseRequest {
    std::string result;
    std::int64_t dealId = 0;
    std::shared_ptr<DealBase> deal;
    std::string instrumentType;
};

struct CloseDealsRequest {
    std::string result;
    std::vector<std::int64_t> dealIds;
    std::shared_ptr<DealBase> deal;
    std::string instrumentType;
};

// The trading controllers' calls that are no deal requests: margin calls and take-profit/stop-loss changes,
// expirations, the instrument, leverage and mark-up reference data with their change events, and the
// portfolio subscriptions. Request bodies name instrument types in their table form, the events' routing
// filters mostly in their request form ("binary" against "binary-option").
class VozCommandTrading : public VozBusCommand {
public:
    using VozBusCommand::VozBusCommand;

    std::string changeAutoMarginCallOfPosition(std::int64_t positionId, bool enabled);
    std::string changeAutoMarginCallOfOrder(std::int64_t orderId, bool enabled);
    // A percent or difference stop-loss is sent negated.
    std::string changeTpslOfOrder(const TpslChange& change);
    std::string changeTpslOfPosition(const TpslChange& change);
    std::string requestActiveExpirations(VozOptionType type, std::int32_t activeId);
    // Also records the request with the request bookkeeping and subscribes "instruments-changed".
    std::string requestInstruments(std::int32_t userGroupId, VozOptionType type, bool regulated);
    std::string requestAvailableLeverages(VozOptionType type, std::int32_t userGroupId);
    std::string requestSpreadMarkups(VozOptionType type, std::int32_t userGroupId);
    std::int32_t requestUnderlyingList(VozOptionType type);

    void subscribeOrders(const PortfolioScope& scope);
    void unsubscribeOrders(const PortfolioScope& scope);
    void subscribePositions(const PortfolioScope& scope);
    void unsubscribePositions(const PortfolioScope& scope);

private:
    std::string changeTpsl(const char* idField, const TpslChange& change);
};

// Sells the options at the current value of their asset; the deal of the first id gives the asset.
void sellOptions(const std::unordered_set<std::int64_t>& optionIds, std::int32_t keyPart);
// One roll-over request per entry.
void rollOverOptions(const std::unordered_map<std::int32_t, std::int32_t>& options);
// Close requests that the request bookkeeping remembers with their deals.
void closeDeal(CloseRequest& request);
void closeDeals(CloseDealsRequest& request);
// Asks the top-assets service for the type's data when it has none.
void requestTopAssetsIfMissing(VozOptionType type);

} // namespace F2

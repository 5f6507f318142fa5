#pragma once

#include "services/cache/VozOptionData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace F2 {

// One tradable asset. Shared records are never changed: each changed copy is a new record that shares
// the instruments (and every other shared member) with the old one.
struct VozActiveData {
    std::int32_t id = 0;
    std::string name;
    std::string ticker;
    std::string activeType;
    std::vector<std::int32_t> groupIds;
    std::int32_t precision = 0;
    OptionList options;
    std::string image;
    std::string currencyLeftSide;
    std::string currencyRightSide;
    std::vector<std::shared_ptr<const void>> extras;

    using Tuple = std::tuple<std::int32_t, std::string, std::string, std::string, std::vector<std::int32_t>,
                             std::int32_t, OptionList, std::string, std::string, std::string,
                             std::vector<std::shared_ptr<const void>>>;
    // Indexes of the fields in the tuple form.
    enum Field {
        Id,
        Name,
        Ticker,
        ActiveType,
        GroupIds,
        Precision,
        Options,
        Image,
        CurrencyLeft,
        CurrencyRight,
        Extras
    };

    VozActiveData() = default;
    VozActiveData(std::int32_t id, std::string name, std::string ticker, std::string activeType,
                  std::vector<std::int32_t> groupIds, std::int32_t precision, OptionList options,
                  std::string image, std::string currencyLeftSide, std::string currencyRightSide,
                  std::vector<std::shared_ptr<const void>> extras);

    Tuple toTuple() const;
    static std::shared_ptr<VozActiveData> fromTuple(Tuple fields);

    std::shared_ptr<VozActiveData> withTicker(std::string value) const;
    std::shared_ptr<VozActiveData> withActiveType(std::string value) const;
    std::shared_ptr<VozActiveData> withCurrencyLeftSide(std::string value) const;
    std::shared_ptr<VozActiveData> withCurrencyRightSide(std::string value) const;
    std::shared_ptr<VozActiveData> withOptions(OptionList value) const;

    // Instrument lookups, in list order; null when none qualifies. Moments are nanoseconds since the epoch.
    std::shared_ptr<VozOptionData> instrumentOfType(VozOptionType type) const;
    bool hasInstrumentOfType(VozOptionType type) const { return instrumentOfType(type) != nullptr; }
    std::shared_ptr<VozOptionData> firstInstrument() const;
    std::shared_ptr<VozOptionData> firstAvailableInstrument() const;
    std::shared_ptr<VozOptionData> firstInstrumentTradingAt(std::int64_t moment) const;
    std::shared_ptr<VozOptionData> findInstrumentTradingAt(VozOptionType type, std::int64_t moment) const;
    std::shared_ptr<VozOptionData> availableInstrumentAt(VozOptionType type, std::int64_t moment) const;
    std::shared_ptr<VozOptionData> firstInstrumentWithExpirationsAt(std::int64_t moment) const;

    bool hasInstrumentTradingAt(std::int64_t moment) const {
        return firstInstrumentTradingAt(moment) != nullptr;
    }
    // The binary or the turbo instrument is offered and trades at the moment.
    bool isBinaryTradingAt(std::int64_t moment) const;
    bool belongsToGroup(std::int32_t groupId) const;
    // In seconds; 0 when there is none.
    std::int64_t earliestNextOpen(VozOptionType type, std::int64_t moment) const;
    std::int64_t earliestNextOpenOfTypes(const std::vector<VozOptionType>& types, std::int64_t moment) const;
    std::int64_t latestSessionEnd(VozOptionType type, std::int64_t moment) const;
    // The merged schedule of the binary and turbo instruments that are not suspended.
    ScheduleList binarySchedule() const;
    // No instrument, a suspended one (exchange options aside), or one that neither trades nor opens later.
    bool isInstrumentUnavailable(const std::shared_ptr<const VozOptionData>& instrument,
                                 std::int64_t moment) const;
    // The asset selector hides the asset for this type and expiration filter at the clock's now.
    bool isHiddenByFilter(VozOptionType type, std::int32_t filter) const;
    float maxProfitPercent() const;
    float profitPercentOfType(VozOptionType type) const;
    bool isOtc() const { return name.find("-OTC") != std::string::npos; }
};

using ActiveList = std::vector<std::shared_ptr<VozActiveData>>;

// The first non-null asset with the id, or null.
std::shared_ptr<VozActiveData> findActiveById(const ActiveList& actives, std::int32_t id);

} // namespace F2

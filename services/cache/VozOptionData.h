#pragma once

#include "services/cache/VozOptionScheduleItemData.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace F2 {

struct MarginalQtyInfoData;

using ScheduleList = std::vector<std::shared_ptr<VozOptionScheduleItemData>>;

// The intervals as a schedule list, in order, made in one allocation: the pointers share the block that
// holds them all.
ScheduleList makeSchedule(std::span<const VozOptionScheduleItemData> intervals);

// One way of trading an asset. Shared records are never changed: a change builds a new record.
// Times are seconds as the platform sends them.
struct VozOptionData {
    VozOptionType type = VozOptionType::Unknown;
    double commission = 0.0;
    double commissionVipDiff = 0.0;
    std::int32_t reserved0 = 0;
    std::int32_t expTime = 0;
    std::int32_t count = 0;
    std::vector<std::int32_t> expirationTimes;
    std::int64_t startTime = 0;
    std::int64_t deadtime = 0;
    std::int64_t buybackDeadtime = 0;
    std::map<std::int64_t, std::string> specialExpirations;
    ScheduleList schedule;
    bool isBuyback = false;
    std::shared_ptr<const void> extraInfo;
    std::string underlying;
    bool suspended = false;
    std::int32_t regulationMode = 0;
    std::shared_ptr<const MarginalQtyInfoData> qtyInfo;
    bool rolloverEnabled = false;
    std::int32_t rolloverCommission = 0;

    VozOptionData() = default;
    VozOptionData(VozOptionType type, double commission, double commissionVipDiff, std::int32_t reserved0,
                  std::int32_t expTime, std::int32_t count, std::vector<std::int32_t> expirationTimes,
                  std::int64_t startTime, std::int64_t deadtime, std::int64_t buybackDeadtime,
                  std::map<std::int64_t, std::string> specialExpirations, ScheduleList schedule,
                  bool isBuyback, std::shared_ptr<const void> extraInfo, std::string underlying,
                  bool suspended, std::int32_t regulationMode,
                  std::shared_ptr<const MarginalQtyInfoData> qtyInfo, bool rolloverEnabled,
                  std::int32_t rolloverCommission);

    // A new record equal to this one but for its schedule.
    std::shared_ptr<VozOptionData> withSchedule(ScheduleList newSchedule) const;

    // Moments are nanoseconds since the Unix epoch; the record's times are seconds.
    ScheduleList scheduleCopy() const { return schedule; }
    // Some interval holds the moment, both ends included.
    bool isTradingAt(std::int64_t moment) const;
    // As isTradingAt, but an interval that opens exactly at the moment does not count.
    bool isTradingAfterOpenAt(std::int64_t moment) const;
    bool isAvailableAt(std::int64_t moment) const { return !suspended && isTradingAt(moment); }
    // Open of the first interval (in list order) opening at or after the moment, in seconds; 0 when none.
    std::int64_t nextOpenAt(std::int64_t moment) const;
    // Close of the first interval closing at or after the moment, in seconds; the moment itself when none.
    std::int64_t sessionEndAt(std::int64_t moment) const;
    bool hasStartTime() const { return startTime > 0; }
    std::set<std::int64_t> expirationTimesNs() const;
    // The expirations offered at the moment (nanoseconds) with their titles; empty titles for the regular
    // ones.
    std::map<std::int64_t, std::string> expirationsAt(std::int64_t moment) const;
    double profitPercent() const { return 100.0 - commission; }
    // The asset selector's expiration filters; a null instrument matches nothing.
    static bool matchesFilter(std::int32_t filter, const std::shared_ptr<const VozOptionData>& instrument);
    // Whether the current balance pays the rollover commission of the amount.
    bool canAffordRollover(std::int32_t amount) const;
};

using OptionList = std::vector<std::shared_ptr<VozOptionData>>;

} // namespace F2

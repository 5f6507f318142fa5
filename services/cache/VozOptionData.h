#pragma once

#include "services/cache/VozOptionScheduleItemData.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

struct MarginalQtyInfoData;

using ScheduleList = std::vector<std::shared_ptr<VozOptionScheduleItemData>>;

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
};

using OptionList = std::vector<std::shared_ptr<VozOptionData>>;

} // namespace F2

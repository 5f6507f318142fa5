#include "services/cache/VozOptionData.h"

namespace F2 {

VozOptionData::VozOptionData(VozOptionType type_, double commission_, double commissionVipDiff_,
                             std::int32_t reserved0_, std::int32_t expTime_, std::int32_t count_,
                             std::vector<std::int32_t> expirationTimes_, std::int64_t startTime_,
                             std::int64_t deadtime_, std::int64_t buybackDeadtime_,
                             std::map<std::int64_t, std::string> specialExpirations_, ScheduleList schedule_,
                             bool isBuyback_, std::shared_ptr<const void> extraInfo_, std::string underlying_,
                             bool suspended_, std::int32_t regulationMode_,
                             std::shared_ptr<const MarginalQtyInfoData> qtyInfo_, bool rolloverEnabled_,
                             std::int32_t rolloverCommission_)
    : type(type_)
    , commission(commission_)
    , commissionVipDiff(commissionVipDiff_)
    , reserved0(reserved0_)
    , expTime(expTime_)
    , count(count_)
    , expirationTimes(std::move(expirationTimes_))
    , startTime(startTime_)
    , deadtime(deadtime_)
    , buybackDeadtime(buybackDeadtime_)
    , specialExpirations(std::move(specialExpirations_))
    , schedule(std::move(schedule_))
    , isBuyback(isBuyback_)
    , extraInfo(std::move(extraInfo_))
    , underlying(std::move(underlying_))
    , suspended(suspended_)
    , regulationMode(regulationMode_)
    , qtyInfo(std::move(qtyInfo_))
    , rolloverEnabled(rolloverEnabled_)
    , rolloverCommission(rolloverCommission_) {}

std::shared_ptr<VozOptionData> VozOptionData::withSchedule(ScheduleList newSchedule) const {
    auto copy = std::make_shared<VozOptionData>(*this);
    copy->schedule = std::move(newSchedule);
    return copy;
}

} // namespace F2

#include "services/cache/VozOptionData.h"

#include "services/model/IBalancesService.h"
#include "services/registry/ServiceRegistry.h"

#include <algorithm>
#include <string_view>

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

ScheduleList makeSchedule(std::span<const VozOptionScheduleItemData> intervals) {
    ScheduleList schedule;
    if (intervals.empty())
        return schedule;
    const auto block = std::make_shared<VozOptionScheduleItemData[]>(intervals.size());
    schedule.reserve(intervals.size());
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        block[i] = intervals[i];
        schedule.emplace_back(block, &block[i]);
    }
    return schedule;
}

std::shared_ptr<VozOptionData> VozOptionData::withSchedule(ScheduleList newSchedule) const {
    auto copy = std::make_shared<VozOptionData>(*this);
    copy->schedule = std::move(newSchedule);
    return copy;
}

} // namespace F2

namespace F2 {

namespace {

constexpr std::int64_t kNanos = 1000000000;

} // namespace

bool VozOptionData::isTradingAt(std::int64_t moment) const {
    return std::any_of(schedule.begin(), schedule.end(), [&](const auto& interval) {
        return interval && interval->open * kNanos <= moment && moment <= interval->close * kNanos;
    });
}

bool VozOptionData::isTradingAfterOpenAt(std::int64_t moment) const {
    return std::any_of(schedule.begin(), schedule.end(), [&](const auto& interval) {
        return interval && interval->open * kNanos < moment && moment <= interval->close * kNanos;
    });
}

std::int64_t VozOptionData::nextOpenAt(std::int64_t moment) const {
    for (const auto& interval : schedule) {
        if (interval && interval->open * kNanos >= moment)
            return interval->open;
    }
    return 0;
}

std::int64_t VozOptionData::sessionEndAt(std::int64_t moment) const {
    for (const auto& interval : schedule) {
        if (interval && interval->close * kNanos >= moment)
            return interval->close;
    }
    return moment;
}

std::set<std::int64_t> VozOptionData::expirationTimesNs() const {
    std::set<std::int64_t> times;
    for (std::int32_t time : expirationTimes)
        times.insert(static_cast<std::int64_t>(time) * kNanos);
    return times;
}

std::map<std::int64_t, std::string> VozOptionData::expirationsAt(std::int64_t now) const {
    std::map<std::int64_t, std::string> offered;
    if (expTime <= 0 || !isTradingAfterOpenAt(now))
        return offered;
    const auto inSession = [this](std::int64_t e) {
        return std::any_of(schedule.begin(), schedule.end(), [e](const auto& interval) {
            return interval && interval->open * kNanos < e && e <= interval->close * kNanos;
        });
    };
    const std::int64_t period = static_cast<std::int64_t>(expTime) * kNanos;
    std::int64_t base = now - now % period;
    while (base - deadtime * kNanos < now)
        base += period;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t e = base + i * period;
        if (inSession(e))
            offered[e] = std::string();
    }
    for (const auto& [time, title] : specialExpirations) {
        const std::int64_t e = time * kNanos;
        if (inSession(e))
            offered[e] = title;
    }
    return offered;
}

bool VozOptionData::matchesFilter(std::int32_t filter,
                                  const std::shared_ptr<const VozOptionData>& instrument) {
    if (!instrument || instrument->suspended)
        return false;
    const auto hasSpecial = [&](std::string_view title) {
        return std::any_of(instrument->specialExpirations.begin(), instrument->specialExpirations.end(),
                           [&](const auto& entry) { return entry.second == title; });
    };
    switch (filter) {
    case 0:
        return true;
    case 1:
        return instrument->expTime == 60;
    case 3:
        return instrument->expTime == 900;
    case 5:
        return instrument->expTime == 900 && instrument->count > 3;
    case 8:
        return hasSpecial("desktop.End of day");
    case 9:
        return hasSpecial("desktop.End of week");
    case 10:
        return hasSpecial("desktop.End of month");
    default:
        return false;
    }
}

bool VozOptionData::canAffordRollover(std::int32_t amount) const {
    if (!rolloverEnabled)
        return false;
    const auto* balances = services::getService<services::IBalancesService>();
    const std::shared_ptr<const BalanceRecord> balance = balances ? balances->currentBalance() : nullptr;
    if (!balance || balance->type == 2)
        return false;
    return rolloverCommission / 100.0 * amount <= balance->amount + balance->bonusAmount;
}

} // namespace F2

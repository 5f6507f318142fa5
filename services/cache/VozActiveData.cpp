#include "services/cache/VozActiveData.h"

#include "engine/base/VozClock.h"

#include <algorithm>

namespace F2 {

VozActiveData::VozActiveData(std::int32_t id_, std::string name_, std::string ticker_,
                             std::string activeType_, std::vector<std::int32_t> groupIds_,
                             std::int32_t precision_, OptionList options_, std::string image_,
                             std::string currencyLeftSide_, std::string currencyRightSide_,
                             std::vector<std::shared_ptr<const void>> extras_)
    : id(id_)
    , name(std::move(name_))
    , ticker(std::move(ticker_))
    , activeType(std::move(activeType_))
    , groupIds(std::move(groupIds_))
    , precision(precision_)
    , options(std::move(options_))
    , image(std::move(image_))
    , currencyLeftSide(std::move(currencyLeftSide_))
    , currencyRightSide(std::move(currencyRightSide_))
    , extras(std::move(extras_)) {}

VozActiveData::Tuple VozActiveData::toTuple() const {
    return Tuple{id,      name,  ticker,           activeType,        groupIds, precision,
                 options, image, currencyLeftSide, currencyRightSide, extras};
}

std::shared_ptr<VozActiveData> VozActiveData::fromTuple(Tuple f) {
    return std::make_shared<VozActiveData>(
        std::get<Id>(f), std::move(std::get<Name>(f)), std::move(std::get<Ticker>(f)),
        std::move(std::get<ActiveType>(f)), std::move(std::get<GroupIds>(f)), std::get<Precision>(f),
        std::move(std::get<Options>(f)), std::move(std::get<Image>(f)), std::move(std::get<CurrencyLeft>(f)),
        std::move(std::get<CurrencyRight>(f)), std::move(std::get<Extras>(f)));
}

namespace {

template <int Index, class Value>
std::shared_ptr<VozActiveData> changedCopy(const VozActiveData& active, Value value) {
    VozActiveData::Tuple fields = active.toTuple();
    std::get<Index>(fields) = std::move(value);
    return VozActiveData::fromTuple(std::move(fields));
}

} // namespace

std::shared_ptr<VozActiveData> VozActiveData::withTicker(std::string value) const {
    return changedCopy<Ticker>(*this, std::move(value));
}

std::shared_ptr<VozActiveData> VozActiveData::withActiveType(std::string value) const {
    return changedCopy<ActiveType>(*this, std::move(value));
}

std::shared_ptr<VozActiveData> VozActiveData::withCurrencyLeftSide(std::string value) const {
    return changedCopy<CurrencyLeft>(*this, std::move(value));
}

std::shared_ptr<VozActiveData> VozActiveData::withCurrencyRightSide(std::string value) const {
    return changedCopy<CurrencyRight>(*this, std::move(value));
}

std::shared_ptr<VozActiveData> VozActiveData::withOptions(OptionList value) const {
    // Made from the fields rather than through the tuple: the old list is not copied only to be dropped.
    return std::make_shared<VozActiveData>(id, name, ticker, activeType, groupIds, precision,
                                           std::move(value), image, currencyLeftSide, currencyRightSide,
                                           extras);
}

std::shared_ptr<VozActiveData> findActiveById(const ActiveList& actives, std::int32_t id) {
    for (const auto& active : actives) {
        if (active && active->id == id) {
            return active;
        }
    }
    return nullptr;
}

} // namespace F2

namespace F2 {

namespace {

constexpr std::int64_t kNanos = 1000000000;

template <class Predicate>
std::shared_ptr<VozOptionData> firstWhere(const OptionList& options, Predicate predicate) {
    for (const auto& option : options) {
        if (option && predicate(*option))
            return option;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<VozOptionData> VozActiveData::instrumentOfType(VozOptionType type) const {
    return firstWhere(options, [type](const VozOptionData& o) { return o.type == type; });
}

std::shared_ptr<VozOptionData> VozActiveData::firstInstrument() const {
    return options.empty() ? nullptr : options.front();
}

std::shared_ptr<VozOptionData> VozActiveData::firstAvailableInstrument() const {
    return firstWhere(options, [](const VozOptionData& o) { return !o.suspended; });
}

std::shared_ptr<VozOptionData> VozActiveData::firstInstrumentTradingAt(std::int64_t moment) const {
    return firstWhere(options, [moment](const VozOptionData& o) { return o.isTradingAt(moment); });
}

std::shared_ptr<VozOptionData> VozActiveData::findInstrumentTradingAt(VozOptionType type,
                                                                      std::int64_t moment) const {
    return firstWhere(
        options, [type, moment](const VozOptionData& o) { return o.type == type && o.isTradingAt(moment); });
}

std::shared_ptr<VozOptionData> VozActiveData::availableInstrumentAt(VozOptionType type,
                                                                    std::int64_t moment) const {
    return firstWhere(options, [type, moment](const VozOptionData& o) {
        return o.type == type && o.isAvailableAt(moment);
    });
}

std::shared_ptr<VozOptionData> VozActiveData::firstInstrumentWithExpirationsAt(std::int64_t moment) const {
    return firstWhere(options, [moment](const VozOptionData& o) { return !o.expirationsAt(moment).empty(); });
}

bool VozActiveData::isBinaryTradingAt(std::int64_t moment) const {
    return availableInstrumentAt(VozOptionType::Binary, moment) ||
           availableInstrumentAt(VozOptionType::Turbo, moment);
}

bool VozActiveData::belongsToGroup(std::int32_t groupId) const {
    return std::find(groupIds.begin(), groupIds.end(), groupId) != groupIds.end();
}

std::int64_t VozActiveData::earliestNextOpen(VozOptionType type, std::int64_t moment) const {
    return earliestNextOpenOfTypes({type}, moment);
}

std::int64_t VozActiveData::earliestNextOpenOfTypes(const std::vector<VozOptionType>& types,
                                                    std::int64_t moment) const {
    std::int64_t earliest = 0;
    for (const auto& option : options) {
        if (!option || std::find(types.begin(), types.end(), option->type) == types.end())
            continue;
        const std::int64_t open = option->nextOpenAt(moment);
        if (open != 0 && (earliest == 0 || open < earliest))
            earliest = open;
    }
    return earliest;
}

std::int64_t VozActiveData::latestSessionEnd(VozOptionType type, std::int64_t moment) const {
    std::int64_t latest = 0;
    bool found = false;
    for (const auto& option : options) {
        if (!option || option->type != type)
            continue;
        const std::int64_t end = option->sessionEndAt(moment);
        latest = found ? std::max(latest, end) : end;
        found = true;
    }
    return latest;
}

ScheduleList VozActiveData::binarySchedule() const {
    auto counted = [this](VozOptionType type) {
        auto option = instrumentOfType(type);
        return option && !option->suspended ? option : nullptr;
    };
    const auto binary = counted(VozOptionType::Binary);
    const auto turbo = counted(VozOptionType::Turbo);
    if (!binary || !turbo)
        return binary ? binary->scheduleCopy() : turbo ? turbo->scheduleCopy() : ScheduleList{};
    ScheduleList all = binary->schedule;
    all.insert(all.end(), turbo->schedule.begin(), turbo->schedule.end());
    std::erase(all, nullptr);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->open < b->open; });
    ScheduleList merged;
    for (const auto& next : all) {
        if (merged.empty() || next->open > merged.back()->close) {
            merged.push_back(next);
        } else if (next->close > merged.back()->close) {
            // A new interval: the instruments' own records are never changed.
            merged.back() = std::make_shared<VozOptionScheduleItemData>(
                VozOptionScheduleItemData{merged.back()->open, next->close});
        }
    }
    return merged;
}

bool VozActiveData::isInstrumentUnavailable(const std::shared_ptr<const VozOptionData>& instrument,
                                            std::int64_t moment) const {
    if (!instrument)
        return true;
    if (instrument->type != VozOptionType::ExchangeOption && instrument->suspended)
        return true;
    return !instrument->isTradingAt(moment) && earliestNextOpen(instrument->type, moment) * kNanos <= moment;
}

bool VozActiveData::isHiddenByFilter(VozOptionType type, std::int32_t filter) const {
    const std::int64_t now = vizevod::VozClock::now().time_since_epoch().count();
    if (type == VozOptionType::Binary || type == VozOptionType::Turbo) {
        const auto binary = instrumentOfType(VozOptionType::Binary);
        const auto turbo = instrumentOfType(VozOptionType::Turbo);
        if (isInstrumentUnavailable(binary, now) && isInstrumentUnavailable(turbo, now))
            return true;
        return filter != 0 && !VozOptionData::matchesFilter(filter, binary) &&
               !VozOptionData::matchesFilter(filter, turbo);
    }
    if (isInstrumentUnavailable(instrumentOfType(type), now))
        return true;
    if (filter == 0)
        return false;
    // Exchange options and margin instruments are filtered by the instruments their services hold for the
    // asset; without those services there is none to match, and the asset is hidden.
    return type == VozOptionType::ExchangeOption || isMarginalOptionType(type);
}

float VozActiveData::maxProfitPercent() const {
    double best = 0.0;
    for (const auto& option : options) {
        if (option)
            best = std::max(best, option->profitPercent());
    }
    return static_cast<float>(best);
}

float VozActiveData::profitPercentOfType(VozOptionType type) const {
    const auto option = instrumentOfType(type);
    return option ? static_cast<float>(option->profitPercent()) : 0.0f;
}

} // namespace F2

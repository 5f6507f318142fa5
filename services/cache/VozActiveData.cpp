#include "services/cache/VozActiveData.h"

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
    return changedCopy<Options>(*this, std::move(value));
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

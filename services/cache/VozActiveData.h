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
};

using ActiveList = std::vector<std::shared_ptr<VozActiveData>>;

// The first non-null asset with the id, or null.
std::shared_ptr<VozActiveData> findActiveById(const ActiveList& actives, std::int32_t id);

} // namespace F2

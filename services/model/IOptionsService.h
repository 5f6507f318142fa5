#pragma once

#include "services/registry/IService.h"

#include <memory>
#include <optional>
#include <string>

namespace F2 {

// The rates quoted for one option: the first side's and the second's, each absent while unknown.
struct OptionRatesData {
    std::optional<double> first;
    std::optional<double> second;
};

} // namespace F2

namespace F2::services {

class IOptionsService : public IService {
public:
    // Null for an option without rates.
    virtual std::shared_ptr<const OptionRatesData> optionRates(const std::string& optionKey) const = 0;
};

} // namespace F2::services

#include "services/query/OptionChecks.h"

#include "services/cache/VozOptionData.h"
#include "services/model/IOptionsService.h"
#include "services/registry/ServiceRegistry.h"

#include <cmath>
#include <limits>

namespace F2 {

bool isExpirationOfKind(const std::shared_ptr<const VozOptionData>& expiration, std::int32_t kind) {
    if (kind == 0)
        return true;
    if (!expiration || !expiration->suspended)
        return VozOptionData::matchesFilter(kind, expiration);
    // The asset selector's filter passes over suspended instruments; the expiration itself still counts.
    auto open = std::make_shared<VozOptionData>(*expiration);
    open->suspended = false;
    return VozOptionData::matchesFilter(kind, open);
}

double optionProfit(const std::string& optionKey, std::int32_t side, double amount) {
    const auto* options = services::getService<services::IOptionsService>();
    const auto rates = options ? options->optionRates(optionKey) : nullptr;
    if (!rates)
        return 0;
    const std::optional<double>& rate = side == 1 ? rates->second : rates->first;
    if (!rate)
        return 0;
    const double profit = amount * 100 / *rate - amount;
    const bool fits = std::isfinite(profit) && profit > std::numeric_limits<std::int32_t>::min() &&
                      profit < std::numeric_limits<std::int32_t>::max();
    return fits ? profit : 0;
}

} // namespace F2

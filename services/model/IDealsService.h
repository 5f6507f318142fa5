#pragma once

#include "services/model/VozOptionType.h"
#include "services/registry/IService.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace F2::services {

// The deals of one balance as a store or a model keeps them.
class IBalanceDeals {
public:
    virtual ~IBalanceDeals() = default;
    virtual bool holdsDealOfTypes(const std::vector<VozOptionType>& types) const = 0;
};

class IDealsService : public IService {
public:
    // The deal store of the balance; null when there is none.
    virtual std::shared_ptr<const IBalanceDeals> storeFor(std::int64_t balanceId) const = 0;
    // The deals model of the balance; null when there is none.
    virtual std::shared_ptr<const IBalanceDeals> dealsModelFor(std::int64_t balanceId) const = 0;
};

} // namespace F2::services

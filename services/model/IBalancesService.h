#pragma once

#include "services/registry/IService.h"

#include <cstdint>
#include <memory>

namespace F2 {

// One balance of the user, as the model reads it.
struct BalanceRecord {
    std::int32_t type = 0; // VozBalanceType; 2 is a tournament balance
    double amount = 0;
    double bonusAmount = 0;
};

} // namespace F2

namespace F2::services {

class IBalancesService : public IService {
public:
    // The selected balance (the first one when none is selected); null when the user has none.
    virtual std::shared_ptr<const BalanceRecord> currentBalance() const = 0;
};

} // namespace F2::services

#pragma once

#include "services/registry/IService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

// One balance of the user, as the model reads it.
struct BalanceRecord {
    std::int32_t type = 0; // VozBalanceType; 1 is a real balance, 2 a tournament balance, 4 practice
    double amount = 0;
    double bonusAmount = 0;
    std::int64_t id = 0;
    std::string currency; // the currency code ("USD")
    bool isMarginal = false;
};

} // namespace F2

namespace F2::services {

class IBalancesService : public IService {
public:
    // The selected balance (the first one when none is selected); null when the user has none.
    virtual std::shared_ptr<const BalanceRecord> currentBalance() const = 0;
    // Every balance of the user, in the list's order. A service that keeps only the selected balance
    // answers that one.
    virtual std::vector<std::shared_ptr<const BalanceRecord>> balances() const {
        auto current = currentBalance();
        return current ? std::vector<std::shared_ptr<const BalanceRecord>>{std::move(current)}
                       : std::vector<std::shared_ptr<const BalanceRecord>>{};
    }
    // No balance list has arrived yet.
    virtual bool isEmpty() const { return !currentBalance(); }
    // The first real balance of the list; null when there is none.
    virtual std::shared_ptr<const BalanceRecord> firstRealBalance() const { return nullptr; }
    // The list holds a margin balance.
    virtual bool hasMarginalBalance() const { return false; }
    // The practice balance; null when the list has none.
    virtual std::shared_ptr<const BalanceRecord> practiceBalance() const { return nullptr; }
    // What a top-up adds to the practice balance.
    virtual double practiceTopUpAmount() const { return 0; }
    // The practice balance can be decreased (it is then not refilled as before).
    virtual bool isPracticeBalanceDecreasable() const { return false; }
};

} // namespace F2::services

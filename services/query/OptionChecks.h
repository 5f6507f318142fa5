#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

struct VozOptionData;

// The asset selector's expiration filters (0 all, 1 one minute, 3 fifteen minutes, 5 fifteen minutes with
// more than three expirations, 8-10 end of day, week and month); a null record matches only kind 0.
bool isExpirationOfKind(const std::shared_ptr<const VozOptionData>& expiration, std::int32_t kind);

// What an amount on the option's side 1 (its second rate) or any other side (its first) pays beyond the
// amount; 0 without a rate or when the result is not a finite 32-bit value.
double optionProfit(const std::string& optionKey, std::int32_t side, double amount);

} // namespace F2

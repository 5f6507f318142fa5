#pragma once

#include <cstdint>
#include <string>

namespace F2 {

// Process-wide values the profile cache keeps for the formatters and views. Main thread.

// The user's country flag code, lower case ("de"); empty before the first profile.
std::string& userFlagCode();
// The minor digits money of the user's currency is formatted with; 2 until a currency says otherwise.
std::int32_t& currencyMinorUnits();

} // namespace F2

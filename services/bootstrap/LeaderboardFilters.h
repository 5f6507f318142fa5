#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace F2 {

// The routing texts of a leaderboard's requests and subscriptions, from the client's board key.
struct LeaderboardFilters {
    std::int32_t boardType = 0;
    std::int32_t instrument = 0;
    std::int64_t countryId = 0;

    // "general", "vip", "all"; empty for another number.
    static std::string typeName(std::int32_t boardType);
    // "option", "forex", "cfd", "crypto", "all"; empty for another number.
    static std::string instrumentName(std::int32_t instrument);
    // Exactly "type", "instrument_type" and "country_id".
    std::map<std::string, std::string> routingFilters() const;
};

} // namespace F2

#pragma once

#include "engine/json/JsonValue.h"
#include "services/model/EnumerationNames.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2 {

// The user's last known place in one leaderboard, named by its type, instrument type and country.
struct LeaderboardStoredPosition {
    LeaderboardType type = LeaderboardType::All;
    LeaderboardInstrumentType instrument_type = LeaderboardInstrumentType::All;
    std::int64_t country_id = 0;
    // -1: the user has no place.
    std::int32_t position = -1;
    bool acknowledgedHittingTop = false;

    bool operator==(const LeaderboardStoredPosition&) const = default;
};

// "leaderboard": one position per tracked leaderboard, in the order its builder listed them.
struct LeaderboardStoredPositionsData {
    std::vector<LeaderboardStoredPosition> positions_in_leaderboard;

    bool operator==(const LeaderboardStoredPositionsData&) const = default;

    // An unknown type or instrument type name reads as all. A failing entry ends the reading; the entries
    // before it stay.
    static bool readJson(LeaderboardStoredPositionsData& record, const json::JsonValue& value,
                         std::int32_t version, std::string* error);
    static bool toJson(const LeaderboardStoredPositionsData& record, json::JsonValue& out,
                       std::string* error);
};

} // namespace F2

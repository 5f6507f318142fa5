#include "services/bootstrap/LeaderboardFilters.h"

#include "services/model/EnumerationNames.h"
#include "services/model/WireNameTable.h"

namespace F2 {

std::string LeaderboardFilters::typeName(std::int32_t boardType) {
    return wireNameOf(leaderboardTypeNames(), boardType);
}

std::string LeaderboardFilters::instrumentName(std::int32_t instrument) {
    return wireNameOf(leaderboardInstrumentTypeNames(), instrument);
}

std::map<std::string, std::string> LeaderboardFilters::routingFilters() const {
    return {{"type", typeName(boardType)},
            {"instrument_type", instrumentName(instrument)},
            {"country_id", std::to_string(countryId)}};
}

} // namespace F2

#pragma once

#include "services/model/VozOptionType.h"
#include "services/registry/IService.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace F2 {

// The sell-back offers of one expiration period: the prices at which the two sides may be sold back.
struct SellBackEntry {
    std::vector<double> first;
    std::vector<double> second;
};

// By expiration period in seconds.
using SellBackTable = std::map<std::int64_t, SellBackEntry>;

} // namespace F2

namespace F2::services {

// The sell-back of binary and turbo options; other kinds have none.
class IBuybackService : public IService {
public:
    // How long before expiration sell-back closes for the asset's instrument of the kind, in seconds.
    virtual std::int64_t sellBackDeadline(std::int32_t activeId, VozOptionType kind) const = 0;
    // The offers for a deal on the asset expiring at `expiration` (nanoseconds); null when none are known.
    virtual std::shared_ptr<const SellBackTable> sellBackTable(std::int32_t activeId, VozOptionType kind,
                                                               std::int64_t expiration) const = 0;
};

} // namespace F2::services

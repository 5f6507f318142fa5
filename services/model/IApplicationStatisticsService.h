#pragma once

#include "services/registry/IService.h"

#include <cstdint>
#include <string>

namespace F2::services {

// Counts named occurrences during a run ("no_connection"). Any thread.
class IApplicationStatisticsService : public IService {
public:
    virtual void increment(const std::string& name) = 0;
    // 0 for a name never incremented.
    virtual std::int32_t count(const std::string& name) const = 0;
};

} // namespace F2::services

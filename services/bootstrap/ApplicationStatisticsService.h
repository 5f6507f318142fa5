#pragma once

#include "services/model/IApplicationStatisticsService.h"

#include <mutex>
#include <unordered_map>

namespace F2::services {

// Counts named occurrences during a run; counts only grow and are not kept between runs. Any thread.
class ApplicationStatisticsService final : public IApplicationStatisticsService {
public:
    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "ApplicationStatisticsService"; }
    bool start(ServiceRegistry&) override { return true; }
    void stop() override {}
    void* query(ContractId contract) override;

    void increment(const std::string& name) override;
    std::int32_t count(const std::string& name) const override;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::int32_t> m_counters;
};

} // namespace F2::services

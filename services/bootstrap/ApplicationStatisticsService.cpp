#include "services/bootstrap/ApplicationStatisticsService.h"

namespace F2::services {

const std::vector<ContractId>& ApplicationStatisticsService::contracts() const {
    static const std::vector<ContractId> list{contractId<IApplicationStatisticsService>()};
    return list;
}

void* ApplicationStatisticsService::query(ContractId contract) {
    return contract == contractId<IApplicationStatisticsService>()
               ? static_cast<IApplicationStatisticsService*>(this)
               : nullptr;
}

void ApplicationStatisticsService::increment(const std::string& name) {
    std::lock_guard lock(m_mutex);
    ++m_counters[name];
}

std::int32_t ApplicationStatisticsService::count(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_counters.find(name);
    return found == m_counters.end() ? 0 : found->second;
}

} // namespace F2::services

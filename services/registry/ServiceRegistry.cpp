#include "services/registry/ServiceRegistry.h"

#include "engine/base/Logger.h"
#include "engine/core/AppCoreCommon.h"

#include <algorithm>

namespace F2::services {

std::size_t ServiceRegistry::ContractHash::operator()(ContractId id) const noexcept {
    std::uint64_t key = static_cast<std::uint64_t>(id);
    key = (~key) + (key << 21);
    key ^= key >> 24;
    key *= 265;
    key ^= key >> 14;
    key *= 21;
    key ^= key >> 28;
    key += key << 31;
    return static_cast<std::uint32_t>(key);
}

ServiceRegistry::ServiceRegistry()
    : m_contracts(8) {
    m_contracts.max_load_factor(1.0f);
}

ServiceRegistry::~ServiceRegistry() {
    std::lock_guard lock(m_mutex);
    for (auto it = m_services.rbegin(); it != m_services.rend(); ++it)
        (*it)->stop();
    m_contracts.clear();
    for (auto& service : m_services)
        service.reset();
    m_services.clear();
}

bool ServiceRegistry::registerService(std::unique_ptr<IService> service) {
    if (!service)
        return false;
    std::lock_guard lock(m_mutex);
    const std::vector<ContractId> contracts = service->contracts();
    if (contracts.empty() || !service->start(*this))
        return false;
    const ContractId base = baseContractId();
    for (ContractId contract : contracts) {
        if (contract == base)
            continue;
        auto found = m_contracts.find(contract);
        if (found != m_contracts.end()) {
            getLogger().trace(
                "A service with the same contract is already registered. (While trying to start {}).",
                service->name());
            m_contracts.erase(found);
        }
        m_contracts.emplace(contract, service->query(contract));
    }
    m_services.push_back(std::move(service));
    return true;
}

bool ServiceRegistry::unregisterService(IService* service) {
    if (!service)
        return false;
    std::lock_guard lock(m_mutex);
    // Looked up before anything is asked of it: the pointer may name a service that is already gone.
    auto found =
        std::find_if(m_services.begin(), m_services.end(),
                     [service](const std::unique_ptr<IService>& owned) { return owned.get() == service; });
    if (found == m_services.end())
        return false;
    const std::vector<ContractId> contracts = service->contracts();
    if (contracts.empty())
        return false;
    service->stop();
    const ContractId base = baseContractId();
    for (ContractId contract : contracts) {
        if (contract != base)
            m_contracts.erase(contract);
    }
    std::unique_ptr<IService> owned = std::move(*found);
    m_services.erase(found);
    owned.reset();
    return true;
}

void* ServiceRegistry::findService(ContractId contract) const {
    std::lock_guard lock(m_mutex);
    auto found = m_contracts.find(contract);
    return found == m_contracts.end() ? nullptr : found->second;
}

std::size_t ServiceRegistry::serviceCount() const {
    std::lock_guard lock(m_mutex);
    return m_services.size();
}

ServiceRegistry* applicationRegistry() {
    return AppCoreCommon::serviceRegistry();
}

} // namespace F2::services

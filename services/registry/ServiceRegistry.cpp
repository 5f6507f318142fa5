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
    shutdown();
}

void ServiceRegistry::shutdown() {
    std::vector<std::unique_ptr<IService>> services;
    {
        std::lock_guard lock(m_mutex);
        m_shutDown = true;
        m_contracts.clear();
        services.swap(m_services);
    }
    for (auto it = services.rbegin(); it != services.rend(); ++it)
        (*it)->stop();
    for (auto& service : services)
        service.reset();
}

bool ServiceRegistry::registerService(std::unique_ptr<IService> service) {
    if (!service)
        return false;
    std::lock_guard lock(m_mutex);
    if (m_shutDown) {
        getLogger().error("The service registry is shut down; {} is not started", service->name());
        return false;
    }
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
    std::unique_ptr<IService> owned;
    {
        std::lock_guard lock(m_mutex);
        // Looked up before anything is asked of it: the pointer may name a service that is already gone.
        auto found =
            std::find_if(m_services.begin(), m_services.end(),
                         [service](const std::unique_ptr<IService>& kept) { return kept.get() == service; });
        if (found == m_services.end())
            return false;
        const std::vector<ContractId> contracts = service->contracts();
        if (contracts.empty())
            return false;
        const ContractId base = baseContractId();
        for (ContractId contract : contracts) {
            if (contract != base)
                m_contracts.erase(contract);
        }
        owned = std::move(*found);
        m_services.erase(found);
    }
    owned->stop();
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

void* findApplicationService(ContractId contract) {
    const AppCoreCommon::RegistryLease lease = AppCoreCommon::leaseServiceRegistry();
    return lease ? lease->findService(contract) : nullptr;
}

} // namespace F2::services

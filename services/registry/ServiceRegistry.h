#pragma once

#include "services/registry/IService.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace F2::services {

// Owns the running services, in registration order, and maps each contract to the service registered
// last for it. Every operation holds one recursive mutex, so lookups work from any thread and a service's
// start may look other services up.
class ServiceRegistry {
public:
    ServiceRegistry();
    // Stops the services from the newest to the oldest, then destroys them from the oldest to the newest.
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // Starts and keeps `service`; true when kept. A service without contracts or whose start fails is
    // destroyed before this returns false.
    bool registerService(std::unique_ptr<IService> service);
    // Stops, unmaps and destroys a registered service; false when it is not registered.
    bool unregisterService(IService* service);
    // The interface registered for `contract`, or null.
    void* findService(ContractId contract) const;

    template <typename Interface> Interface* get() const {
        return static_cast<Interface*>(findService(contractId<Interface>()));
    }

    std::size_t serviceCount() const;

private:
    // Thomas Wang's 64-bit integer mix, truncated.
    struct ContractHash {
        std::size_t operator()(ContractId id) const noexcept;
    };

    mutable std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<IService>> m_services;
    std::unordered_map<ContractId, void*, ContractHash> m_contracts;
};

// The application core's registry; null while there is none.
ServiceRegistry* applicationRegistry();

// The service registered for `Interface` in the application core's registry; null when there is no
// registry or no such service. Look it up at each use rather than keeping it.
template <typename Interface> Interface* getService() {
    ServiceRegistry* registry = applicationRegistry();
    return registry ? registry->get<Interface>() : nullptr;
}
// Kept for the callers written against it; it checks the registry all the same.
template <typename Interface> Interface* getServiceUnchecked() {
    return getService<Interface>();
}

} // namespace F2::services

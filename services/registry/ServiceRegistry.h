#pragma once

#include "services/registry/IService.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace F2::services {

// Owns the running services, in registration order, and maps each contract to the service registered
// last for it. Registration and lookup hold one recursive mutex, so lookups work from any thread and a
// service's start may look other services up. Services stop with no lock held: a service's stop may join
// threads that look services up, and they find none.
class ServiceRegistry {
public:
    ServiceRegistry();
    // Shuts down.
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // Starts and keeps `service`; true when kept. A service without contracts or whose start fails is
    // destroyed before this returns false.
    // Refused after shutdown.
    bool registerService(std::unique_ptr<IService> service);
    // Unmaps, stops and destroys a registered service; false when it is not registered.
    bool unregisterService(IService* service);
    // Main thread. Unmaps every service, then stops them from the newest to the oldest and destroys them
    // from the oldest to the newest. Lookups from then on find nothing. Idempotent.
    void shutdown();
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
    bool m_shutDown = false;
    std::vector<std::unique_ptr<IService>> m_services;
    std::unordered_map<ContractId, void*, ContractHash> m_contracts;
};

// The application core's registry; null while there is none. Main thread: other threads use getService.
ServiceRegistry* applicationRegistry();

// The service registered for `contract` in the application core's registry; null when there is no
// registry (none yet, or released) or no such service. Any thread.
void* findApplicationService(ContractId contract);

// The service registered for `Interface` in the application core's registry; null when there is no
// registry or no such service. Any thread. Look it up at each use rather than keeping it.
template <typename Interface> Interface* getService() {
    return static_cast<Interface*>(findApplicationService(contractId<Interface>()));
}
// Kept for the callers written against it; it checks the registry all the same.
template <typename Interface> Interface* getServiceUnchecked() {
    return getService<Interface>();
}

} // namespace F2::services

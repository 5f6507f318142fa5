#pragma once

#include <cstdint>
#include <vector>

namespace F2::services {

class ServiceRegistry;

// The run-time id of a service interface: the address of a static object of that interface, unique and
// non-zero for the life of the process (not between runs; nothing stores it).
using ContractId = std::uintptr_t;
template <typename Interface> ContractId contractId() {
    static const char tag = 0;
    return reinterpret_cast<ContractId>(&tag);
}

// The head of every service interface. A service is created once, started by the registry that owns it,
// found by interface, and stopped before it is destroyed.
class IService {
public:
    virtual ~IService() = default;
    // The contracts this service answers for.
    virtual const std::vector<ContractId>& contracts() const = 0;
    // For logs.
    virtual const char* name() const = 0;
    // Called once, under the registry's (recursive) lock; a service that returns false is not kept.
    virtual bool start(ServiceRegistry& registry) = 0;
    virtual void stop() = 0;
    // This object as the interface of `contract` (cast to that interface first), or null.
    virtual void* query(ContractId contract) = 0;
};

// The contract of IService itself: never mapped to a service.
inline ContractId baseContractId() {
    return contractId<IService>();
}

} // namespace F2::services

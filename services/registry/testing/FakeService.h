#pragma once

#include "services/registry/IService.h"

#include <vector>

namespace F2::services::testing {

// The service head of a test stand-in for one interface: it answers for that interface only and starts
// without fail. The stand-in implements the interface's own operations.
template <class Interface> class FakeService : public Interface {
public:
    const std::vector<ContractId>& contracts() const override {
        static const std::vector<ContractId> ids{contractId<Interface>()};
        return ids;
    }
    const char* name() const override { return "FakeService"; }
    bool start(ServiceRegistry&) override { return true; }
    void stop() override {}
    void* query(ContractId contract) override {
        return contract == contractId<Interface>() ? static_cast<Interface*>(this) : nullptr;
    }
};

} // namespace F2::services::testing

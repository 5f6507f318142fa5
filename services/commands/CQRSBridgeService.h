#pragma once

#include "services/registry/ICQRSBridgeService.h"

namespace F2::services {

// Registered after the message queue service, whose bus the command model takes.
class CQRSBridgeService final : public ICQRSBridgeService {
public:
    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "CQRSBridgeService"; }
    // Makes a new command model over the message queue service's bus, replacing an earlier one.
    bool start(ServiceRegistry& registry) override;
    void stop() override {}
    void* query(ContractId contract) override;

    std::shared_ptr<VozModelCommandX> modelCommand() const override { return m_command; }

private:
    std::shared_ptr<VozModelCommandX> m_command;
};

} // namespace F2::services

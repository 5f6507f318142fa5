#pragma once

#include "services/registry/ICQRSBridgeService.h"

#include <functional>
#include <memory>

namespace F2 {
class MVMessageQueueImpl;
}

namespace F2::services {

// Registered after the message queue service, whose bus the model takes.
class CQRSBridgeService final : public ICQRSBridgeService {
public:
    // The query lives on a higher floor than this service, so its maker is handed in: the program installs
    // it before the services start (services/query does, see installModelQuery).
    using QueryMaker = std::function<std::shared_ptr<VozModelQueryX>(std::shared_ptr<MVMessageQueueImpl>)>;
    static void setQueryMaker(QueryMaker maker);

    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "CQRSBridgeService"; }
    // Makes a new query (when a maker is installed) and command model over the message queue service's
    // bus, replacing earlier ones.
    bool start(ServiceRegistry& registry) override;
    void stop() override {}
    void* query(ContractId contract) override;

    std::shared_ptr<VozModelCommandX> modelCommand() const override { return m_command; }
    std::shared_ptr<VozModelQueryX> modelQuery() const override { return m_query; }

private:
    std::shared_ptr<VozModelQueryX> m_query;
    std::shared_ptr<VozModelCommandX> m_command;
};

} // namespace F2::services

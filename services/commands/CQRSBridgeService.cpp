#include "services/commands/CQRSBridgeService.h"

#include "services/commands/VozModelCommandX.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"

namespace F2::services {

namespace {

CQRSBridgeService::QueryMaker& queryMaker() {
    static CQRSBridgeService::QueryMaker maker;
    return maker;
}

} // namespace

void CQRSBridgeService::setQueryMaker(QueryMaker maker) {
    queryMaker() = std::move(maker);
}

const std::vector<ContractId>& CQRSBridgeService::contracts() const {
    static const std::vector<ContractId> ids{contractId<ICQRSBridgeService>()};
    return ids;
}

bool CQRSBridgeService::start(ServiceRegistry& registry) {
    const auto* messages = registry.get<IMessageQueueService>();
    const std::shared_ptr<MVMessageQueueImpl> queue = messages ? messages->queue() : nullptr;
    m_command.reset();
    m_query.reset();
    if (queryMaker())
        m_query = queryMaker()(queue);
    m_command = std::make_shared<VozModelCommandX>(queue);
    return true;
}

void* CQRSBridgeService::query(ContractId contract) {
    return contract == contractId<ICQRSBridgeService>() ? static_cast<ICQRSBridgeService*>(this) : nullptr;
}

} // namespace F2::services

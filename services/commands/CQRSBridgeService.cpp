#include "services/commands/CQRSBridgeService.h"

#include "services/commands/VozModelCommandX.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"

namespace F2::services {

const std::vector<ContractId>& CQRSBridgeService::contracts() const {
    static const std::vector<ContractId> ids{contractId<ICQRSBridgeService>()};
    return ids;
}

bool CQRSBridgeService::start(ServiceRegistry& registry) {
    const auto* messages = registry.get<IMessageQueueService>();
    m_command = std::make_shared<VozModelCommandX>(messages ? messages->queue() : nullptr);
    return true;
}

void* CQRSBridgeService::query(ContractId contract) {
    return contract == contractId<ICQRSBridgeService>() ? static_cast<ICQRSBridgeService*>(this) : nullptr;
}

} // namespace F2::services

#include "services/registry/MessageQueueService.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "services/registry/ServiceRegistry.h"

namespace F2::services {

const std::vector<ContractId>& MessageQueueService::contracts() const {
    static const std::vector<ContractId> ids{contractId<IMessageQueueService>()};
    return ids;
}

bool MessageQueueService::start(ServiceRegistry& registry) {
    // One bus per registry: a second instance must not take the first one's place.
    const auto* registered = registry.get<IMessageQueueService>();
    if (m_queue || (registered && registered->queue()))
        return false;
    m_queue = std::make_shared<MVMessageQueueImpl>(queueName);
    return true;
}

void MessageQueueService::stop() {
    m_queue.reset();
}

void* MessageQueueService::query(ContractId contract) {
    if (contract == contractId<IMessageQueueService>())
        return static_cast<IMessageQueueService*>(this);
    return nullptr;
}

} // namespace F2::services

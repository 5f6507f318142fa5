#include "services/registry/CBase.h"

#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"

namespace F2 {

namespace {

std::shared_ptr<MVMessageQueueImpl> busOf(services::ServiceRegistry* registry) {
    if (!registry)
        return nullptr;
    auto* service = registry->get<services::IMessageQueueService>();
    return service ? service->queue() : nullptr;
}

} // namespace

CBase::CBase(std::string name)
    : CBase(std::move(name), services::applicationRegistry()) {}

CBase::CBase(std::string name, services::ServiceRegistry* registry)
    : m_self(this, [](CBase*) {})
    , m_registry(registry)
    , m_queue(busOf(registry))
    , m_subscriber(m_queue, std::move(name)) {}

CBase::~CBase() = default;

void CBase::disconnect(int id) {
    if (id > 0)
        m_connections.erase(static_cast<LockedHashMap<callback_base>::Id>(id));
}

} // namespace F2

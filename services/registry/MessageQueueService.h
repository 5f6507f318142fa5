#pragma once

#include "services/registry/IMessageQueueService.h"

namespace F2::services {

// Owns the main message bus. It is registered before any other service, since the others take the bus
// when they are built or started.
class MessageQueueService final : public IMessageQueueService {
public:
    static constexpr const char* queueName = "incoming";

    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "MessageQueueService"; }
    // False when a queue already exists (a second start, or a second instance).
    bool start(ServiceRegistry& registry) override;
    // Releases the queue; it goes when its last holder lets go.
    void stop() override;
    void* query(ContractId contract) override;

    std::shared_ptr<MVMessageQueueImpl> queue() const override { return m_queue; }

private:
    std::shared_ptr<MVMessageQueueImpl> m_queue;
};

} // namespace F2::services

#pragma once

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/core/AppCoreCommon.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/WSAPIService.h"

#include <memory>

namespace F2::services::wsapi::testing {

// An application core whose registry holds the message queue service and the real websocket API client;
// its frames drain that service's bus.
class WSAPIClientCore {
public:
    WSAPIClientCore() {
        auto registry = std::make_shared<ServiceRegistry>();
        registry->registerService(std::make_unique<MessageQueueService>());
        auto service = std::make_unique<WSAPIService>();
        client = service.get();
        registry->registerService(std::move(service));
        core.setMessageQueue(registry->get<IMessageQueueService>()->queue());
        core.setServiceRegistry(std::move(registry));
    }
    ~WSAPIClientCore() { stop(); }
    WSAPIClientCore(const WSAPIClientCore&) = delete;
    WSAPIClientCore& operator=(const WSAPIClientCore&) = delete;

    std::shared_ptr<MVMessageQueueImpl> bus() { return registry().get<IMessageQueueService>()->queue(); }
    ServiceRegistry& registry() { return *applicationRegistry(); }
    // Stops the services and lets the core go of them.
    void stop() {
        core.releaseServiceRegistry();
        core.setMessageQueue(nullptr);
    }

    AppCoreCommon core;
    WSAPIService* client = nullptr;
};

} // namespace F2::services::wsapi::testing

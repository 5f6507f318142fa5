#pragma once

#include "engine/core/AppCoreCommon.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/testing/RecordingWSAPIService.h"

#include <memory>

namespace F2::commands::testing {

// An application core whose registry holds a recording websocket API client, as the commands find it.
class CommandTestBench {
public:
    explicit CommandTestBench(bool withClient = true) {
        auto registry = std::make_shared<services::ServiceRegistry>();
        if (withClient) {
            auto recording = std::make_unique<services::wsapi::testing::RecordingWSAPIService>();
            client = recording.get();
            registry->registerService(std::move(recording));
        }
        core.setServiceRegistry(std::move(registry));
    }
    ~CommandTestBench() { core.setServiceRegistry(nullptr); }

    services::ServiceRegistry& registry() { return *services::applicationRegistry(); }
    const services::wsapi::testing::WireLog& wire() const { return *client->log; }

    AppCoreCommon core;
    services::wsapi::testing::RecordingWSAPIService* client = nullptr;
};

} // namespace F2::commands::testing

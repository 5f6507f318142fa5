#pragma once

#include "engine/core/AppCoreCommon.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozCommand.h"
#include "services/model/testing/FakeFeatures.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/registry/testing/FakeService.h"
#include "services/wsapi/testing/RecordingWSAPIService.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace F2::commands::testing {

using services::testing::FakeFeatures;

// The records a command hands to each of its five sinks.
struct RecordedSinks {
    std::vector<std::shared_ptr<const MVMessageData>> socket, model, api, socketDirect, http;

    std::vector<MessageSink> sinks() {
        auto into = [](std::vector<std::shared_ptr<const MVMessageData>>& list) {
            return [&list](const std::shared_ptr<const MVMessageData>& record) { list.push_back(record); };
        };
        return {into(socket), into(model), into(api), into(socketDirect), into(http)};
    }
};

// An application core whose registry holds a recording websocket API client, as the commands find it.
class CommandTestBench {
public:
    explicit CommandTestBench(bool withClient = true) {
        auto registry = std::make_shared<services::ServiceRegistry>();
        registry->registerService(std::make_unique<services::MessageQueueService>());
        auto fakeFeatures = std::make_unique<FakeFeatures>();
        features = fakeFeatures.get();
        registry->registerService(std::move(fakeFeatures));
        if (withClient) {
            auto recording = std::make_unique<services::wsapi::testing::RecordingWSAPIService>();
            client = recording.get();
            registry->registerService(std::move(recording));
        }
        core.setServiceRegistry(std::move(registry));
    }
    ~CommandTestBench() { core.setServiceRegistry(nullptr); }

    services::ServiceRegistry& registry() { return *services::applicationRegistry(); }
    std::shared_ptr<MVMessageQueueImpl> bus() {
        return registry().get<services::IMessageQueueService>()->queue();
    }
    const services::wsapi::testing::WireLog& wire() const { return *client->log; }

    AppCoreCommon core;
    services::wsapi::testing::RecordingWSAPIService* client = nullptr;
    FakeFeatures* features = nullptr;
};

} // namespace F2::commands::testing

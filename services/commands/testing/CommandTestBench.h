#pragma once

#include "engine/core/AppCoreCommon.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozCommand.h"
#include "services/model/IFeaturesService.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/registry/testing/FakeService.h"
#include "services/wsapi/testing/RecordingWSAPIService.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace F2::commands::testing {

// Feature flags the test switches.
class FakeFeatures : public services::testing::FakeService<services::IFeaturesService> {
public:
    bool isReady() const override { return ready; }
    std::vector<std::pair<std::int32_t, std::string>> listFeatures() const override {
        std::vector<std::pair<std::int32_t, std::string>> listed;
        for (const std::string& name : enabled)
            listed.emplace_back(1, name);
        return listed;
    }
    std::shared_ptr<const VozFeatureData> getFeature(const std::string& name,
                                                     std::int32_t version) const override {
        if (version != 1 || enabled.count(name) == 0)
            return nullptr;
        return std::make_shared<const VozFeatureData>(VozFeatureData{name, true, "enabled", "", "", 1});
    }
    std::shared_ptr<const VozFeatureData> getFeature(const std::string& name) const override {
        return getFeature(name, 1);
    }
    std::int32_t currentVersion(const std::string&) const override { return 1; }
    bool isInstrumentTypeEnabled(std::int32_t) const override { return false; }
    bool isEnabled(const std::string& name, std::int32_t version) const override {
        return getFeature(name, version) != nullptr;
    }
    bool isEnabled(const std::string& name) const override { return isEnabled(name, 1); }
    bool isNotDisabled(const std::string& name, std::int32_t version) const override {
        return ready && isEnabled(name, version);
    }
    bool isNotDisabled(const std::string& name) const override { return isNotDisabled(name, 1); }
    bool isLocallyOverridden(const std::string&, std::int32_t) const override { return false; }
    bool isLocallyOverridden(const std::string&) const override { return false; }
    std::optional<bool> isRegulated() const override { return std::nullopt; }
    std::string identity() const override { return identityText; }

    bool ready = true;
    std::set<std::string> enabled;
    std::string identityText;
};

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

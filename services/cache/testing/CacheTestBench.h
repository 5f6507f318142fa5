#pragma once

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/core/AppCoreCommon.h"
#include "services/commands/MVMessageData.h"
#include "services/model/IBalancesService.h"
#include "services/model/testing/FakeFeatures.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/registry/testing/FakeService.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace F2::cache::testing {

class FakeBalances : public services::testing::FakeService<services::IBalancesService> {
public:
    std::shared_ptr<const BalanceRecord> currentBalance() const override { return current; }
    std::vector<std::shared_ptr<const BalanceRecord>> balances() const override {
        return all.empty() ? IBalancesService::balances() : all;
    }
    bool isEmpty() const override { return !current; }
    std::shared_ptr<const BalanceRecord> firstRealBalance() const override { return firstReal; }
    bool hasMarginalBalance() const override { return marginal; }
    std::shared_ptr<const BalanceRecord> practiceBalance() const override { return practice; }
    double practiceTopUpAmount() const override { return topUp; }
    bool isPracticeBalanceDecreasable() const override { return decreasable; }

    std::shared_ptr<const BalanceRecord> current;
    std::vector<std::shared_ptr<const BalanceRecord>> all; // the current one alone while empty
    std::shared_ptr<const BalanceRecord> firstReal;
    bool marginal = false;
    std::shared_ptr<const BalanceRecord> practice;
    double topUp = 0;
    bool decreasable = false;
};

using services::testing::FakeFeatures;

// An application core whose registry holds the bus, balances and feature flags the model asks.
class CacheTestBench {
public:
    CacheTestBench() {
        auto registry = std::make_shared<services::ServiceRegistry>();
        registry->registerService(std::make_unique<services::MessageQueueService>());
        auto fakeBalances = std::make_unique<FakeBalances>();
        balances = fakeBalances.get();
        registry->registerService(std::move(fakeBalances));
        auto fakeFeatures = std::make_unique<FakeFeatures>();
        features = fakeFeatures.get();
        registry->registerService(std::move(fakeFeatures));
        core.setServiceRegistry(std::move(registry));
    }
    ~CacheTestBench() { core.setServiceRegistry(nullptr); }

    std::shared_ptr<MVMessageQueueImpl> bus() {
        return services::applicationRegistry()->get<services::IMessageQueueService>()->queue();
    }
    // Hands a record to the data handler of its name, as the websocket layer's records arrive, then runs
    // what the handler queued.
    void deliver(const std::string& name, const std::string& data,
                 const MVMessageData::Arguments& arguments = {}, std::uint32_t responseCode = 2000,
                 std::shared_ptr<const void> payload = nullptr) {
        bus()->post<EventMVMessage>(
            makeCacheMessage("1", name, data, responseCode, arguments, std::move(payload)));
        bus()->processTasks();
    }
    void selectBalance(std::int64_t id, const std::string& currency) {
        auto balance = std::make_shared<BalanceRecord>();
        balance->type = 1;
        balance->id = id;
        balance->currency = currency;
        balances->current = balance;
        balances->firstReal = balance;
    }

    AppCoreCommon core;
    FakeBalances* balances = nullptr;
    FakeFeatures* features = nullptr;
};

} // namespace F2::cache::testing

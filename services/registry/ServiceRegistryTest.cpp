#include "services/registry/ServiceRegistry.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/core/AppCoreCommon.h"
#include "services/registry/MessageQueueService.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string_view>
#include <thread>

namespace {

using namespace F2::services;
using F2::AppCoreCommon;
using ::testing::ElementsAre;

class IAlpha : public IService {};
class IBeta : public IService {};

// Records its life in a shared journal.
class FakeService : public IAlpha {
public:
    FakeService(std::string name, std::vector<ContractId> contracts, std::vector<std::string>& journal,
                bool startResult = true)
        : m_name(std::move(name))
        , m_contracts(std::move(contracts))
        , m_journal(journal)
        , m_startResult(startResult) {}
    ~FakeService() override { m_journal.push_back("destroy " + m_name); }

    const std::vector<ContractId>& contracts() const override { return m_contracts; }
    const char* name() const override { return m_name.c_str(); }
    bool start(ServiceRegistry& registry) override {
        m_journal.push_back("start " + m_name);
        if (onStart)
            onStart(registry);
        return m_startResult;
    }
    void stop() override { m_journal.push_back("stop " + m_name); }
    void* query(ContractId contract) override {
        return contract == contractId<IAlpha>() ? static_cast<IAlpha*>(this) : nullptr;
    }

    std::function<void(ServiceRegistry&)> onStart;

private:
    std::string m_name;
    std::vector<ContractId> m_contracts;
    std::vector<std::string>& m_journal;
    bool m_startResult;
};

class ServiceRegistryTest : public ::testing::Test {
protected:
    std::unique_ptr<FakeService> make(std::string name, std::vector<ContractId> contracts,
                                      bool startResult = true) {
        return std::make_unique<FakeService>(std::move(name), std::move(contracts), m_journal, startResult);
    }

    std::vector<std::string> m_journal;
    std::unique_ptr<ServiceRegistry> m_registry = std::make_unique<ServiceRegistry>();
};

TEST_F(ServiceRegistryTest, TheLastServiceForAContractWinsAndUnregisteringItLeavesNone) {
    auto first = make("first", {contractId<IAlpha>()});
    auto second = make("second", {contractId<IAlpha>()});
    auto* secondRaw = second.get();
    ASSERT_TRUE(m_registry->registerService(std::move(first)));
    ASSERT_TRUE(m_registry->registerService(std::move(second)));
    EXPECT_EQ(m_registry->get<IAlpha>(), secondRaw);
    EXPECT_EQ(m_registry->serviceCount(), 2u);

    EXPECT_TRUE(m_registry->unregisterService(secondRaw));
    EXPECT_EQ(m_registry->get<IAlpha>(), nullptr);
    EXPECT_FALSE(m_registry->unregisterService(secondRaw));
    EXPECT_THAT(m_journal, ElementsAre("start first", "start second", "stop second", "destroy second"));
}

TEST_F(ServiceRegistryTest, ServicesThatCannotBeKeptAreDestroyedAtOnce) {
    EXPECT_FALSE(m_registry->registerService(make("no contracts", {})));
    EXPECT_FALSE(m_registry->registerService(make("fails", {contractId<IAlpha>()}, false)));
    EXPECT_FALSE(m_registry->registerService(nullptr));
    EXPECT_THAT(m_journal, ElementsAre("destroy no contracts", "start fails", "destroy fails"));
    EXPECT_EQ(m_registry->get<IAlpha>(), nullptr);
    EXPECT_EQ(m_registry->serviceCount(), 0u);
}

TEST_F(ServiceRegistryTest, ShutdownStopsNewestFirstAndDestroysOldestFirst) {
    m_registry->registerService(make("a", {contractId<IAlpha>()}));
    m_registry->registerService(make("hidden", {baseContractId()}));
    m_registry->registerService(make("c", {contractId<IBeta>()}));
    EXPECT_EQ(m_registry->serviceCount(), 3u);
    EXPECT_EQ(m_registry->findService(baseContractId()), nullptr);
    m_journal.clear();

    m_registry.reset();
    EXPECT_THAT(m_journal,
                ElementsAre("stop c", "stop hidden", "stop a", "destroy a", "destroy hidden", "destroy c"));
}

TEST_F(ServiceRegistryTest, AServiceMayLookOthersUpWhileItStarts) {
    ASSERT_TRUE(m_registry->registerService(std::make_unique<MessageQueueService>()));
    std::shared_ptr<F2::MVMessageQueueImpl> seen;
    auto dependent = make("dependent", {contractId<IAlpha>()});
    dependent->onStart = [&](ServiceRegistry& registry) {
        if (auto* queues = registry.get<IMessageQueueService>())
            seen = queues->queue();
    };
    ASSERT_TRUE(m_registry->registerService(std::move(dependent)));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->name(), "incoming");
}

TEST_F(ServiceRegistryTest, ASecondMessageQueueServiceIsRefusedAndTheFirstQueueStays) {
    ASSERT_TRUE(m_registry->registerService(std::make_unique<MessageQueueService>()));
    auto* service = m_registry->get<IMessageQueueService>();
    const auto queue = service->queue();
    EXPECT_FALSE(m_registry->registerService(std::make_unique<MessageQueueService>()));
    EXPECT_EQ(m_registry->get<IMessageQueueService>(), service);
    EXPECT_EQ(service->queue(), queue);

    // Stopping releases the queue; holders keep theirs.
    m_registry->unregisterService(service);
    EXPECT_EQ(queue.use_count(), 1);
}

// Runs `step`, ending the test program when it has not returned after ten seconds: a deadlock then
// reads as a failure instead of a hang.
void runWithin10Seconds(const char* what, const std::function<void()>& step) {
    std::promise<void> finished;
    std::thread watchdog([what, done = finished.get_future()] {
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            std::fprintf(stderr, "%s did not return: deadlock\n", what);
            std::_Exit(1);
        }
    });
    step();
    finished.set_value();
    watchdog.join();
}

// A service with a worker thread that, once told to stop, looks services up, both through the registry
// that started it and through the application's, and counts what it found; stop() joins the worker.
class WorkerService : public IBeta {
public:
    explicit WorkerService(std::atomic<int>& found)
        : m_found(found) {}
    const std::vector<ContractId>& contracts() const override { return m_contracts; }
    const char* name() const override { return "worker"; }
    bool start(ServiceRegistry& registry) override {
        m_worker = std::thread([this, &registry] {
            while (!m_stopping)
                std::this_thread::yield();
            m_found += (registry.get<IBeta>() != nullptr) + (getService<IBeta>() != nullptr);
        });
        return true;
    }
    void stop() override {
        m_stopping = true;
        m_worker.join();
    }
    void* query(ContractId contract) override {
        return contract == contractId<IBeta>() ? static_cast<IBeta*>(this) : nullptr;
    }

private:
    std::atomic<int>& m_found;
    std::vector<ContractId> m_contracts{contractId<IBeta>()};
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;
};

TEST(ServiceShutdown, AServiceMayJoinAWorkerThatLooksServicesUpWhileItStops) {
    F2::AppCoreCommon core;
    for (const char* way : {"unregisterService", "destruction", "the core's release"}) {
        SCOPED_TRACE(way);
        std::atomic<int> found{0};
        auto registry = std::make_shared<ServiceRegistry>();
        auto service = std::make_unique<WorkerService>(found);
        IService* raw = service.get();
        ASSERT_TRUE(registry->registerService(std::move(service)));
        core.setServiceRegistry(registry);
        runWithin10Seconds(way, [&] {
            if (way == std::string_view("unregisterService")) {
                EXPECT_TRUE(registry->unregisterService(raw));
            } else if (way == std::string_view("destruction")) {
                core.setServiceRegistry(nullptr);
                registry.reset();
            } else {
                registry.reset();
                core.releaseServiceRegistry();
            }
        });
        EXPECT_EQ(found.load(), 0) << "a stopping service was still found";
        core.releaseServiceRegistry();
    }
}

TEST(ServiceLookup, AWorkerLookingUpWhileTheRegistryIsReleasedFindsNothingAfterwards) {
    F2::AppCoreCommon core;
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::atomic<int> foundAfterRelease{0};
    std::atomic<std::uint64_t> lookups{0};
    std::thread worker([&] {
        while (!done) {
            const bool after = released.load();
            if (getService<IMessageQueueService>() && after)
                ++foundAfterRelease;
            ++lookups;
        }
    });
    for (int round = 0; round < 300; ++round) {
        auto registry = std::make_shared<ServiceRegistry>();
        ASSERT_TRUE(registry->registerService(std::make_unique<MessageQueueService>()));
        core.setServiceRegistry(std::move(registry));
        // Let the worker find the service at least once in this round.
        const std::uint64_t seen = lookups.load();
        while (lookups.load() < seen + 2)
            std::this_thread::yield();
        core.releaseServiceRegistry();
        EXPECT_EQ(AppCoreCommon::serviceRegistry(), nullptr);
    }
    released = true;
    const std::uint64_t seen = lookups.load();
    while (lookups.load() < seen + 100)
        std::this_thread::yield();
    done = true;
    worker.join();
    EXPECT_EQ(foundAfterRelease.load(), 0);
}

TEST(ServiceLookup, FindsNothingWithoutAnApplicationRegistry) {
    EXPECT_EQ(getService<IMessageQueueService>(), nullptr);
    EXPECT_EQ(getServiceUnchecked<IMessageQueueService>(), nullptr);
}

} // namespace

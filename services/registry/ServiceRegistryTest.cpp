#include "services/registry/ServiceRegistry.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "services/registry/MessageQueueService.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace F2::services;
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

TEST(ServiceLookup, FindsNothingWithoutAnApplicationRegistry) {
    EXPECT_EQ(getService<IMessageQueueService>(), nullptr);
    EXPECT_EQ(getServiceUnchecked<IMessageQueueService>(), nullptr);
}

} // namespace

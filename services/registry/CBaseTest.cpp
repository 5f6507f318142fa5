#include "services/registry/CBase.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace F2;
using ::testing::ElementsAre;

ZR_MESSAGE(EventRefresh, int);

class CBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_registry.registerService(std::make_unique<services::MessageQueueService>()));
        m_bus = m_registry.get<services::IMessageQueueService>()->queue();
    }

    services::ServiceRegistry m_registry;
    std::shared_ptr<MVMessageQueueImpl> m_bus;
    std::vector<std::string> m_calls;
};

TEST_F(CBaseTest, HandlersFollowTheControllerAndResubscribingReplaces) {
    std::weak_ptr<CBase> weak;
    {
        CBase controller("CTest", &m_registry);
        weak = controller.weakSelf();
        EXPECT_EQ(controller.messageQueue(), m_bus);
        controller.subscribe<EventRefresh>([&](int n) { m_calls.push_back("old"); });
        controller.subscribe<EventRefresh>([&](int n) { m_calls.push_back("new " + std::to_string(n)); });
        controller.post<EventRefresh>(1);
        controller.postLater<EventRefresh>(2);
        m_bus->processTasks();
        EXPECT_FALSE(weak.expired());
    }
    EXPECT_TRUE(weak.expired());
    m_bus->post<EventRefresh>(3);
    EXPECT_THAT(m_calls, ElementsAre("new 1", "new 2"));
    EXPECT_EQ(m_bus->handlerCount<EventRefresh>(), 0u);
}

TEST_F(CBaseTest, ConnectionsLiveUnderIdsUntilDisconnectedOrCleared) {
    F2::signal<void(int)> changed;
    CBase controller("CTest", &m_registry);
    controller.subscribe<EventRefresh>([&](int) { m_calls.push_back("bus"); });
    const int first = controller.connect(changed, [&](int n) { m_calls.push_back("first"); });
    const int second = controller.connect(changed, [&](int n) { m_calls.push_back("second"); });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    controller.disconnect(first);
    controller.disconnect(99);
    changed.emit(1);
    EXPECT_THAT(m_calls, ElementsAre("second"));

    controller.clearConnections();
    changed.emit(2);
    m_bus->post<EventRefresh>(1);
    EXPECT_THAT(m_calls, ElementsAre("second", "bus"));
}

TEST(CBaseWithoutRegistry, WorksWithoutABus) {
    F2::signal<void()> fired;
    int calls = 0;
    CBase controller("", nullptr);
    EXPECT_EQ(controller.messageQueue(), nullptr);
    EXPECT_FALSE(controller.subscribe<EventRefresh>([](int) {}));
    controller.post<EventRefresh>(1);
    controller.postLater<EventRefresh>(1);
    controller.connect(fired, [&] { ++calls; });
    fired.emit();
    EXPECT_EQ(calls, 1);

    CBase applicationController("CNoCore");
    EXPECT_EQ(applicationController.serviceRegistry(), nullptr);
}

} // namespace

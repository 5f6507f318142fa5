#include "engine/base/MVMessageSubscriber.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace F2;
using ::testing::ElementsAre;

ZR_MESSAGE(EventPing, int);
ZR_MESSAGE(CommandPong);

class SubscriberTest : public ::testing::Test {
protected:
    std::shared_ptr<MVMessageQueueImpl> m_bus = std::make_shared<MVMessageQueueImpl>("incoming");
    MVMessageSubscriber m_subscriber{m_bus, "SubscriberTest"};
    std::vector<std::string> m_calls;
};

TEST_F(SubscriberTest, SubscribingATypeAgainReplacesTheEarlierHandler) {
    m_subscriber.subscribe<EventPing>([&](int n) { m_calls.push_back("first"); });
    m_subscriber.subscribe<EventPing>([&](int n) { m_calls.push_back("second"); });
    m_bus->post<EventPing>(1);
    EXPECT_THAT(m_calls, ElementsAre("second"));
    EXPECT_EQ(m_bus->handlerCount<EventPing>(), 1u);
}

TEST_F(SubscriberTest, AHandlerMayUnsubscribeItselfForAOneShot) {
    m_subscriber.subscribe<EventPing>([&](int n) {
        m_subscriber.unsubscribe<EventPing>();
        m_calls.push_back("ping " + std::to_string(n));
    });
    m_bus->post<EventPing>(1);
    m_bus->post<EventPing>(2);
    EXPECT_THAT(m_calls, ElementsAre("ping 1"));
    EXPECT_FALSE(m_subscriber.isSubscribed<EventPing>());
}

TEST_F(SubscriberTest, AHandlerMayReplaceItselfWhileRunning) {
    m_subscriber.subscribe<EventPing>([&](int) {
        m_calls.push_back("old");
        m_subscriber.subscribe<EventPing>([&](int) { m_calls.push_back("new"); });
    });
    m_bus->post<EventPing>(1);
    m_bus->post<EventPing>(2);
    EXPECT_THAT(m_calls, ElementsAre("old", "new"));
}

TEST_F(SubscriberTest, ClearingOrDestroyingTheSubscriberUnregistersEverything) {
    m_subscriber.subscribe<EventPing>([&](int) { m_calls.push_back("ping"); });
    m_subscriber.subscribe<CommandPong>([&] { m_calls.push_back("pong"); });
    {
        MVMessageSubscriber other(m_bus, "other");
        other.subscribe<EventPing>([&](int) { m_calls.push_back("other"); });
    }
    m_subscriber.clear();
    m_bus->post<EventPing>(1);
    m_bus->post<CommandPong>();
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(m_bus->handlerCount<EventPing>(), 0u);
}

TEST_F(SubscriberTest, RebindingToAnotherQueueDropsTheOldHandlers) {
    auto other = std::make_shared<MVMessageQueueImpl>("other");
    m_subscriber.subscribe<EventPing>([&](int) { m_calls.push_back("old queue"); });
    m_subscriber.setQueue(other);
    m_subscriber.subscribe<EventPing>([&](int) { m_calls.push_back("new queue"); });
    m_bus->post<EventPing>(1);
    other->post<EventPing>(1);
    EXPECT_THAT(m_calls, ElementsAre("new queue"));
}

TEST(SubscriberWithoutQueue, RegistersNothing) {
    MVMessageSubscriber subscriber(nullptr, "");
    EXPECT_FALSE(subscriber.subscribe<EventPing>([](int) {}));
    EXPECT_EQ(subscriber.size(), 0u);
}

} // namespace

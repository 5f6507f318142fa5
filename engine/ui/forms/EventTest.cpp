#include "engine/ui/forms/Event.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

TEST(EventTest, HandlersRunInConnectionOrderWithGrowingIds) {
    Event<unsigned int> event;
    Calls calls;
    const EventConnection a =
        event.connectFunctor([&](unsigned int i) { calls.push_back("a" + std::to_string(i)); });
    const EventConnection b =
        event.connectFunctor([&](unsigned int i) { calls.push_back("b" + std::to_string(i)); });
    EXPECT_EQ(a.id(), 1u);
    EXPECT_EQ(b.id(), 2u);
    event.fire(7);
    EXPECT_EQ(calls, (Calls{"a7", "b7"}));
}

// Changes made while firing wait for the end of the firing: a new handler runs from the next firing on, a
// removed one still runs in this one, and one made and dropped in the same firing leaves nothing behind.
TEST(EventTest, ConnectAndDisconnectWhileFiring) {
    Event<> event;
    Calls calls;
    std::uint32_t laterId = 0;
    bool once = true;
    (void)event.connectFunctor([&] {
        calls.push_back("first");
        if (!once)
            return;
        once = false;
        (void)event.connectFunctor([&] { calls.push_back("added"); });
        event.disconnect(laterId);
        const EventConnection dropped = event.connectFunctor([&] { calls.push_back("dropped"); });
        event.disconnect(dropped.id());
    });
    laterId = event.connectFunctor([&] { calls.push_back("later"); }).id();

    event.fire();
    EXPECT_EQ(calls, (Calls{"first", "later"}));
    EXPECT_EQ(Event<>::pendingCountForTesting(), 0u);
    calls.clear();
    event.fire();
    EXPECT_EQ(calls, (Calls{"first", "added"}));
    EXPECT_EQ(event.connectionCount(), 2u);
}

TEST(EventTest, DisconnectCancelsOnlyItsOwnEventsQueuedAddition) {
    Event<> a;
    Event<> b;
    std::uint32_t idA = 0;
    std::uint32_t idB = 0;
    (void)a.connectFunctor([&] {
        if (idA != 0)
            return;
        idA = a.connectFunctor([] {}).id();
        b.fire();
    });
    // Inside both firings: each event holds a queued addition with id 2.
    (void)b.connectFunctor([&] {
        if (idB != 0)
            return;
        idB = b.connectFunctor([] {}).id();
        ASSERT_EQ(idA, idB);
        a.disconnect(idA);
    });
    a.fire();
    EXPECT_EQ(a.connectionCount(), 1u);
    EXPECT_EQ(b.connectionCount(), 2u);
    EXPECT_EQ(Event<>::pendingCountForTesting(), 0u);
}

TEST(EventTest, DestroyingAnEventLeavesOtherEventsQueuedChangesInOrder) {
    Event<> keep;
    Calls calls;
    auto doomed = std::make_unique<Event<>>();
    (void)keep.connectFunctor([&] {
        if (!doomed)
            return;
        (void)keep.connectFunctor([&] { calls.push_back("k1"); });
        (void)doomed->connectFunctor([&] { calls.push_back("d"); });
        (void)keep.connectFunctor([&] { calls.push_back("k2"); });
        doomed.reset();
    });
    keep.fire();
    keep.fire();
    EXPECT_EQ(calls, (Calls{"k1", "k2"}));
    EXPECT_EQ(Event<>::pendingCountForTesting(), 0u);
}

TEST(EventTest, OwningConnectionsDisconnectWhenResetOrReassigned) {
    Event<> event;
    int calls = 0;
    {
        // The connection connect returns does not own: dropping it keeps the handler.
        (void)event.connectFunctor([&] { ++calls; });
    }
    EventConnection owned = EventConnection::owned();
    owned = event.connectFunctor([&] { calls += 10; });
    event.fire();
    EXPECT_EQ(calls, 11);
    owned = event.connectFunctor([&] { calls += 100; });
    event.fire();
    EXPECT_EQ(calls, 112);
    owned.reset();
    event.fire();
    EXPECT_EQ(calls, 113);
    EXPECT_EQ(event.connectionCount(), 1u);
}

// A handler that fires its own event again (a combo box whose handler changes the current item) and a
// later handler that disconnects: the outer firing goes on over the same handlers, and the changes apply
// once the outermost firing ends.
TEST(EventTest, FiringAgainFromAHandlerIsSafe) {
    Event<unsigned int> event;
    Calls calls;
    std::uint32_t victim = 0;
    (void)event.connectFunctor([&](unsigned int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth == 0)
            event.fire(1);
    });
    (void)event.connectFunctor([&](unsigned int depth) {
        calls.push_back("remover" + std::to_string(depth));
        event.disconnect(victim);
        (void)event.connectFunctor([&](unsigned int d) { calls.push_back("new" + std::to_string(d)); });
    });
    victim =
        event.connectFunctor([&](unsigned int depth) { calls.push_back("victim" + std::to_string(depth)); })
            .id();
    event.fire(0);
    EXPECT_EQ(calls, (Calls{"outer0", "outer1", "remover1", "victim1", "remover0", "victim0"}));
    EXPECT_FALSE(event.isFiring());
    EXPECT_EQ(Event<unsigned int>::pendingCountForTesting(), 0u);
    EXPECT_EQ(event.connectionCount(), 4u);
}

// A handler that destroys the event it is called by (a list rebuilt from its own click): the firing stops
// after it and touches nothing of the gone event; the handler itself lives until it returns.
TEST(EventTest, DestroyingTheEventFromItsHandlerStopsTheFiring) {
    auto event = std::make_unique<Event<>>();
    Calls calls;
    std::string captured = "capture survives";
    (void)event->connectFunctor([&, captured] {
        (void)event->connectFunctor([] {});
        event.reset();
        calls.push_back(captured);
    });
    (void)event->connectFunctor([&] { calls.push_back("after"); });
    event->fire();
    EXPECT_EQ(calls, (Calls{"capture survives"}));
    EXPECT_EQ(Event<>::pendingCountForTesting(), 0u);
}

TEST(EventTest, DestroyingTheEventInsideANestedFiringStopsEveryLevel) {
    auto event = std::make_unique<Event<int>>();
    Calls calls;
    (void)event->connectFunctor([&](int depth) {
        calls.push_back("h" + std::to_string(depth));
        if (depth == 0)
            event->fire(1);
        else
            event.reset();
    });
    (void)event->connectFunctor([&](int depth) { calls.push_back("second" + std::to_string(depth)); });
    event->fire(0);
    EXPECT_EQ(calls, (Calls{"h0", "h1"}));
}

} // namespace

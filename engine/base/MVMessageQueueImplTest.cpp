#include "engine/base/MVMessageQueueImpl.h"

#include "engine/base/Logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numeric>
#include <spdlog/sinks/base_sink.h>
#include <thread>
#include <vector>

namespace F2 {
// The websocket layer's record, reduced to what the bus reads.
class MVMessageData {
public:
    std::string name;
};
} // namespace F2

namespace {

using namespace F2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

ZR_MESSAGE(EventSample, int, std::string);
ZR_MESSAGE(CommandSample, int, std::string);
ZR_MESSAGE(EventNoFields);

// Keeps the raw text of every line written while it is installed.
class CapturingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return m_lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        m_lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

private:
    std::vector<std::string> m_lines;
};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousLevel = getLogger().level();
        setLogLevel(spdlog::level::trace);
        addLogSink(m_sink);
    }
    void TearDown() override {
        removeLogSink(m_sink);
        setLogLevel(m_previousLevel);
    }

    std::shared_ptr<CapturingSink> m_sink = std::make_shared<CapturingSink>();
    spdlog::level::level_enum m_previousLevel = spdlog::level::info;
    MVMessageQueueImpl m_bus{"incoming"};
};

TEST_F(BusTest, PostCallsHandlersInRegistrationOrderAndLogsTheDispatch) {
    std::vector<std::string> calls;
    auto first = m_bus.subscribe<EventSample>(
        [&](int n, std::string s) { calls.push_back("1:" + s + std::to_string(n)); });
    auto second =
        m_bus.addHandler<EventSample>([&](int n, const std::string& s) { calls.push_back("2:" + s); });
    auto command = m_bus.subscribe<CommandSample>([&](int, std::string) { calls.push_back("command"); });
    auto bare = m_bus.subscribe<EventNoFields>([&] { calls.push_back("bare"); });

    m_bus.post<EventSample>(7, "x");
    m_bus.post<CommandSample>(1, std::string("c"));
    m_bus.post<EventNoFields>();

    EXPECT_THAT(calls, ElementsAre("1:x7", "2:x", "command", "bare"));
    EXPECT_THAT(m_sink->lines(),
                ElementsAre("Executing EVENT: EventSample", "Executing COMMAND: CommandSample",
                            "Executing EVENT: EventNoFields"));
}

TEST_F(BusTest, PostWithoutHandlersOnlyLogs) {
    m_bus.post<CommandSample>(1, "nobody");
    EXPECT_THAT(m_sink->lines(), ElementsAre("Executing COMMAND: CommandSample"));
}

TEST_F(BusTest, EachHandlerGetsItsOwnCopyOfTheFields) {
    std::vector<std::string> seen;
    auto mutating = m_bus.subscribe<EventSample>([&](int, std::string s) {
        s += "-changed";
        seen.push_back(s);
    });
    auto reading = m_bus.subscribe<EventSample>([&](int, const std::string& s) { seen.push_back(s); });
    m_bus.post<EventSample>(0, "text");
    EXPECT_THAT(seen, ElementsAre("text-changed", "text"));
}

TEST_F(BusTest, ChangesMadeDuringADeliveryApplyFromTheNextOne) {
    std::vector<std::string> calls;
    std::shared_ptr<MVMessageHandlerImpl<EventSample>> self, later, added;
    self = m_bus.subscribe<EventSample>([&](int, std::string) {
        calls.push_back("self");
        self.reset();  // unsubscribes itself
        later.reset(); // and a handler still to come in this delivery
        added = m_bus.subscribe<EventSample>([&](int, std::string) { calls.push_back("added"); });
    });
    later = m_bus.subscribe<EventSample>([&](int, std::string) { calls.push_back("later"); });

    m_bus.post<EventSample>(1, "");
    EXPECT_THAT(calls, ElementsAre("self", "later"));

    calls.clear();
    m_bus.post<EventSample>(2, "");
    EXPECT_THAT(calls, ElementsAre("added"));
    EXPECT_EQ(m_bus.handlerCount<EventSample>(), 1u);
}

TEST_F(BusTest, DestroyedHandlersAreSkippedAndTheOthersKeepTheirOrder) {
    std::vector<int> calls;
    std::vector<std::shared_ptr<MVMessageHandlerImpl<EventSample>>> handlers;
    for (int i = 0; i < 12; ++i) // more than the snapshot keeps inline
        handlers.push_back(
            m_bus.subscribe<EventSample>([&calls, i](int, std::string) { calls.push_back(i); }));
    handlers[1].reset();
    handlers[10].reset();

    m_bus.post<EventSample>(0, "");
    EXPECT_THAT(calls, ElementsAre(0, 2, 3, 4, 5, 6, 7, 8, 9, 11));
    EXPECT_EQ(m_bus.handlerCount<EventSample>(), 10u);
}

TEST_F(BusTest, CommandsAndEventsWithTheSameFieldsStayApart) {
    int events = 0, commands = 0;
    auto event = m_bus.subscribe<EventSample>([&](int, std::string) { ++events; });
    auto command = m_bus.subscribe<CommandSample>([&](int, std::string) { ++commands; });
    m_bus.post<CommandSample>(0, "");
    m_bus.post<CommandSample>(0, "");
    m_bus.post<EventSample>(0, "");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(commands, 2);
}

TEST_F(BusTest, QueuedDeliveryRunsOnlyWhenTheTasksAreProcessed) {
    std::vector<std::string> calls;
    auto handler =
        m_bus.subscribe<EventSample>([&](int n, std::string s) { calls.push_back(s + std::to_string(n)); });

    m_bus.postLater<EventSample>(1, "a");
    std::string moved = "b";
    m_bus.postAsync<EventSample>(2, moved);
    moved = "changed after posting";
    m_bus.postDeferred<EventSample>(3, "c");
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_THAT(m_sink->lines(), IsEmpty());

    EXPECT_EQ(m_bus.processTasks(), 3u);
    EXPECT_THAT(calls, ElementsAre("a1", "b2", "c3"));
    EXPECT_EQ(m_sink->lines().size(), 3u);
    EXPECT_EQ(m_bus.processTasks(), 0u);
}

TEST_F(BusTest, TasksPushedWhileDrainingWaitForTheNextDrain) {
    std::vector<int> order;
    m_bus.pushTask([&] {
        order.push_back(1);
        m_bus.pushTask([&] { order.push_back(3); });
    });
    m_bus.pushTask([&] { order.push_back(2); });
    EXPECT_EQ(m_bus.processTasks(), 2u);
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_EQ(m_bus.processTasks(), 1u);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));

    // A task that queues itself again runs once a drain (bounded, so that a drain that does not stop
    // fails rather than hangs).
    int runs = 0;
    std::function<void()> again = [&] {
        if (++runs < 100)
            m_bus.pushTask(again);
    };
    m_bus.pushTask(again);
    EXPECT_EQ(m_bus.processTasks(), 1u);
    EXPECT_EQ(m_bus.processTasks(), 1u);
    EXPECT_EQ(runs, 2);
    m_bus.incoming().clear();
}

TEST_F(BusTest, ATimedDrainStopsAtItsBudgetAndLeavesTheRestInOrder) {
    using namespace std::chrono_literals;
    // Each task takes a millisecond or more: a drain of 5 ms runs at most five of them.
    constexpr int tasks = 40;
    std::vector<int> order;
    for (int i = 0; i < tasks; ++i)
        m_bus.pushTask([&order, i] {
            std::this_thread::sleep_for(1ms);
            order.push_back(i);
        });
    const std::size_t first = m_bus.processTasks(5ms);
    EXPECT_GE(first, 1u);
    EXPECT_LE(first, 5u);
    EXPECT_EQ(order.size(), first);
    EXPECT_EQ(m_bus.incoming().size(), tasks - first);
    // A spent budget still lets one task run.
    EXPECT_EQ(m_bus.processTasks(0ns), 1u);
    while (m_bus.processTasks(5ms) > 0) {
    }
    std::vector<int> expected(tasks);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
}

TEST_F(BusTest, QueuedPostsFromWorkerThreadsAllArriveOnTheDrainingThread) {
    constexpr int threads = 4, perThread = 500;
    std::vector<int> next(threads, 0);
    bool inOrder = true;
    int received = 0;
    const auto mainThread = std::this_thread::get_id();
    bool onMainThread = true;
    auto handler = m_bus.subscribe<EventSample>([&](int producer, std::string value) {
        inOrder = inOrder && std::stoi(value) == next[producer]++;
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        ++received;
    });

    std::vector<std::thread> producers;
    for (int p = 0; p < threads; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < perThread; ++i)
                m_bus.postLater<EventSample>(p, std::to_string(i));
        });
    while (received < threads * perThread)
        m_bus.processTasks();
    for (auto& producer : producers)
        producer.join();

    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(onMainThread);
}

TEST_F(BusTest, DataRecordsReachTheHandlerBoundToTheirName) {
    std::vector<std::string> calls;
    m_bus.setDataHandler("SOCKET profile",
                         [&](const std::shared_ptr<const MVMessageData>& r) { calls.push_back("old"); });
    m_bus.setDataHandler("SOCKET profile", [&](const std::shared_ptr<const MVMessageData>& r) {
        calls.push_back("new " + r->name);
    });

    m_bus.post<EventMVMessage>(std::make_shared<const MVMessageData>(MVMessageData{"SOCKET profile"}));
    m_bus.post<EventMVMessage>(std::make_shared<const MVMessageData>(MVMessageData{"SOCKET unknown"}));
    m_bus.post<EventMVMessage>(nullptr);

    EXPECT_THAT(calls, ElementsAre("new SOCKET profile"));
    EXPECT_THAT(m_sink->lines(),
                ElementsAre("Executing EVENT: EventMVMessage", "DATA handler: SOCKET profile",
                            "Executing EVENT: EventMVMessage", "Executing EVENT: EventMVMessage"));

    m_bus.setDataHandler("SOCKET profile", nullptr);
    EXPECT_FALSE(m_bus.hasDataHandler("SOCKET profile"));
}

TEST(BusLifetime, HandlersAndQueuedTasksMayOutliveNothingTheyNeed) {
    std::shared_ptr<MVMessageHandlerImpl<EventSample>> survivor;
    int calls = 0;
    {
        MVMessageQueueImpl bus("short-lived");
        survivor = bus.subscribe<EventSample>([&](int, std::string) { ++calls; });
        // A queued task holding a handler: dropped unrun with the bus.
        bus.pushTask([keep = bus.subscribe<EventNoFields>([] {})] {});
        bus.postLater<EventSample>(1, "never");
    }
    survivor.reset();
    EXPECT_EQ(calls, 0);
}

} // namespace

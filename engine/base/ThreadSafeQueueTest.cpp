#include "engine/base/ThreadSafeQueue.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using F2::ThreadSafeQueue;

TEST(ThreadSafeQueue, SeveralProducersKeepTheirOwnOrderAndLoseNothing) {
    constexpr int producers = 8, perProducer = 2000;
    ThreadSafeQueue<std::pair<int, int>> queue;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i)
                queue.push({p, i});
        });

    std::vector<int> next(producers, 0);
    for (int received = 0; received < producers * perProducer; ++received) {
        auto [producer, value] = queue.waitPop();
        ASSERT_EQ(value, next[producer]) << "producer " << producer;
        ++next[producer];
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.pushedCount(), std::uint64_t(producers * perProducer));
}

TEST(ThreadSafeQueue, AWaitingConsumerWakesForAPush) {
    ThreadSafeQueue<std::string> queue;
    std::string received;
    std::thread consumer([&] { received = queue.waitPop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    queue.push("hello");
    consumer.join();
    EXPECT_EQ(received, "hello");
    EXPECT_FALSE(queue.waitPopFor(std::chrono::milliseconds(1)).has_value());
}

TEST(ThreadSafeQueue, TryPopGivesUpWhileAnotherThreadHoldsTheLock) {
    struct SlowToMove {
        std::atomic<bool>* moving;
        std::atomic<bool>* release;
        SlowToMove(std::atomic<bool>* m, std::atomic<bool>* r)
            : moving(m)
            , release(r) {}
        SlowToMove(SlowToMove&& other) noexcept
            : moving(other.moving)
            , release(other.release) {
            // Holds the queue's lock (it runs inside push) until released.
            if (moving && release) {
                *moving = true;
                while (!*release)
                    std::this_thread::yield();
            }
        }
        SlowToMove& operator=(SlowToMove&& other) noexcept {
            moving = other.moving;
            release = other.release;
            return *this;
        }
    };
    ThreadSafeQueue<SlowToMove> queue;
    queue.emplace(nullptr, nullptr);
    std::atomic<bool> moving{false}, release{false};
    std::thread pusher([&] { queue.push(SlowToMove(&moving, &release)); });
    while (!moving)
        std::this_thread::yield();

    SlowToMove out(nullptr, nullptr);
    EXPECT_FALSE(queue.tryPop(out));
    release = true;
    pusher.join();
    EXPECT_TRUE(queue.tryPop(out));
}

TEST(ThreadSafeQueue, ClearDestroysTheItemsLeft) {
    auto item = std::make_shared<int>(1);
    {
        ThreadSafeQueue<std::shared_ptr<int>> queue;
        queue.push(item);
        queue.push(item);
        queue.clear();
        EXPECT_EQ(item.use_count(), 1);
        queue.push(item);
    }
    EXPECT_EQ(item.use_count(), 1);
}

} // namespace

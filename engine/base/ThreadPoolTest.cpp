#include "engine/base/ThreadPool.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace {

using F2::ThreadPool;

TEST(ThreadPool, RunsTasksOnItsWorkersAndReturnsTheirResults) {
    ThreadPool pool(3);
    EXPECT_EQ(pool.workerCount(), 3u);
    std::vector<std::future<int>> results;
    for (int i = 0; i < 50; ++i)
        results.push_back(pool.enqueue([](int n) { return n * n; }, i));
    auto threadId = pool.submit([] { return std::this_thread::get_id(); });
    auto failing = pool.enqueue([]() -> int { throw std::runtime_error("task failed"); });

    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(results[i].get(), i * i);
    EXPECT_NE(threadId.get(), std::this_thread::get_id());
    EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(ThreadPool, ZeroWorkersMeansTheDefaultCount) {
    ThreadPool pool(0);
    EXPECT_EQ(pool.workerCount(), ThreadPool::defaultWorkerCount());
    EXPECT_GE(pool.workerCount(), 1u);
    EXPECT_LE(pool.workerCount(), 4u);
    EXPECT_EQ(&ThreadPool::shared(), &ThreadPool::shared());
}

TEST(ThreadPool, AfterStopTasksAreRefusedWithAnEmptyFuture) {
    ThreadPool pool(1);
    pool.stop();
    bool ran = false;
    auto future = pool.enqueue([&] { ran = true; });
    EXPECT_FALSE(future.valid());
    EXPECT_FALSE(pool.isRunning());
    EXPECT_FALSE(ran);
}

TEST(ThreadPool, DestructionFinishesRunningTasksAndDropsQueuedOnes) {
    std::atomic<bool> started{false}, release{false};
    std::atomic<int> ran{0};
    std::future<void> running, queued;
    std::thread releaser;
    {
        ThreadPool pool(1);
        running = pool.enqueue([&] {
            started = true;
            while (!release)
                std::this_thread::yield();
            ++ran;
        });
        while (!started)
            std::this_thread::yield();
        queued = pool.enqueue([&] { ran += 100; });
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
    }
    releaser.join();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_NO_THROW(running.get());
    try {
        queued.get();
        ADD_FAILURE() << "a dropped task reported success";
    } catch (const std::future_error& error) {
        EXPECT_EQ(error.code(), std::future_errc::broken_promise);
    }
}

} // namespace

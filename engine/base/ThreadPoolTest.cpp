#include "engine/base/ThreadPool.h"

#include "engine/base/testing/LogCapture.h"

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

TEST(ThreadPool, AWorkerThatCannotStartStopsThoseStartedAndIsReported) {
    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    const ThreadPool::ThreadStarter starter = [&](std::function<void()> body) {
        if (started == 2)
            throw std::system_error(EAGAIN, std::generic_category(), "thread");
        ++started;
        return std::thread([body = std::move(body), &ended] {
            body();
            ++ended;
        });
    };
    F2::test::LogCapture log;
    ThreadPool pool(4, starter);
    // The two workers that started have been stopped and joined before the constructor returned.
    EXPECT_EQ(ended.load(), 2);
    EXPECT_EQ(pool.startError(), std::errc::resource_unavailable_try_again);
    EXPECT_TRUE(log.hasError("Cannot start worker thread 3 of 4"));
    EXPECT_FALSE(pool.isRunning());
    EXPECT_EQ(pool.workerCount(), 0u);
    EXPECT_FALSE(pool.enqueue([] { return 1; }).valid());

    ThreadPool healthy(2, [](std::function<void()> body) { return std::thread(std::move(body)); });
    EXPECT_FALSE(healthy.startError());
    EXPECT_EQ(healthy.enqueue([] { return 7; }).get(), 7);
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

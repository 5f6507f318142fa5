#include "engine/core/AppCoreCommon.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/core/LocalStorage.h"
#include "engine/text/Timer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace F2 {
namespace {

// A core whose input stage and clock the test drives.
class RecordingCore : public AppCoreCommon {
public:
    RecordingCore() {
        setClockForTesting([this] { return nowMs; });
    }
    std::vector<std::string>* log = nullptr;
    std::int64_t nowMs = 1000;

protected:
    void processInput() override {
        if (log)
            log->push_back("input");
    }
};

TEST(AppCoreCommonTest, OneFrameRunsItsStepsInOrder) {
    RecordingCore core;
    std::vector<std::string> log;
    core.log = &log;
    auto bus = std::make_shared<MVMessageQueueImpl>("incoming");
    core.setMessageQueue(bus);
    core.setStageTickForTesting([&log](int stage) { log.push_back("tick" + std::to_string(stage)); });
    core.setFrameWork([&log] { log.push_back("work"); });
    core.setDrawHooks(
        [&log]() -> renderer::Canvas* {
            log.push_back("drawBegin");
            return nullptr;
        },
        [&log] { log.push_back("drawEnd"); });
    const auto beforeUpdate = core.beforeUpdateSignal().connect([&log] { log.push_back("beforeUpdate"); });
    core.runOnNextFrame([&log] { log.push_back("nextFrame"); });
    core.runAfterFrame([&log] { log.push_back("afterFrame"); });
    core.postDelayed([&log] { log.push_back("delayed"); }, 0);
    bus->pushTask([&log] { log.push_back("busTask"); });

    core.processFrame();

    const std::vector<std::string> expected{"work",    "delayed",   "beforeUpdate", "tick0",
                                            "input",   "nextFrame", "drawBegin",    "tick1",
                                            "drawEnd", "busTask",   "afterFrame",   "tick2"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(core.frameCount(), 1u);
    EXPECT_GE(core.frameDuration(), 0);

    // While starting, the per-frame work is skipped; the rest of the frame runs.
    log.clear();
    core.setStarting(true);
    core.processFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"beforeUpdate", "tick0", "input", "drawBegin", "tick1",
                                             "drawEnd", "tick2"}));
}

// Code below the core (the HTML layer's layout registry) hands its per-frame work over through the context.
TEST(AppCoreCommonTest, FrameCallbacksGivenThroughTheContextRunEveryFrame) {
    struct Counting final : FrameCallback {
        explicit Counting(int& runs)
            : m_runs(runs) {}
        void run() override { ++m_runs; }
        int& m_runs;
    };
    int runs = 0;
    EXPECT_FALSE(AppContext::addFrameCallback(std::make_unique<Counting>(runs))) << "no core, no frames";
    RecordingCore core;
    ASSERT_EQ(AppContext::current(), &core);
    EXPECT_TRUE(AppContext::addFrameCallback(std::make_unique<Counting>(runs)));
    core.processFrame();
    core.processFrame();
    EXPECT_EQ(runs, 2);
}

TEST(AppCoreCommonTest, AFloodOfBusTasksIsSpreadOverFramesInOrder) {
    RecordingCore core;
    auto bus = std::make_shared<MVMessageQueueImpl>("incoming");
    core.setMessageQueue(bus);
    // Together far longer than a frame.
    constexpr int tasks = 100;
    std::vector<int> order;
    for (int i = 0; i < tasks; ++i)
        bus->pushTask([&order, i] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            order.push_back(i);
        });
    core.processFrame();
    EXPECT_GE(order.size(), 1u);
    EXPECT_LT(order.size(), 50u);
    int frames = 1;
    while (order.size() < tasks && frames < tasks) {
        core.processFrame();
        ++frames;
    }
    std::vector<int> expected(tasks);
    for (int i = 0; i < tasks; ++i)
        expected[i] = i;
    EXPECT_EQ(order, expected);
    EXPECT_GT(frames, 2);
}

TEST(AppCoreCommonTest, TimerPhasesFireOncePerFrameInOrder) {
    RecordingCore core;
    std::vector<int> fired;
    Timer phase2([&fired] { fired.push_back(2); }, 0, true, 2);
    Timer phase0([&fired] { fired.push_back(0); }, 0, true, 0);
    Timer phase1([&fired] { fired.push_back(1); }, 0, true, 1);
    phase2.start();
    phase0.start();
    phase1.start();

    core.processFrame();
    core.processFrame();
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST(AppCoreCommonTest, FramesFireRepeatingAndSingleShotTimersByPhase) {
    static std::int64_t timerNowMs = 0;
    timerNowMs = 5'000'000;
    Timer::setClock([] { return timerNowMs * 10000; });
    RecordingCore core;
    std::vector<std::string> fired;
    Timer repeating([&fired] { fired.push_back("repeat1"); }, 100, true, 1);
    Timer once([&fired] { fired.push_back("once2"); }, 0, false, 2);
    repeating.start();
    once.start();
    Timer::singleShot(0, [&fired] { fired.push_back("shot0"); });
    // A single shot made by a phase-0 callback waits for the next frame.
    Timer::singleShot(150, [&fired] {
        fired.push_back("shot0 later");
        Timer::singleShot(0, [&fired] { fired.push_back("shot0 next frame"); });
    });

    core.processFrame(); // repeat1 not due yet
    timerNowMs += 100;
    core.processFrame();
    timerNowMs += 50;
    core.processFrame();
    core.processFrame();
    timerNowMs += 50;
    core.processFrame();
    Timer::setClock(nullptr);

    EXPECT_EQ(fired, (std::vector<std::string>{"shot0", "once2", "repeat1", "shot0 later", "shot0 next frame",
                                               "repeat1"}));
    EXPECT_TRUE(repeating.isRunning());
    EXPECT_FALSE(once.isRunning());
}

TEST(AppCoreCommonTest, OneShotCallbacksRunExactlyOnce) {
    RecordingCore core;
    int runs = 0;
    EXPECT_EQ(core.runOnNextFrame([&runs] { ++runs; }), 1);
    EXPECT_EQ(core.runOnNextFrame([&runs] { ++runs; }), 2);
    core.processFrame();
    core.processFrame();
    EXPECT_EQ(runs, 2);

    // A callback connected while the list runs belongs to the next frame.
    std::vector<std::string> order;
    core.runOnNextFrame([&] {
        order.push_back("first");
        core.runOnNextFrame([&order] { order.push_back("connected during emission"); });
        core.runAfterFrame([&order] { order.push_back("after frame, same frame"); });
    });
    core.processFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "after frame, same frame"}));
    core.processFrame();
    EXPECT_EQ(order.back(), "connected during emission");
    EXPECT_EQ(order.size(), 3u);

    // Disconnected before its frame: never runs. An owner that is gone: never runs.
    bool ran = false;
    const auto id = core.runOnNextFrame([&ran] { ran = true; });
    EXPECT_TRUE(core.nextFrameSignal().disconnect(id));
    EXPECT_FALSE(core.nextFrameSignal().disconnect(id));
    auto owner = std::make_shared<int>(0);
    core.nextFrameSignal().connect(owner, [&ran] { ran = true; });
    owner.reset();
    core.processFrame();
    EXPECT_FALSE(ran);
}

TEST(AppCoreCommonTest, OneShotCallbacksFromOtherThreadsRunOnTheFrameThread) {
    RecordingCore core;
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::atomic<int> runs{0};
    std::atomic<bool> wrongThread{false};
    const auto frameThread = std::this_thread::get_id();
    std::vector<std::int32_t> ids[threads];

    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                ids[t].push_back(core.runOnNextFrame([&] {
                    if (std::this_thread::get_id() != frameThread)
                        wrongThread = true;
                    ++runs;
                }));
            }
            ++finished;
        });
    }
    // Frames run while the workers connect.
    while (finished.load() < threads)
        core.processFrame();
    for (auto& worker : workers)
        worker.join();
    core.processFrame();

    EXPECT_EQ(runs.load(), threads * perThread);
    EXPECT_FALSE(wrongThread.load());
    std::vector<std::int32_t> all;
    for (const auto& list : ids)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.front(), 1);
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "ids must be unique";
}

TEST(AppCoreCommonTest, DelayedTasksRunWhenDueInDueOrder) {
    RecordingCore core;
    std::vector<std::string> log;
    core.postDelayed([&log] { log.push_back("300"); }, 300);
    core.postDelayed([&log] { log.push_back("100"); }, 100);
    core.postDelayed([&log] { log.push_back("100 second"); }, 100);
    core.postDelayed([&log] { log.push_back("0"); }, 0);

    core.processFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"0"}));

    core.nowMs += 99;
    core.processFrame();
    EXPECT_EQ(log.size(), 1u);

    // Both overdue: run in the order they fall due, ties in posting order.
    core.nowMs += 250;
    core.processFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"0", "100", "100 second", "300"}));
    EXPECT_EQ(core.delayedTaskCount(), 0u);
}

TEST(AppCoreCommonTest, TasksPostedByRunningDelayedTasksWaitForTheNextFrame) {
    RecordingCore core;
    std::vector<std::string> log;
    core.postDelayed(
        [&] {
            log.push_back("outer");
            core.postDelayed([&log] { log.push_back("inner"); }, 0);
        },
        0);
    core.processFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    core.processFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST(AppCoreCommonTest, LocalStorageIsFlushedEachFrameAndAtExit) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zr_core_storage_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / LocalStorage::fileName;
    {
        RecordingCore core;
        core.setLocalStorage(std::make_unique<LocalStorage>(file));
        ASSERT_EQ(AppCoreCommon::localStorage(), core.localStorage());
        AppCoreCommon::localStorage()->setValue("frame", "1");
        core.processFrame();
        EXPECT_EQ(LocalStorage(file).getValue("frame"), "1");

        std::vector<std::string> order;
        const auto onExit = core.exitSignal().connect([&] {
            order.push_back("exitSignal");
            AppCoreCommon::localStorage()->setValue("exit", "1");
        });
        core.setApplication(nullptr, [&order] { order.push_back("application exit"); });
        core.exitApp();
        core.exitApp();
        EXPECT_EQ(order, (std::vector<std::string>{"exitSignal", "application exit"}));
        EXPECT_EQ(LocalStorage(file).getValue("exit"), "1");
    }
    EXPECT_EQ(AppCoreCommon::instance(), nullptr);
    EXPECT_EQ(AppCoreCommon::localStorage(), nullptr);
    EXPECT_EQ(AppCoreCommon::serviceRegistry(), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(AppCoreCommonTest, ElapsedMsStartsFromTheFirstCall) {
    const std::int64_t first = AppCoreCommon::elapsedMs();
    EXPECT_GE(first, 0);
    EXPECT_GE(AppCoreCommon::elapsedMs(), first);
}

TEST(AppCoreCommonTest, RunEndsWhenExitIsRequested) {
    RecordingCore core;
    int frames = 0;
    core.setFrameWork([&] {
        if (++frames == 3)
            core.requestExit();
    });
    EXPECT_EQ(core.run(), 0);
    EXPECT_EQ(frames, 3);
}

} // namespace
} // namespace F2

#include "engine/base/Signal.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using ::testing::ElementsAre;

TEST(Signal, EmitCallsLiveCallbacksInConnectionOrder) {
    F2::signal<void(int, const std::string&)> changed;
    std::vector<std::string> calls;
    auto first =
        changed.connect([&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
    auto dropped = changed.connect([&](int, const std::string&) { calls.push_back("dropped"); });
    auto last = changed.connect([&](int n, const std::string& s) { calls.push_back("b" + s); });
    auto explicitlyDisconnected = changed.connect([&](int, const std::string&) { calls.push_back("gone"); });
    dropped.reset();
    changed.disconnect(explicitlyDisconnected);

    changed.emit(1, "x");
    EXPECT_THAT(calls, ElementsAre("ax1", "bx"));
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_FALSE(explicitlyDisconnected->connected());
}

TEST(Signal, ConnectionsChangedDuringAnEmissionTakeEffectAccordingly) {
    F2::signal<void()> fired;
    std::vector<std::string> calls;
    std::shared_ptr<F2::callback<void()>> added, later, disconnected;
    auto first = fired.connect([&] {
        calls.push_back("first");
        if (!added)
            added = fired.connect([&] { calls.push_back("added"); });
        later.reset();
        disconnected->disconnect();
    });
    later = fired.connect([&] { calls.push_back("later"); });
    disconnected = fired.connect([&] { calls.push_back("disconnected"); });

    fired.emit();
    EXPECT_THAT(calls, ElementsAre("first"));
    calls.clear();
    fired.emit();
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(Signal, ACallbackMayDisconnectItselfAndDestroyingTheSignalDetachesTheRest) {
    std::shared_ptr<F2::callback<void(float)>> self, survivor;
    int calls = 0;
    {
        F2::signal<void(float)> valueChanged;
        self = valueChanged.connect([&](float) {
            ++calls;
            self.reset();
        });
        survivor = valueChanged.connect([](float) {});
        valueChanged.emit(1.0f);
        valueChanged.emit(2.0f);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(survivor->connected());
    }
    EXPECT_FALSE(survivor->connected());
}

TEST(Signal, ConnectingAndEmittingFromSeveralThreads) {
    F2::signal<void(int)> ticked;
    std::atomic<long> sum{0};
    auto anchor = ticked.connect([&](int n) { sum += n; });
    std::atomic<bool> done{false};
    std::thread churn([&] {
        while (!done) {
            auto temporary = ticked.connect([](int) {});
            ticked.disconnect(temporary);
        }
    });
    for (int i = 0; i < 5000; ++i)
        ticked.emit(1);
    done = true;
    churn.join();
    EXPECT_EQ(sum.load(), 5000);
}

TEST(Signal, DroppedConnectionsDoNotAccumulate) {
    F2::signal<void()> fired;
    auto kept = fired.connect([] {});
    for (int i = 0; i < 1000; ++i)
        fired.connect([] {}); // dropped at once
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_LE(fired.storedConnectionCountForTesting(), 2u);
}

} // namespace

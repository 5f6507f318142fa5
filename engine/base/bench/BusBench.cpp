#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ThreadSafeQueue.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <thread>

namespace {

ZR_MESSAGE(EventBenchTick, int, double);
ZR_MESSAGE(EventBenchText, std::string);

std::vector<std::shared_ptr<F2::MVMessageHandlerImpl<EventBenchTick>>> subscribe(F2::MVMessageQueueImpl& bus,
                                                                                 int count, long& sink) {
    std::vector<std::shared_ptr<F2::MVMessageHandlerImpl<EventBenchTick>>> handlers;
    for (int i = 0; i < count; ++i)
        handlers.push_back(bus.subscribe<EventBenchTick>([&sink](int n, double) { sink += n; }));
    return handlers;
}

// Immediate delivery to 1, 4 or 16 handlers (trace logging off, as in a release run).
void BM_PostImmediate(benchmark::State& state) {
    F2::MVMessageQueueImpl bus("bench");
    long sink = 0;
    auto handlers = subscribe(bus, static_cast<int>(state.range(0)), sink);
    for (auto _ : state)
        bus.post<EventBenchTick>(1, 2.0);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostImmediate)->Arg(1)->Arg(4)->Arg(16);

void BM_PostImmediateWithText(benchmark::State& state) {
    F2::MVMessageQueueImpl bus("bench");
    std::size_t sink = 0;
    auto handler = bus.subscribe<EventBenchText>([&sink](const std::string& s) { sink += s.size(); });
    const std::string text(64, 'x');
    for (auto _ : state)
        bus.post<EventBenchText>(text);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostImmediateWithText);

// Queued delivery: a batch of postLater, then one processTasks drain, as a frame does.
void BM_PostLaterAndDrain(benchmark::State& state) {
    F2::MVMessageQueueImpl bus("bench");
    long sink = 0;
    auto handlers = subscribe(bus, 4, sink);
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            bus.postLater<EventBenchTick>(i, 2.0);
        bus.processTasks();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostLaterAndDrain)->Arg(1)->Arg(64)->Arg(1024);

// Worker threads pushing tasks while one consumer pops them, as network threads feed the main thread.
void BM_QueueProducers(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    constexpr int perProducer = 20000;
    for (auto _ : state) {
        F2::ThreadSafeQueue<std::function<void()>> queue;
        std::vector<std::thread> threads;
        long ran = 0;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&queue] {
                for (int i = 0; i < perProducer; ++i)
                    queue.push([] {});
            });
        const long total = static_cast<long>(producers) * perProducer;
        while (ran < total) {
            queue.waitPop()();
            ++ran;
        }
        for (auto& thread : threads)
            thread.join();
    }
    state.SetItemsProcessed(state.iterations() * producers * perProducer);
}
BENCHMARK(BM_QueueProducers)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

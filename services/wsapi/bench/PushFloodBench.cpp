// A flood of quote pushes over a real loopback socket into the websocket API client, while the main thread
// runs the application core's frames at the main loop's pace. Reports the durations of the frames that
// found pushes queued, the deepest queue a frame found, and whether every push reached the bus's handlers
// once and in order; the time is from the first such frame to the last push delivered.
#include "engine/net/http/Uri.h"
#include "engine/net/testing/ServerFrames.h"
#include "engine/net/testing/WebSocketPeer.h"
#include "services/wsapi/testing/WSAPIClientCore.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace F2;
using Clock = std::chrono::steady_clock;

constexpr int kPushes = 200'000;
constexpr auto kFrameInterval = std::chrono::nanoseconds(16'666'667);

// A pushed candle of the quotes service, about 300 bytes; "id" numbers the pushes.
std::string quote(int id) {
    return R"({"name":"candle-generated","microserviceName":"quotes","msg":{"active_id":1861,"size":1,)"
           R"("at":1700000000123456789,"from":1700000000,"to":1700000001,"id":)" +
           std::to_string(id) +
           R"(,"open":1.08352,"close":1.08361,"min":1.08349,"max":1.08366,"ask":1.08363,"bid":1.08359,)"
           R"("volume":0,"phase":"T","skew":0.0001,"spread":0.00004,"instrument_type":"forex"}})";
}

int pushId(const std::string& text) {
    const auto at = text.find(R"("id":)");
    int id = -1;
    if (at != std::string::npos)
        std::from_chars(text.data() + at + 5, text.data() + text.size(), id);
    return id;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// Arg 0: the frame as the core runs it. Arg 1: each frame then also drains whatever is still queued, as
// the frame did before its drain had a time budget.
void BM_QuotePushFloodFrames(benchmark::State& state) {
    const bool drainAll = state.range(0) == 1;
    testing::Bytes stream;
    for (int i = 0; i < kPushes; ++i) {
        const testing::Bytes frame = testing::serverFrame(0x81, quote(i));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }

    for (auto _ : state) {
        std::atomic<bool> done{false};
        testing::WebSocketPeer peer;
        peer.serve([&](testing::WebSocketPeer::Connection& connection, int) {
            if (!connection.accept())
                return;
            connection.write(stream);
            while (!done.load() && !connection.readEnd()) {
            }
        });

        services::wsapi::testing::WSAPIClientCore app;
        const auto bus = app.bus();

        int delivered = 0;
        bool inOrder = true;
        auto handler = bus->subscribe<services::WSAPIEventReceived>(
            [&](const std::string&, const services::wsapi::Message& message) {
                if (message.name() != "candle-generated")
                    return;
                inOrder = inOrder && pushId(message.text()) == delivered;
                ++delivered;
            });
        app.client->connect("default", core::http::Uri(peer.url()), 0);

        std::vector<double> busyFrames; // ms, the frames that ran tasks
        double longest = 0;
        std::uint64_t deepest = 0;
        Clock::time_point firstTasks{};
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        while (delivered < kPushes && Clock::now() < deadline) {
            const auto start = Clock::now();
            const std::uint64_t before = bus->incoming().size();
            app.core.processFrame();
            if (drainAll)
                bus->processTasks();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (before > 0) {
                if (busyFrames.empty())
                    firstTasks = start;
                deepest = std::max(deepest, before);
                busyFrames.push_back(ms);
                longest = std::max(longest, ms);
            }
            std::this_thread::sleep_until(start + kFrameInterval);
        }
        // The time from the first frame that found pushes queued to the last push delivered.
        const double deliveryMs =
            std::chrono::duration<double, std::milli>(Clock::now() - firstTasks).count();
        state.SetIterationTime(deliveryMs / 1000);
        done = true;
        app.stop();
        peer.stop();

        state.counters["delivered"] = delivered;
        state.counters["in_order"] = inOrder ? 1 : 0;
        state.counters["frames_with_tasks"] = static_cast<double>(busyFrames.size());
        state.counters["frame_p50_ms"] = percentile(busyFrames, 0.5);
        state.counters["frame_p99_ms"] = percentile(busyFrames, 0.99);
        state.counters["frame_max_ms"] = longest;
        state.counters["queue_max"] = static_cast<double>(deepest);
        if (delivered != kPushes)
            state.SkipWithError("not every push arrived");
    }
}
BENCHMARK(BM_QuotePushFloodFrames)
    ->ArgName("drain_all")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

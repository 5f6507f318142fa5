// Incoming messages from the socket's text to the record the model's data handler gets on the main thread:
// parsing and routing on a network thread, the bus to the main thread, the command model's "SOCKET" copy,
// and the bus again to the data handler.
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/core/AppCoreCommon.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozModelCommandX.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/WSAPIService.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fmt/format.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace F2;

constexpr int kBatch = 2000;

// A quote push of the size the platform sends, each with its own values.
std::vector<std::string> quotes() {
    std::vector<std::string> texts;
    texts.reserve(kBatch);
    for (int i = 0; i < kBatch; ++i)
        texts.push_back(
            fmt::format(R"({{"name":"quote","microserviceName":"quotes","msg":{{"active_id":{},"size":1,)"
                        R"("at":{},"ask":1.0851{},"bid":1.0850{},"value":1.08512,"volume":0,"phase":"T",)"
                        R"("expiration":{{"period":60,"timestamp":1700000060}}}}}})",
                        76 + i % 40, 1700000000123456789LL + i, i % 10, i % 10));
    return texts;
}

void BM_IncomingQuotesToRecordsOnTheMainThread(benchmark::State& state) {
    AppCoreCommon core;
    auto registry = std::make_shared<services::ServiceRegistry>();
    registry->registerService(std::make_unique<services::MessageQueueService>());
    auto service = std::make_unique<services::wsapi::WSAPIService>();
    services::wsapi::WSAPIService* client = service.get();
    registry->registerService(std::move(service));
    const std::shared_ptr<MVMessageQueueImpl> bus = registry->get<services::IMessageQueueService>()->queue();
    core.setServiceRegistry(std::move(registry));
    {
        VozModelCommandX model(bus);
        std::int64_t delivered = 0;
        std::size_t bytes = 0;
        bus->setDataHandler("SOCKET quote", [&](const std::shared_ptr<const MVMessageData>& record) {
            ++delivered;
            bytes += record->data.size();
        });
        const std::vector<std::string> texts = quotes();

        for (auto _ : state) {
            const std::int64_t target = delivered + kBatch;
            std::thread network([&] {
                for (const std::string& text : texts)
                    client->receiveTextForTesting("default", text.c_str(), text.size());
            });
            // As the frame loop drains the bus: what is queued, at once; a wait only when nothing is.
            while (delivered < target) {
                if (bus->processTasks() == 0) {
                    if (auto task = bus->incoming().waitPopFor(std::chrono::milliseconds(50)))
                        (*task)();
                }
            }
            network.join();
        }
        state.SetItemsProcessed(state.iterations() * kBatch);
        benchmark::DoNotOptimize(bytes);
        bus->setDataHandler("SOCKET quote", {});
    }
    core.releaseServiceRegistry();
}
BENCHMARK(BM_IncomingQuotesToRecordsOnTheMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "engine/base/MVMessageQueueImpl.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/VozModelCacheOTN.h"
#include "services/commands/MVMessageData.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <string>

// An initialization-data answer of 2,000 assets: every one in the binary and turbo lists, half of them in
// the blitz list, so 5,000 instruments. The cache reads it through the bus as the program does, against
// RapidJSON's DOM parse of the same text; compare the two lines of one run.

namespace {

std::string assetText(int id, int list) {
    const std::string ticker = "TICK" + std::to_string(id);
    std::string schedule;
    for (int day = 0; day < 9; ++day) {
        if (day)
            schedule += ',';
        const long long open = 1797465600LL + day * 86400;
        schedule += "[" + std::to_string(open) + "," + std::to_string(open + 75600) + "]";
    }
    return "\"" + std::to_string(id) + R"(":{"name":"front.)" + ticker + R"(","ticker":")" + ticker +
           R"(","active_type":"forex","group_id":)" + std::to_string(1 + id % 6) + R"(,"image":"/icons/)" +
           ticker + R"(.svg",)" + (id % 3 ? R"("precision":5,)" : "") +
           R"("is_buyback":1,"deadtime":30,"buyback_deadtime":60,"is_suspended":false,"rollover_enabled":false,)"
           R"("rollover_commission":0,"params":{"a":1},"schedule":[)" +
           schedule + R"(],"option":{"profit":{"commission":)" + std::to_string(10 + list) +
           R"(,"commission_vip_diff":2},"exp_time":60,"count":5,"expiration_times":[60,120,180,240,300],)"
           R"("start_time":1797465600,"special":{"1797541200":{"title":"front.End of day"}}}})";
}

std::string initializationData() {
    std::string text = R"({"is_buyback":1,)";
    const char* lists[] = {"binary", "turbo", "blitz"};
    for (int list = 0; list < 3; ++list) {
        text += std::string("\"") + lists[list] + R"(":{"actives":{)";
        const int count = list == 2 ? 1000 : 2000;
        for (int i = 0; i < count; ++i) {
            if (i)
                text += ',';
            text += assetText(1 + i, list);
        }
        text += "}},";
    }
    text += R"("groups":{"1":"front.group.forex","2":"front.group.crypto","3":"front.group.stocks"}})";
    return text;
}

const std::string& text() {
    static const std::string value = initializationData();
    return value;
}

void BM_ActivesCacheReadsInitializationData(benchmark::State& state) {
    const auto record = F2::makeCacheMessage("1", "SOCKET initialization-data", text(), 2000, {}, nullptr);
    std::size_t assets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bus = std::make_shared<F2::MVMessageQueueImpl>();
        auto cache = std::make_unique<F2::VozModelCache>(bus);
        F2::ActivesContext& context = cache->activesCache->context;
        context.featureEnabled = [](const std::string&) { return true; };
        context.instrumentTypeEnabled = [](F2::VozOptionType) { return true; };
        state.ResumeTiming();
        bus->post<F2::EventMVMessage>(record);
        bus->processTasks();
        state.PauseTiming();
        assets = cache->actives.size();
        cache.reset();
        bus.reset();
        state.ResumeTiming();
    }
    if (assets != 2000)
        state.SkipWithError("the assets were not all read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}
BENCHMARK(BM_ActivesCacheReadsInitializationData)->Unit(benchmark::kMillisecond);

void BM_PeerRapidJsonDomParse(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text().data(), text().size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}
BENCHMARK(BM_PeerRapidJsonDomParse)->Unit(benchmark::kMillisecond);

} // namespace

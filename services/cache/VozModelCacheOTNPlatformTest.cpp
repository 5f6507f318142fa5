// The actives cache fed by the real websocket client from the demo platform: the initialization data, an
// instrument list, expirations and a pushed schedule arrive as the program receives them.
#include "engine/base/ProcessValues.h"
#include "engine/core/LocalStorage.h"
#include "engine/net/curl/CurlRequestManager.h"
#include "engine/net/http/HttpCache.h"
#include "services/cache/ActivesEvents.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/VozModelCacheOTN.h"
#include "services/commands/MVMessageData.h"
#include "services/commands/VozCommandTradeRoom.h"
#include "services/commands/VozCommandTrading.h"
#include "services/commands/VozModelCommandX.h"
#include "services/model/FeatureEvents.h"
#include "services/model/ModelEvents.h"
#include "services/wsapi/ServiceUtils.h"
#include "services/wsapi/WebsocketSession.h"
#include "services/wsapi/testing/WSAPIPlatformBench.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace F2;
using services::wsapi::testing::WSAPIPlatformBench;

std::string unquoted(const std::string& raw) {
    return raw.size() > 2 && raw.front() == '"' ? raw.substr(1, raw.size() - 2) : std::string();
}

std::string argument(const MVMessageData& record, const std::string& name) {
    for (const auto& [key, value] : record.arguments) {
        if (key == name)
            return value;
    }
    return {};
}

class VozModelCacheOTNPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bench.platform.isRunning()) << "the demo platform did not start";
        setTargetWebSocketUrl(bench.platform.wsApiUrl());
        setWebsocketSessionId("");
        storePath =
            std::filesystem::temp_directory_path() / ("zr-actives-platform-" + std::to_string(::getpid()));
        std::filesystem::remove(storePath);
        store = std::make_unique<LocalStorage>(storePath);
        cache = std::make_unique<VozModelCache>(bench.bus());
        ActivesContext& context = cache->activesCache->context;
        context.featureEnabled = [](const std::string&) { return true; };
        context.instrumentTypeEnabled = [](VozOptionType) { return true; };
        context.localStorage = [this] { return store.get(); };
        commands = std::make_unique<VozModelCommandX>(bench.bus());
        // The session messages, as the profile cache takes them.
        bench.bus()->setDataHandler("SOCKET front",
                                    [this](const std::shared_ptr<const MVMessageData>& record) {
                                        setWebsocketSessionId(unquoted(argument(*record, "session_id")));
                                        front = true;
                                    });
        bench.bus()->setDataHandler("SOCKET authenticated",
                                    [this](const std::shared_ptr<const MVMessageData>& record) {
                                        loggedIn = record->data == "true";
                                    });
    }
    void TearDown() override {
        commands.reset();
        cache.reset();
        setTargetWebSocketUrl("");
        std::filesystem::remove(storePath);
    }

    std::shared_ptr<VozActiveData> active(std::int32_t id) {
        std::lock_guard lock(*cache->modelMutex);
        return findActiveById(cache->actives, id);
    }

    WSAPIPlatformBench bench;
    std::filesystem::path storePath;
    std::unique_ptr<LocalStorage> store;
    std::unique_ptr<VozModelCache> cache;
    std::unique_ptr<VozModelCommandX> commands;
    bool front = false;
    bool loggedIn = false;
};

TEST_F(VozModelCacheOTNPlatformTest, TheAssetsAndInstrumentListsOfThePlatformFillTheCache) {
    commands->connectSocket();
    ASSERT_TRUE(bench.runUntil([&] { return front; }));
    commands->performSocketLogin("demo-test-ssid");
    ASSERT_TRUE(bench.runUntil([&] { return loggedIn; }));

    commands->tradeRoom().requestInitializationData();
    ASSERT_TRUE(bench.runUntil([&] { return cache->instrumentTypeSet.count(3) != 0; }));
    const auto eurusd = active(1);
    ASSERT_TRUE(eurusd);
    EXPECT_EQ(eurusd->ticker, "EURUSD");
    EXPECT_EQ(eurusd->name, "desktop.EURUSD");
    EXPECT_EQ(eurusd->precision, 5);
    ASSERT_GE(eurusd->options.size(), 3u);
    EXPECT_EQ(eurusd->options[0]->type, VozOptionType::Blitz);
    EXPECT_FALSE(eurusd->options[0]->schedule.empty());
    EXPECT_EQ(active(109)->precision, 6) << "the platform leaves out a precision of 6";
    EXPECT_EQ(cache->actives.size(), 48u) << "every asset of the binary, turbo and blitz lists";

    commands->trading().requestInstruments(1, VozOptionType::Cfd, false);
    ASSERT_TRUE(bench.runUntil([&] { return cache->instrumentTypeSet.count(8) != 0; }));
    const auto gold = active(301);
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->activeType, "Commodity");
    EXPECT_EQ(gold->options.at(0)->type, VozOptionType::Cfd);
    EXPECT_EQ(gold->ticker, "XAUUSD");
    const auto sap = active(216);
    ASSERT_TRUE(sap) << "an asset only the CFD list brings";
    EXPECT_EQ(sap->options.size(), 1u);
    EXPECT_FALSE(cache->timedEntriesByKey.at({VozOptionType::Cfd, "SAP"}).empty());
    EXPECT_FALSE(store->getValue("cfd_instruments_cache").empty());

    commands->trading().requestActiveExpirations(VozOptionType::Turbo, 1);
    ASSERT_TRUE(bench.runUntil([&] {
        return cache->timedEntriesByKey.count({VozOptionType::Turbo, "EURUSD"});
    }));
    EXPECT_EQ(cache->timedEntriesByKey.at({VozOptionType::Turbo, "EURUSD"}).size(), 4u);

    const auto before = active(101);
    bench.platform.control(
        "POST", "/_demo/actives/push",
        R"({"name":"active-schedule","instrument_type":"turbo-option","active_ids":[101]})");
    ASSERT_TRUE(bench.runUntil([&] { return active(101) != before; }));
    EXPECT_EQ(active(101)->options.at(0)->schedule.size(), 9u);
}

TEST_F(VozModelCacheOTNPlatformTest, HidingOtcAssetsFetchesTheBrandIcons) {
    const std::filesystem::path httpCache = storePath.string() + "-http";
    std::filesystem::create_directories(httpCache);
    core::http::curl::CurlRequestManager::Options options;
    options.httpCache = std::make_shared<core::http::HttpCache>(httpCache.string() + "/");
    auto manager = std::make_unique<core::http::curl::CurlRequestManager>(options);
    cache->activesCache->context.requestManager = [&] { return manager.get(); };
    setApiHost("127.0.0.1:" + std::to_string(bench.platform.port()));
    commands->connectSocket();
    ASSERT_TRUE(bench.runUntil([&] { return front; }));
    commands->tradeRoom().requestInitializationData();
    ASSERT_TRUE(bench.runUntil([&] { return active(1) != nullptr; }));

    std::vector<std::int32_t> changed;
    auto watch =
        bench.bus()->addHandler<EventActiveIconWasUpdated>([&](std::int32_t id) { changed.push_back(id); });
    bench.bus()->post<EventFeatureChange>("hide-otc", 1);
    ASSERT_TRUE(bench.runUntil([&] { return changed.size() == 48; }));
    EXPECT_EQ(active(1)->image, "/icons/eurusd.svg");
    {
        std::lock_guard lock(*cache->modelMutex);
        EXPECT_EQ(cache->activeIcons.size(), 60u);
        EXPECT_EQ(cache->activeIcons.at(216)->imagePrefix, "brand");
    }
    setApiHost("");
    manager.reset();
    std::filesystem::remove_all(httpCache);
}

} // namespace

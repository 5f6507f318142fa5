#include "services/cache/VozModelCacheInstruments.h"

#include "engine/base/testing/LogCapture.h"
#include "services/cache/MarkupRisksItemData.h"
#include "services/cache/ProfileCacheEvents.h"
#include "services/cache/VozExposureData.h"
#include "services/cache/VozLeveragesData.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/testing/CacheTestBench.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2 {

namespace {

using cache::testing::CacheTestBench;
using Key = VozModelCacheInstruments::Key;

class VozModelCacheInstrumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache = std::make_unique<VozModelCache>(bench.bus());
        handlers.push_back(bench.bus()->subscribe<EventLeverageUpdated>(
            [this](std::int32_t id, VozOptionType) { events.push_back("leverage " + std::to_string(id)); }));
        handlers.push_back(bench.bus()->subscribe<EventMarkupUpdated>(
            [this](std::int32_t id, VozOptionType) { events.push_back("markup " + std::to_string(id)); }));
        handlers.push_back(bench.bus()->subscribe<EventMarkupChange>(
            [this](std::int32_t id) { events.push_back("change " + std::to_string(id)); }));
    }
    void user(bool regulated, int group) {
        bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":7,"group_id":)" +
                                            std::to_string(group) + R"(,"kyc":{"isRegulatedUser":)" +
                                            (regulated ? "true" : "false") + "}}}");
    }
    const VozLeveragesData& leverages(VozOptionType type, std::int32_t id) {
        return *cache->instrumentsCache->leverages.at(Key{type, id});
    }

    CacheTestBench bench;
    std::unique_ptr<VozModelCache> cache;
    std::vector<std::shared_ptr<void>> handlers;
    std::vector<std::string> events;
};

TEST_F(VozModelCacheInstrumentsTest, LeveragesFollowTheUsersRegulation) {
    const char* push = R"({"instrument_type":"cfd","leverages":[
        {"active_id":1,"regulated":[100,50,200],"regulated_default":50,"unregulated":[500]},
        {"active_id":2,"regulated":[30]},
        {"active_id":3,"regulated":[],"regulated_default":9},
        {"active_id":"4","regulated":[1]}, 5, {"regulated":[2]}]})";
    bench.deliver("SOCKET available-leverages", push); // no user yet: the regulated lists
    EXPECT_EQ(leverages(VozOptionType::Cfd, 1).leverages, (std::vector<std::int32_t>{50, 100, 200}));
    EXPECT_EQ(leverages(VozOptionType::Cfd, 1).defaultLeverage, 50);
    EXPECT_EQ(leverages(VozOptionType::Cfd, 2).defaultLeverage, 30);
    EXPECT_TRUE(leverages(VozOptionType::Cfd, 3).leverages.empty());
    EXPECT_EQ(leverages(VozOptionType::Cfd, 3).defaultLeverage, 9);
    EXPECT_EQ(cache->instrumentsCache->leverages.size(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"leverage 1", "leverage 2", "leverage 3"}));

    user(false, 5);
    bench.deliver("SOCKET available-leverages-changed", push);
    EXPECT_EQ(leverages(VozOptionType::Cfd, 1).leverages, (std::vector<std::int32_t>{500}));
    EXPECT_EQ(leverages(VozOptionType::Cfd, 1).defaultLeverage, 500);

    // A push for no known type changes nothing.
    test::LogCapture log;
    bench.deliver("SOCKET available-leverages",
                  R"({"instrument_type":"spaceship","leverages":[{"active_id":9}]})");
    EXPECT_EQ(cache->instrumentsCache->leverages.count(Key{VozOptionType::Unknown, 9}), 0u);
    EXPECT_TRUE(log.hasError("no known instrument_type"));
    // Malformed pushes leave the leverages as they are.
    for (const char* body : {"not json", R"({"instrument_type":"cfd","leverages":{"active_id":1}})",
                             R"({"instrument_type":"cfd","leverages":[{"active_id":1.5,"regulated":[7]}]})"})
        bench.deliver("SOCKET available-leverages", body);
    EXPECT_EQ(cache->instrumentsCache->leverages.size(), 3u);
    EXPECT_EQ(leverages(VozOptionType::Cfd, 1).leverages, (std::vector<std::int32_t>{500}));
    EXPECT_TRUE(log.hasError("SOCKET available-leverages: not a JSON object"));
    EXPECT_TRUE(log.hasError("an entry without an integer active_id"));
}

TEST_F(VozModelCacheInstrumentsTest, MarkupsOfTheUsersGroupAreRefilledInPlace) {
    user(true, 5);
    bench.deliver("SOCKET spread-markups",
                  R"({"instrument_type":"forex","items":[{"user_group_id":5,"actives":[
        {"active_id":1,"markups":[{"from":1,"to":50,"value":0.5},{"from":51,"to":100,"value":1}]}]}]})");
    const auto list = cache->instrumentsCache->markups.at(Key{VozOptionType::Forex, 1});
    ASSERT_EQ(list->size(), 2u);
    EXPECT_DOUBLE_EQ((*list)[1].value, 1.0);

    bench.deliver("SOCKET spread-markups",
                  R"({"instrument_type":"forex","items":[{"user_group_id":6,"actives":[
        {"active_id":1,"markups":[]}]},{"user_group_id":5,"actives":[{"active_id":1,"markups":[]}]}]})");
    EXPECT_EQ(list->size(), 2u);
    bench.deliver("SOCKET spread-markup-changed",
                  R"({"instrument_type":"forex","user_group_id":5,"active_id":1})");
    EXPECT_EQ(list->size(), 2u);
    bench.deliver("SOCKET spread-markup-changed",
                  R"({"instrument_type":"forex","user_group_id":5,"active_id":1,"markups":[]})");
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(cache->instrumentsCache->markups.at(Key{VozOptionType::Forex, 1}), list);
    EXPECT_EQ(events, (std::vector<std::string>{"markup 1", "markup 1", "change 1", "markup 1", "change 1"}));

    cache->instrumentsCache->clearLeverages();
    EXPECT_EQ(cache->instrumentsCache->markups.size(), 1u);
}

TEST_F(VozModelCacheInstrumentsTest, ExposureAndWithdrawalPushesBecomeEvents) {
    std::vector<std::pair<double, double>> exposures;
    std::vector<std::uint64_t> withdrawals;
    auto a = bench.bus()->subscribe<EventActiveExposure>(
        [&](const std::shared_ptr<const VozExposureData>& e) { exposures.emplace_back(e->put, e->call); });
    auto b = bench.bus()->subscribe<EventOrderWithdrawCreated>(
        [&](std::uint64_t id) { withdrawals.push_back(id); });
    bench.deliver("SOCKET active-exposure", R"({"put":1,"call":2})", {}, 4000);
    bench.deliver("SOCKET active-exposure", R"({"put":1})");
    bench.deliver("SOCKET active-exposure", R"({"put":1,"call":2,"buy":3,"sell":4})");
    ASSERT_EQ(exposures.size(), 2u);
    EXPECT_TRUE(std::isnan(exposures[0].first) && std::isnan(exposures[0].second));
    EXPECT_EQ(exposures[1], (std::pair<double, double>(4, 3)));

    for (const char* body : {R"({"id":12})", R"({"id":-1})", R"({"id":"5"})", "[1]", "nope"})
        bench.deliver("SOCKET position-withdraw", body);
    EXPECT_EQ(withdrawals, (std::vector<std::uint64_t>{12, 0, 0}));
}

} // namespace

} // namespace F2

#include "services/query/VozModelQueryX.h"

#include "services/cache/VozActiveData.h"
#include "services/cache/VozCurrencyInfoData.h"
#include "services/cache/VozLeveragesData.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/VozUserData.h"
#include "services/cache/VozUserSettingsData.h"
#include "services/cache/testing/CacheTestBench.h"
#include "services/model/ModelEvents.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

using cache::testing::CacheTestBench;

std::shared_ptr<VozActiveData> active(std::int32_t id, std::vector<VozOptionType> types,
                                      std::string left = {}, std::string right = {}) {
    auto record = std::make_shared<VozActiveData>();
    record->id = id;
    record->name = "active " + std::to_string(id);
    record->currencyLeftSide = std::move(left);
    record->currencyRightSide = std::move(right);
    for (const VozOptionType type : types) {
        auto option = std::make_shared<VozOptionData>();
        option->type = type;
        option->isBuyback = true;
        option->rolloverEnabled = type == VozOptionType::Turbo;
        record->options.push_back(option);
    }
    return record;
}

class VozModelQueryXTest : public ::testing::Test {
protected:
    void SetUp() override {
        query = std::make_unique<VozModelQueryX>(bench.bus());
        const auto [model, lock] = query->lockData();
        model->actives = {active(1, {VozOptionType::Turbo, VozOptionType::Binary}, "EUR", "USD"),
                          active(2, {VozOptionType::Cfd}, "AAPL", ""), nullptr,
                          active(3, {VozOptionType::Turbo}, "EUR", "JPY"),
                          active(1, {VozOptionType::Forex}, "dup", "")};
    }

    CacheTestBench bench;
    std::unique_ptr<VozModelQueryX> query;
};

TEST_F(VozModelQueryXTest, AssetAnswersWalkTheListInOrderAndKeepAnIndexPerType) {
    EXPECT_EQ(query->findActive(1)->currencyLeftSide, "EUR");
    EXPECT_FALSE(query->findActive(9));
    EXPECT_EQ(query->allActives().size(), 5u);
    const auto turbo = query->activesWithInstrument(VozOptionType::Turbo);
    ASSERT_EQ(turbo.size(), 2u);
    EXPECT_EQ(turbo[1]->id, 3);
    {
        const auto [model, lock] = query->lockData();
        EXPECT_EQ(model->activesByType.count(static_cast<std::int32_t>(VozOptionType::Turbo)), 1u);
        // The index is reused until the actives cache empties it.
        model->actives.push_back(active(4, {VozOptionType::Turbo}));
    }
    EXPECT_EQ(query->activesWithInstrument(VozOptionType::Turbo).size(), 2u);
    EXPECT_EQ(query->findActiveByCodes("EUR", "JPY", VozOptionType::Turbo)->id, 3);
    EXPECT_FALSE(query->findActiveByCodes("EUR", "JPY", VozOptionType::Binary));
    EXPECT_EQ(query->activesFiltered(VozOptionType::Unknown, "EUR", "").size(), 2u);
    EXPECT_EQ(query->activesFiltered(VozOptionType::Turbo, "", "USD").size(), 1u);
    EXPECT_TRUE(query->hasActiveOfTypes({VozOptionType::Digital, VozOptionType::Cfd}));
    EXPECT_FALSE(query->hasActiveOfTypes({}));

    EXPECT_FALSE(query->isInstrumentBuyback(1, VozOptionType::Turbo));
    query->lockData().first->buybackEnabled = true;
    EXPECT_TRUE(query->isInstrumentBuyback(1, VozOptionType::Turbo));
    EXPECT_FALSE(query->isInstrumentBuyback(2, VozOptionType::Turbo));
    EXPECT_TRUE(query->rolloverInstrument(1, VozOptionType::Turbo));
    EXPECT_FALSE(query->rolloverInstrument(1, VozOptionType::Binary));
    EXPECT_FALSE(query->rolloverInstrument(2, VozOptionType::Cfd));
}

TEST_F(VozModelQueryXTest, UserAnswersNeedTheRecordAndTheConfigurationACurrentBalance) {
    EXPECT_FALSE(query->configurationUnchecked());
    EXPECT_FALSE(query->profile());
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":7,"kyc":{"isRegulatedUser":true},
        "locale":"en_US"}})");
    EXPECT_EQ(query->configurationUnchecked()->id, 7);
    EXPECT_FALSE(query->configuration());
    bench.selectBalance(1, "USD");
    EXPECT_EQ(query->configuration(), query->configurationUnchecked());
    EXPECT_TRUE(query->isConfigurationFeatureOn());
    EXPECT_EQ(query->profile()->locale, "en_US");

    bench.deliver("SOCKET currencies-list",
                  R"({"currencies":[{"id":1,"name":"USD"},{"id":2,"name":"EUR","symbol":"€"}]})");
    EXPECT_EQ(query->findCurrencyByName("EUR")->id, 2);
    EXPECT_EQ(query->findCurrencyBySymbol("€")->id, 2);
    EXPECT_FALSE(query->findCurrencyByName("GBP"));
    EXPECT_EQ(query->lastTimescaleDuration(VozOptionType::Forex), -1);
    bench.bus()->post<EventSaveLastTimescaleDuration>(VozOptionType::Forex, 60);
    EXPECT_EQ(query->lastTimescaleDuration(VozOptionType::Forex), 60);

    bench.deliver("SOCKET available-leverages",
                  R"({"instrument_type":"cfd","leverages":[{"active_id":2,"regulated":[10,5]}]})");
    EXPECT_EQ(query->leverages(VozOptionType::Cfd, 2)->leverages, (std::vector<std::int32_t>{5, 10}));
    EXPECT_FALSE(query->leverages(VozOptionType::Cfd, 3));
    EXPECT_TRUE(query->markups(VozOptionType::Cfd, 2).empty());

    const auto t = vizevod::VozClock::time_point(std::chrono::seconds(5));
    query->trackPoint(t);
    bench.bus()->post<EventAddPoint>(3, t, 2.5, 0.0, 0.0);
    EXPECT_EQ(query->trackedValue(3, t, 0), 2.5);
}

} // namespace

} // namespace F2

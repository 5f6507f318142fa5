#include "services/query/VozModelQueryX.h"

#include "services/cache/AssetTexts.h"
#include "services/cache/VozActiveData.h"
#include "services/cache/VozChatMessageData.h"
#include "services/cache/VozChatRoomData.h"
#include "services/cache/VozCurrencyInfoData.h"
#include "services/cache/VozLeveragesData.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/VozModelCacheChat.h"
#include "services/cache/VozModelCacheOTN.h"
#include "services/cache/VozOptionScheduleItemData.h"
#include "services/cache/VozUserData.h"
#include "services/cache/VozUserSettingsData.h"
#include "services/cache/testing/CacheTestBench.h"
#include "services/commands/CQRSBridgeService.h"
#include "services/model/IBuybackService.h"
#include "services/model/IChatConsentSettings.h"
#include "services/model/IChatService.h"
#include "services/model/IFeaturesService.h"
#include "services/model/ModelEvents.h"
#include "services/query/testing/BridgeQueryTest.h"
#include "services/registry/testing/FakeService.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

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

// An asset with one instrument of the type, of the category, trading from `open` to `close` (seconds).
std::shared_ptr<VozActiveData> scheduled(std::int32_t id, VozOptionType type, std::string category,
                                         std::int64_t open, std::int64_t close, bool suspended = false) {
    auto record = active(id, {type});
    record->activeType = std::move(category);
    auto option = std::make_shared<VozOptionData>(*record->options[0]);
    option->schedule = {std::make_shared<VozOptionScheduleItemData>(VozOptionScheduleItemData{open, close})};
    option->suspended = suspended;
    record->options = {option};
    return record;
}

TEST_F(VozModelQueryXTest, CategoriesAndTheServerTimeNarrowTheAssetLists) {
    const std::int64_t now = serverTimeNow().time_since_epoch().count() / 1000000000;
    const std::int64_t hour = 3600;
    {
        const auto [model, lock] = query->lockData();
        model->actives = {scheduled(10, VozOptionType::Cfd, "Stock", now - hour, now + hour),
                          scheduled(11, VozOptionType::Cfd, "Commodity", now - hour, now + hour),
                          scheduled(12, VozOptionType::Cfd, "Stock", now + hour, now + 2 * hour),
                          scheduled(13, VozOptionType::Cfd, "Stock", now - hour, now + hour, true),
                          scheduled(20, VozOptionType::Forex, "Major", now - hour, now + hour),
                          scheduled(21, VozOptionType::Forex, "Minor", now - 2 * hour, now - hour)};
    }
    auto ids = [](const std::vector<std::shared_ptr<VozActiveData>>& list) {
        std::vector<std::int32_t> out;
        for (const auto& a : list)
            out.push_back(a->id);
        return out;
    };
    using Ids = std::vector<std::int32_t>;
    const auto stocks = AssetCategoryId::defaultForInstrumentType(VozOptionType::Cfd, "Stock");
    EXPECT_EQ(ids(query->activesOfType(stocks)), (Ids{10, 12, 13}));
    EXPECT_EQ(ids(query->activesOfCategoryOpenNow(stocks)), (Ids{10, 13}));
    // Beyond CFDs the category's name narrows nothing.
    EXPECT_EQ(
        ids(query->activesOfType(AssetCategoryId::defaultForInstrumentType(VozOptionType::Forex, "Major"))),
        (Ids{20, 21}));
    EXPECT_EQ(ids(query->activesTradingNow(VozOptionType::Cfd)), (Ids{10, 11, 13}));
    EXPECT_EQ(ids(query->activesAvailableNow(VozOptionType::Cfd)), (Ids{10, 11}));
    EXPECT_EQ(ids(query->activesTradingNow(VozOptionType::Forex)), (Ids{20}));
    EXPECT_TRUE(query->activesTradingNow(VozOptionType::Digital).empty());

    // Captions: the CFD's own category, the one key of binary and turbo.
    for (const auto& a : query->allActives())
        query->lockData().first->activesCache->activesById[a->id] = a;
    EXPECT_EQ(query->instrumentTypeCaptionKey(11, VozOptionType::Cfd), "desktop.choose.cat_commodity_single");
    EXPECT_EQ(query->instrumentTypeCaptionKey(10, VozOptionType::Cfd), "desktop.choose.cat_stock_single");
    EXPECT_EQ(query->instrumentTypeCaptionKey(1, VozOptionType::Turbo), "desktop.binary");
    EXPECT_EQ(query->instrumentTypeCaptionKey(20, VozOptionType::Forex),
              optionTypeCaptionKey(VozOptionType::Forex));
}

TEST_F(VozModelQueryXTest, FutureEntriesRecordsAndFlags) {
    const std::int64_t now = serverTimeNow().time_since_epoch().count();
    auto entry = [](std::int64_t at, std::int32_t kind) {
        auto e = std::make_shared<VozExpirationData>();
        e->expiration = at;
        e->extra = kind;
        return e;
    };
    const std::int64_t minute = 60'000'000'000;
    {
        const auto [model, lock] = query->lockData();
        model->timedEntriesByKey[{VozOptionType::Turbo, "EURUSD"}] = {entry(now - minute, 0),
                                                                      entry(now + minute, 0)};
        model->timedEntriesByKey[{VozOptionType::FxOption, "EURUSD"}] = {entry(now + minute, 0),
                                                                         entry(now + 2 * minute, 1)};
        model->recordsByName["card"] = std::make_shared<int>(7);
    }
    ASSERT_EQ(query->futureEntries("EURUSD", VozOptionType::Turbo).size(), 1u);
    EXPECT_EQ(query->futureEntries("EURUSD", VozOptionType::Turbo)[0]->expiration, now + minute);
    ASSERT_EQ(query->futureEntries("EURUSD", VozOptionType::FxOption).size(), 1u);
    EXPECT_EQ(query->futureEntries("EURUSD", VozOptionType::FxOption)[0]->extra, 1);
    EXPECT_TRUE(query->futureEntries("GBPUSD", VozOptionType::Turbo).empty());

    EXPECT_EQ(*std::static_pointer_cast<const int>(query->findRecordByName("card")), 7);
    EXPECT_FALSE(query->findRecordByName("none"));
    // Storing an asset empties the records kept beside the per-type lists.
    query->lockData().first->activesCache->storeActive(active(5, {VozOptionType::Turbo}),
                                                       VozOptionType::Turbo);
    EXPECT_FALSE(query->findRecordByName("card"));

    EXPECT_FALSE(query->isActivesFlagSet("shown"));
    EXPECT_EQ(query->lockData().first->activesCache->flags.count("shown"), 1u);
    query->lockData().first->activesCache->flags["shown"] = true;
    EXPECT_TRUE(query->isActivesFlagSet("shown"));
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
    // The feature service's regulation, when it holds one, overrides the record's.
    bench.features->regulated = false;
    EXPECT_FALSE(query->isConfigurationFeatureOn());
    bench.features->regulated.reset();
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

TEST_F(VozModelQueryXTest, HiddenLeveragesFollowTheFlagsThresholdForTheTypesItNames) {
    const std::vector<std::int32_t> all{1, 2, 5, 10, 50, 100, 500};
    {
        const auto [model, lock] = query->lockData();
        for (const VozOptionType type :
             {VozOptionType::Forex, VozOptionType::Cfd, VozOptionType::MarginalForex})
            model->instrumentsCache->leverages[{type, 7}] =
                std::make_shared<const VozLeveragesData>(VozLeveragesData{all, 500});
    }
    struct Case {
        const char* status;
        const char* params;
        VozOptionType type;
        std::vector<std::int32_t> leverages;
        std::int32_t defaultLeverage;
    };
    const std::string forex100 = R"({"instruments":["forex"],"hide_leverage_threshold":100})";
    const std::vector<Case> cases{
        {"enabled", forex100.c_str(), VozOptionType::Forex, {1, 2, 5, 10, 50, 100}, 100},
        {"enabled", forex100.c_str(), VozOptionType::Cfd, all, 500},
        {"disabled", forex100.c_str(), VozOptionType::Forex, all, 500},
        {"enabled",
         R"({"instruments":["cfd","forex"],"hide_leverage_threshold":0})",
         VozOptionType::Forex,
         {},
         500},
        {"enabled",
         R"({"instruments":["forex"],"hide_leverage_threshold":"50"})",
         VozOptionType::Forex,
         {},
         500},
        {"enabled", R"({"instruments":["forex"]})", VozOptionType::Forex, all, 500},
        {"enabled", "not json", VozOptionType::Forex, all, 500},
    };
    for (const Case& c : cases) {
        bench.features->records["hide-big-leverages"] =
            VozFeatureData{"hide-big-leverages", true, c.status, c.params, "", 1};
        const auto shown = query->hideLeverageThreshold(7, c.type);
        ASSERT_TRUE(shown) << c.params;
        EXPECT_EQ(shown->leverages, c.leverages) << c.status << " " << c.params;
        EXPECT_EQ(shown->defaultLeverage, c.defaultLeverage) << c.status << " " << c.params;
    }
    EXPECT_EQ(query->leverages(VozOptionType::Forex, 7)->leverages, all) << "the cached record stays";
    EXPECT_FALSE(query->hideLeverageThreshold(7, VozOptionType::MarginalForex));
    EXPECT_FALSE(query->hideLeverageThreshold(8, VozOptionType::Forex));
}

TEST_F(VozModelQueryXTest, MarkupsAreCopiesAndTheFirstRangeHoldingTheLeverageGivesTheSpread) {
    bench.selectBalance(1, "USD");
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":5,"group_id":3}})");
    const char* markups = R"({"instrument_type":"%s","user_group_id":3,"active_id":2,
        "markups":[{"from":1,"to":10,"value":0.5},{"from":10,"to":100,"value":0.7}]})";
    for (const char* type : {"cfd", "marginal-cfd"}) {
        char text[512];
        std::snprintf(text, sizeof text, markups, type);
        bench.deliver("SOCKET spread-markup-changed", text);
    }
    const auto list = query->spreadMarkups(2, VozOptionType::Cfd);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_FALSE(query->spreadMarkups(2, VozOptionType::MarginalCfd));
    EXPECT_FALSE(query->spreadMarkups(3, VozOptionType::Cfd));

    EXPECT_EQ(query->spreadForLeverage(2, VozOptionType::Cfd, 10), 0) << "spread-by-leverage is off";
    bench.features->enabled.insert("spread-by-leverage");
    EXPECT_EQ(query->spreadForLeverage(2, VozOptionType::Cfd, 10), 0.5);
    EXPECT_EQ(query->spreadForLeverage(2, VozOptionType::Cfd, 100), 0.7);
    EXPECT_EQ(query->spreadForLeverage(2, VozOptionType::Cfd, 101), 0);
    EXPECT_EQ(query->spreadForLeverage(2, VozOptionType::MarginalCfd, 11), 0.7) << "any type the map holds";
    EXPECT_EQ(query->spreadForLeverage(3, VozOptionType::Cfd, 5), 0);

    // The cache refills its list in place; the copy handed out before does not change under its holder.
    bench.deliver("SOCKET spread-markup-changed", R"({"instrument_type":"cfd","user_group_id":3,"active_id":2,
        "markups":[]})");
    EXPECT_EQ(list->size(), 2u);
    EXPECT_TRUE(query->spreadMarkups(2, VozOptionType::Cfd)->empty());
}

std::shared_ptr<const VozChatRoomData> room(std::string id, std::int32_t type, std::string name = {},
                                            bool isPublic = false) {
    return std::make_shared<const VozChatRoomData>(
        VozChatRoomData{std::move(id), type, std::move(name), true, isPublic});
}

std::shared_ptr<const VozChatMessageData> message(std::string id, std::int32_t kind,
                                                  void (*change)(VozChatMessageData&) = nullptr) {
    VozChatMessageData record;
    record.id = std::move(id);
    record.kind = kind;
    record.previousNumber = 1;
    record.senderId = 5;
    if (change)
        change(record);
    return std::make_shared<const VozChatMessageData>(std::move(record));
}

std::vector<std::string> idsOf(const auto& list) {
    std::vector<std::string> ids;
    for (const auto& item : list)
        ids.push_back(item->id);
    return ids;
}

TEST_F(VozModelQueryXTest, ChatRoomsShowByTheFlagsTheDepositsAndTheTypesInEffect) {
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":5,"demo":1,"deposit_count":0}})");
    query->lockData().first->chatCache->rooms = {
        room("support", 1),
        room("btc", 2, "btc-asset"),
        room("fx", 2, "forex-instrument"),
        room("lobby", 2, "lobby"),
        room("public", 4),
        room("feedback", 5),
        room("vip", 6),
        room("none", 0),
        room("notes", 7),
    };
    bench.features->enabled = {"chat-public", "chat-support", "crypto-instrument"};
    EXPECT_EQ(idsOf(query->chatRooms()), (std::vector<std::string>{"btc", "lobby", "public", "notes"}));
    bench.features->enabled.insert("chat-support-demo-users");
    EXPECT_TRUE(query->findChatRoom("support"));
    EXPECT_FALSE(query->hasChatRoomOfType(6));
    // In marginal mode the crypto rooms follow the marginal crypto flag.
    bench.balances->marginal = true;
    EXPECT_FALSE(query->findChatRoom("btc"));
    bench.features->enabled.insert("margin-crypto-instrument");
    EXPECT_TRUE(query->findChatRoom("btc"));
    bench.features->enabled = {"chat-vip", "chat-feedback"};
    EXPECT_EQ(idsOf(query->chatRooms()), (std::vector<std::string>{"feedback", "vip", "notes"}));
}

TEST_F(VozModelQueryXTest, ChatMessagesShowByTheirFlagsAndOnlyTheLastOfEachSpecialKind) {
    bench.features->enabled = {"chat-public"};
    const std::int64_t nowMs = serverTimeNow().time_since_epoch().count() / 1000000;
    auto expired = std::make_shared<const VozChatRatingData>(VozChatRatingData{nowMs - 1000});
    {
        const auto [model, lock] = query->lockData();
        model->chatCache->rooms = {room("public", 4, "", true), room("private", 4)};
        const std::vector<std::shared_ptr<const VozChatMessageData>> list{
            message("10", 1),
            message("11", 1, [](VozChatMessageData& m) { m.removed = true; }),
            message("12", 1, [](VozChatMessageData& m) { m.removed = m.isSenderAdmin = true; }),
            message("13", 1, [](VozChatMessageData& m) { m.authorOnly = true; }),
            message("14", 1, [](VozChatMessageData& m) { m.authorOnly = true, m.senderId = 6; }),
            message("15", 0),
            message("16", 3),
            message("17", 2),
            message("18", 1, [](VozChatMessageData& m) { m.listed = true; }),
            message("19", 3),
        };
        model->chatCache->messages["public"] = list;
        model->chatCache->messages["private"] = list;
    }
    EXPECT_TRUE(query->chatMessages("public", false).empty()) << "no user yet";
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":5}})");
    EXPECT_EQ(idsOf(query->chatMessages("public", false)),
              (std::vector<std::string>{"10", "11", "13", "17", "18", "19"}));
    EXPECT_EQ(idsOf(query->chatMessages("private", false)),
              (std::vector<std::string>{"10", "13", "17", "18", "19"}));
    EXPECT_EQ(query->chatMessages("public", true).size(), 10u);
    EXPECT_TRUE(query->chatMessages("elsewhere", true).empty());
    EXPECT_EQ(query->lastChatMessage("public", false, false)->id, "19");
    EXPECT_EQ(query->lastChatMessage("public", true, true)->id, "19");
    EXPECT_EQ(query->findChatMessage("public", "16", true)->id, "16");
    EXPECT_FALSE(query->findChatMessage("public", "16", false));
    EXPECT_EQ(query->lastMessageOfUser("public", 5)->id, "19");

    // The last transfer has expired: neither transfer shows, the listed message is the last one.
    {
        const auto [model, lock] = query->lockData();
        auto last = std::make_shared<VozChatMessageData>(*model->chatCache->messages["public"].back());
        last->rating = expired;
        model->chatCache->messages["public"].back() = last;
    }
    EXPECT_EQ(idsOf(query->chatMessages("public", false)),
              (std::vector<std::string>{"10", "11", "13", "17", "18"}));
    EXPECT_EQ(query->lastChatMessage("public", true, false)->id, "18");
    EXPECT_EQ(query->lastChatMessage("public", false, false)->id, "17");

    // Unread: a read mark below the last message shown; none or an equal one reads as read.
    EXPECT_FALSE(query->hasUnreadMessages("public"));
    query->lockData().first->chatCache->lastReadMessageIds["public"] = "17";
    EXPECT_FALSE(query->hasUnreadMessages("public"));
    query->lockData().first->chatCache->lastReadMessageIds["public"] = "9";
    EXPECT_TRUE(query->hasUnreadMessages("public"));
    bench.features->enabled.clear();
    EXPECT_FALSE(query->hasUnreadMessages("public")) << "the room is not shown";
}

TEST_F(VozModelQueryXTest, ChatHistoryIsCompleteWhenLongFromTheFirstMessageOrMarked) {
    bench.features->enabled = {"chat-public"};
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":5}})");
    {
        const auto [model, lock] = query->lockData();
        model->chatCache->rooms = {room("long", 4), room("start", 4), room("middle", 4), room("empty", 4)};
        for (int i = 0; i < 1000; ++i)
            model->chatCache->messages["long"].push_back(message(std::to_string(100 + i), 1));
        model->chatCache->messages["start"] = {
            message("1", 1, [](VozChatMessageData& m) { m.previousNumber = 0; })};
        model->chatCache->messages["middle"] = {message("7", 1)};
        model->chatCache->counters["middle"] = 3;
    }
    EXPECT_TRUE(query->isHistoryComplete("long"));
    EXPECT_TRUE(query->isHistoryComplete("start"));
    EXPECT_FALSE(query->isHistoryComplete("middle"));
    EXPECT_FALSE(query->isHistoryComplete("empty"));
    query->lockData().first->chatCache->loadedRooms.insert("empty");
    EXPECT_TRUE(query->isHistoryComplete("empty"));
    EXPECT_EQ(query->chatRoomCounter("middle"), 3);
    EXPECT_EQ(query->chatRoomCounter("long"), 0);
    {
        const auto [model, lock] = query->lockData();
        model->chatCache->lists["middle"] = {message("local", 1)};
        model->chatCache->current = model->chatCache->rooms[1];
    }
    auto list = query->chatRoomList("middle");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->id, "local");
    list.clear();
    EXPECT_EQ(query->chatRoomList("middle").size(), 1u) << "the answer is a copy";
    EXPECT_TRUE(query->chatRoomList("long").empty());
    EXPECT_EQ(query->chatCurrentObject()->id, "start");
    bench.bus()->post<EventLogoutFinished>();
    bench.bus()->processTasks();
    EXPECT_TRUE(query->chatRooms().empty()) << "a logout wipes the rooms";
    EXPECT_TRUE(query->chatRoomList("middle").empty());
    EXPECT_EQ(query->chatCurrentObject(), nullptr);
}

class FakeChat : public services::testing::FakeService<services::IChatService> {
public:
    std::optional<std::int64_t> roomStartValue(const std::string& roomId) const override {
        return roomId == startRoom ? start : std::nullopt;
    }
    std::optional<double> currentValue() const override { return current; }
    std::shared_ptr<const ChatRestriction> restriction(const std::string& typeName) const override {
        return typeName == restrictedType ? std::make_shared<const ChatRestriction>() : nullptr;
    }
    std::string startRoom;
    std::optional<std::int64_t> start;
    std::optional<double> current;
    std::string restrictedType;
};

class FakeChatConsent : public services::testing::FakeService<services::IChatConsentSettings> {
public:
    std::optional<bool> chatConsent() const override { return consent; }
    std::optional<bool> consent;
};

TEST_F(VozModelQueryXTest, ChatWriteStatusSaysWhyTheUserMayNotWrite) {
    {
        const auto [model, lock] = query->lockData();
        auto closed = std::make_shared<VozChatRoomData>(*room("closed", 4, "", true));
        closed->isWrite = false;
        model->chatCache->rooms = {room("public", 4, "", true), room("private", 4), room("vip", 6, "", true),
                                   room("feedback", 5, "", true), closed};
    }
    bench.features->enabled = {"chat-public", "chat-feedback"};
    EXPECT_EQ(query->chatWriteStatus("public"), 1) << "no user";
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":5}})");
    EXPECT_EQ(query->chatWriteStatus("public"), 1) << "no settings service";

    auto chatService = std::make_unique<FakeChat>();
    FakeChat& chat = *chatService;
    auto consentService = std::make_unique<FakeChatConsent>();
    FakeChatConsent& settings = *consentService;
    services::applicationRegistry()->registerService(std::move(chatService));
    services::applicationRegistry()->registerService(std::move(consentService));

    struct Case {
        const char* room;
        std::optional<std::int64_t> start;
        std::optional<double> current;
        std::optional<bool> consent;
        const char* restrictedType;
        std::int32_t status;
    };
    const Case cases[] = {
        {"public", std::nullopt, std::nullopt, std::nullopt, "", 0},
        {"public", 100, 100.0, true, "", 0},
        {"private", 100, std::nullopt, false, "moderation", 0},
        {"vip", std::nullopt, std::nullopt, std::nullopt, "", 1},
        {"closed", std::nullopt, std::nullopt, std::nullopt, "", 1},
        {"elsewhere", std::nullopt, std::nullopt, std::nullopt, "", 1},
        {"public", -1, 500.0, true, "", 1},
        {"public", 100, std::nullopt, true, "", 3},
        {"public", 100, 99.5, true, "", 3},
        {"public", std::nullopt, std::nullopt, false, "", 4},
        {"public", 100, 99.5, false, "", 3},
        {"public", std::nullopt, std::nullopt, true, "moderation", 5},
        {"public", std::nullopt, std::nullopt, false, "moderation", 4},
        {"feedback", std::nullopt, std::nullopt, std::nullopt, "moderation", 0},
        {"feedback", std::nullopt, std::nullopt, std::nullopt, "feedback", 5},
    };
    for (const Case& c : cases) {
        chat.startRoom = c.room;
        chat.start = c.start;
        chat.current = c.current;
        chat.restrictedType = c.restrictedType;
        settings.consent = c.consent;
        EXPECT_EQ(query->chatWriteStatus(c.room), c.status)
            << c.room << " start " << c.start.value_or(0) << " current " << c.current.value_or(0)
            << " consent " << c.consent.value_or(true) << " restricted " << c.restrictedType;
    }
}

class FakeBuyback : public services::testing::FakeService<services::IBuybackService> {
public:
    std::int64_t sellBackDeadline(std::int32_t, VozOptionType) const override { return deadline; }
    std::shared_ptr<const SellBackTable> sellBackTable(std::int32_t, VozOptionType,
                                                       std::int64_t) const override {
        return table;
    }
    std::int64_t deadline = 0;
    std::shared_ptr<const SellBackTable> table;
};

using VozModelQueryXRankingTest = query::testing::BridgeQueryTest;

TEST_F(VozModelQueryXRankingTest, AssetsTradingNowRankByTheProfitOfTheirInstruments) {
    const std::int64_t now = serverTimeNow().time_since_epoch().count() / 1000000000;
    auto asset = [&](std::int32_t id, std::vector<std::pair<VozOptionType, double>> commissions, bool open) {
        auto record = std::make_shared<VozActiveData>();
        record->id = id;
        for (const auto& [type, commission] : commissions) {
            auto option = std::make_shared<VozOptionData>();
            option->type = type;
            option->commission = commission;
            option->schedule = {std::make_shared<VozOptionScheduleItemData>(
                VozOptionScheduleItemData{open ? now - 60 : now + 60, now + 3600})};
            record->options.push_back(option);
        }
        return record;
    };
    query->lockData().first->actives = {
        asset(1, {{VozOptionType::Turbo, 10}}, true),
        asset(2, {{VozOptionType::Turbo, 30}}, true),
        asset(3, {{VozOptionType::Turbo, 100}}, true),
        asset(4, {{VozOptionType::Turbo, 5}}, false),
        asset(5, {{VozOptionType::Turbo, 20}, {VozOptionType::Binary, 2}}, true),
        nullptr,
    };
    auto ids = [](const std::vector<std::shared_ptr<VozActiveData>>& list) {
        std::vector<std::int32_t> out;
        for (const auto& a : list)
            out.push_back(a->id);
        return out;
    };
    bench.features->enabled = {instrumentTypeFeature(3)};
    EXPECT_TRUE(query->topTurboActives(5).empty()) << "no user: the type is not available";
    bench.deliver("SOCKET profile", R"({"isSuccessful":true,"result":{"id":5}})");
    bench.selectBalance(1, "USD");
    EXPECT_EQ(ids(query->topTurboActives(5)), (std::vector<std::int32_t>{1, 5, 2}));
    EXPECT_EQ(ids(query->topTurboActives(2)), (std::vector<std::int32_t>{1, 5}));
    EXPECT_TRUE(query->topActivesByProfit(5, VozOptionType::Digital).empty());
    EXPECT_EQ(ids(query->topActivesAllTypes(10)), (std::vector<std::int32_t>{5, 5, 1, 2}));
    EXPECT_EQ(ids(query->topActivesAllTypes(3)), (std::vector<std::int32_t>{5, 5, 1}));
    EXPECT_TRUE(query->topActivesAllTypes(0).empty());
    bench.features->enabled.clear();
    EXPECT_TRUE(query->topTurboActives(5).empty());
}

TEST_F(VozModelQueryXRankingTest, SellBackNeedsTheFlagTimeBeforeTheDeadlineAndOffersForThePeriod) {
    const std::int64_t second = 1'000'000'000;
    const std::int64_t now = serverTimeNow().time_since_epoch().count();
    EXPECT_TRUE(query->isSellBackAvailable(1, VozOptionType::Digital, 0));
    EXPECT_TRUE(query->isSellBackAvailable(1, VozOptionType::ExchangeOption, 0));
    EXPECT_FALSE(query->isSellBackAvailable(1, VozOptionType::Blitz, now + 600 * second));
    EXPECT_FALSE(query->isSellBackAvailable(1, VozOptionType::Binary, now + 600 * second)) << "no service";

    auto service = std::make_unique<FakeBuyback>();
    FakeBuyback& buyback = *service;
    services::applicationRegistry()->registerService(std::move(service));
    buyback.deadline = 30;
    buyback.table = std::make_shared<const SellBackTable>(SellBackTable{{900, {{1.5}, {}}}});
    EXPECT_FALSE(query->isSellBackAvailable(1, VozOptionType::Binary, now + 600 * second))
        << "sell-back is off";
    query->lockData().first->buybackEnabled = true;
    EXPECT_TRUE(query->isBuybackEnabled());
    EXPECT_TRUE(query->isSellBackAvailable(1, VozOptionType::Binary, now + 600 * second));
    EXPECT_FALSE(query->isSellBackAvailable(1, VozOptionType::Binary, now + 20 * second))
        << "past the deadline";
    EXPECT_FALSE(query->isSellBackAvailable(1, VozOptionType::Turbo, now + 600 * second)) << "no 60 s offers";
    buyback.table = std::make_shared<const SellBackTable>(SellBackTable{{60, {{}, {2.0}}}, {900, {{}, {}}}});
    EXPECT_TRUE(query->isSellBackAvailable(1, VozOptionType::Turbo, now + 600 * second));
    EXPECT_FALSE(query->isSellBackAvailable(1, VozOptionType::Binary, now + 600 * second)) << "no offers";
    buyback.table = nullptr;
    EXPECT_FALSE(query->isSellBackAvailable(1, VozOptionType::Turbo, now + 600 * second));
    // A deadline whose nanoseconds do not fit 64 bits is later than any expiration, not earlier.
    buyback.table = std::make_shared<const SellBackTable>(SellBackTable{{60, {{1.0}, {}}}});
    buyback.deadline = std::numeric_limits<std::int64_t>::max() / 1000;
    EXPECT_FALSE(query->isSellBackAvailable(1, VozOptionType::Turbo, now + 600 * second));
}

} // namespace

} // namespace F2

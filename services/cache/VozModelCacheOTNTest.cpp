#include "services/cache/VozModelCacheOTN.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/core/LocalStorage.h"
#include "engine/text/Timer.h"
#include "services/cache/ActivesEvents.h"
#include "services/cache/MarginalQtyInfoData.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/testing/CacheTestBench.h"
#include "services/commands/MVMessageData.h"
#include "services/model/IFeaturesService.h"
#include "services/model/ModelEvents.h"
#include "services/wsapi/VozAnalyticEvent.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace F2 {
namespace {

// The cache on a bus of its own, with every feature on unless a test switches it off, and a local store
// in a file of its own.
class ActivesCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        watchers.clear();
        updated.clear();
        received.clear();
        groups.clear();
        analytics.clear();
        newCategories = 0;
        storePath = std::filesystem::temp_directory_path() /
                    ("zr-actives-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove(storePath);
        store = std::make_unique<LocalStorage>(storePath);
        model = std::make_unique<VozModelCache>(bus);
        cache().context = testContext();
        watchers.push_back(
            bus->addHandler<EventActiveWasUpdated>([this](std::int32_t id) { updated.push_back(id); }));
        watchers.push_back(bus->addHandler<EventInstrumentReceived>(
            [this](std::int32_t type) { received.push_back(type); }));
        watchers.push_back(bus->addHandler<CommandActiveGroupsConfigurationReceived>(
            [this](const std::vector<std::shared_ptr<VozActiveGroupData>>& list) { groups = list; }));
        watchers.push_back(bus->addHandler<EventAnalyticsFlush>(
            [this](const VozAnalyticEvent& event) { analytics.push_back(event); }));
        watchers.push_back(bus->addHandler<EventNewCfdCategoryDetected>([this] { ++newCategories; }));
    }
    void TearDown() override {
        model.reset();
        std::filesystem::remove(storePath);
    }

    ActivesContext testContext() {
        ActivesContext context;
        context.featureEnabled = [this](const std::string& name) { return !disabled.count(name); };
        context.instrumentTypeEnabled = [this](VozOptionType type) {
            const char* flag = instrumentTypeFeature(static_cast<std::int32_t>(type));
            return flag && !disabled.count(flag);
        };
        context.cfdType = [] { return VozOptionType::Cfd; };
        context.hasMarginBalance = [this] { return marginBalance; };
        context.marginAfterRegistration = [] { return false; };
        context.nonMarginAfterRegistration = [] { return false; };
        context.localStorage = [this] { return store.get(); };
        context.requestManager = [] { return nullptr; };
        return context;
    }

    VozModelCacheOTN& cache() { return *model->activesCache; }

    void deliver(const std::string& name, const std::string& text, std::uint32_t code = 2000) {
        bus->post<EventMVMessage>(makeCacheMessage("1", "SOCKET " + name, text, code, {}, nullptr));
        bus->processTasks();
    }

    std::shared_ptr<VozActiveData> active(std::int32_t id) { return findActiveById(model->actives, id); }
    std::vector<VozOptionType> typesOf(std::int32_t id) {
        std::vector<VozOptionType> types;
        if (auto found = active(id))
            for (const auto& option : found->options)
                types.push_back(option->type);
        return types;
    }

    // The model's asset list and the cache's index agree, with one record per id.
    void expectConsistent() {
        std::set<std::int32_t> ids;
        for (const auto& a : model->actives) {
            ASSERT_TRUE(a);
            EXPECT_TRUE(ids.insert(a->id).second) << "asset " << a->id << " twice";
            EXPECT_EQ(cache().activesById.at(a->id), a);
            EXPECT_FALSE(a->options.empty());
        }
        EXPECT_EQ(ids.size(), cache().activesById.size());
    }

    std::shared_ptr<MVMessageQueueImpl> bus = std::make_shared<MVMessageQueueImpl>();
    std::filesystem::path storePath;
    std::unique_ptr<LocalStorage> store;
    std::unique_ptr<VozModelCache> model;
    std::set<std::string> disabled;
    bool marginBalance = false;
    std::vector<std::shared_ptr<MVMessageHandlerBase>> watchers;
    std::vector<std::int32_t> updated;
    std::vector<std::int32_t> received;
    std::vector<std::shared_ptr<VozActiveGroupData>> groups;
    std::vector<VozAnalyticEvent> analytics;
    int newCategories = 0;
};

constexpr const char* kInitData = R"({
  "is_buyback": true,
  "binary": {"actives": {
    "1": {"name": "front.EURUSD", "ticker": "EURUSD", "active_type": "forex", "group_id": 2, "image": "/e.png",
          "is_buyback": 1, "deadtime": 30, "schedule": [[100, 200], [300], [400, 500]],
          "option": {"profit": {"commission": 15.5, "commission_vip_diff": 2}, "exp_time": 60, "count": 5,
                     "expiration_times": [60, 120], "start_time": 99,
                     "special": {"1700000000": {"title": "front.End of day"}}}},
    "2": {"name": "front.GOLD", "ticker": "GOLD", "precision": 3, "option": {"exp_time": 60}}}},
  "turbo": {"actives": {
    "1": {"name": "front.EURUSD", "option": {"exp_time": 60}},
    "3": {"name": "desktop.", "ticker": "TURBO", "option": {"exp_time": 60}}}},
  "blitz": {"actives": {"2": {"name": "front.GOLD", "is_suspended": true, "option": {"exp_time": 5}}}},
  "groups": {"42": "front.group.majors", "7": "plain"}
})";

TEST_F(ActivesCacheTest, InitializationDataFillsTheAssetsAndAnnouncesThem) {
    deliver("initialization-data", kInitData);

    const auto eurusd = active(1);
    ASSERT_TRUE(eurusd);
    EXPECT_EQ(eurusd->name, "desktop.EURUSD");
    EXPECT_EQ(eurusd->image, "https://[resources_endpoint]/e.png");
    EXPECT_EQ(eurusd->groupIds, std::vector<std::int32_t>{2});
    EXPECT_EQ(eurusd->precision, 6) << "an asset without a precision shows six decimals";
    EXPECT_EQ(active(2)->precision, 3);
    EXPECT_EQ(typesOf(1), (std::vector<VozOptionType>{VozOptionType::Turbo, VozOptionType::Binary}));
    EXPECT_EQ(typesOf(2), (std::vector<VozOptionType>{VozOptionType::Blitz, VozOptionType::Binary}));

    const auto& binary = *eurusd->options.at(1);
    EXPECT_EQ(binary.underlying, "EURUSD");
    EXPECT_EQ(binary.commission, 15.5);
    EXPECT_EQ(binary.commissionVipDiff, 2);
    EXPECT_EQ(binary.count, 5);
    EXPECT_EQ(binary.expirationTimes, (std::vector<std::int32_t>{60, 120}));
    EXPECT_EQ(binary.startTime, 99);
    EXPECT_TRUE(binary.isBuyback);
    EXPECT_EQ(binary.deadtime, 30);
    ASSERT_EQ(binary.schedule.size(), 2u) << "an interval without two ends is skipped";
    EXPECT_EQ(binary.schedule[1]->open, 400);
    EXPECT_EQ(binary.specialExpirations.at(1700000000), "desktop.End of day");
    EXPECT_EQ(active(3)->options.at(0)->underlying, "");
    EXPECT_TRUE(active(2)->options.at(0)->suspended);

    EXPECT_FALSE(model->buybackEnabled) << "only the integer 1 switches sell-back on";
    EXPECT_EQ(model->instrumentTypeSet, (std::unordered_set<std::int32_t>{1, 3, 19}));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->id, 42);
    EXPECT_EQ(groups[0]->name.toUtf8(), "desktop.group.majors");
    EXPECT_EQ(received, (std::vector<std::int32_t>{3, 1, 19}));
    EXPECT_EQ(std::set<std::int32_t>(updated.begin(), updated.end()), (std::set<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].name, "login_step_assets");
    EXPECT_EQ(analytics[0].params.at("message"), "ok");
    EXPECT_TRUE(cache().instrumentsCacheTimer.isRunning());
    expectConsistent();

    // Known assets keep their fields; only the instrument of the list's type is replaced.
    deliver("initialization-data",
            R"({"binary": {"actives": {"1": {"ticker": "OTHER", "option": {"count": 9}}}},
                                        "turbo": {"actives": {}}, "groups": {}})");
    EXPECT_EQ(active(1)->ticker, "EURUSD");
    EXPECT_EQ(typesOf(1), (std::vector<VozOptionType>{VozOptionType::Turbo, VozOptionType::Binary}));
    EXPECT_EQ(active(1)->options.at(1)->count, 9);
}

TEST_F(ActivesCacheTest, InitializationDataThatFailsAppliesWhatCameBeforeAndReportsTheText) {
    struct Case {
        const char* text;
        std::size_t assets;
        bool groupsPosted;
        bool typesMarked;
    };
    const Case cases[] = {
        {"", 0, false, false},
        {"not json", 0, false, false},
        {R"({"binary": {"actives": {"1": {"option": {}}}}, "groups": {}})", 0, false, false},
        {R"({"binary": {"actives": {"1": {"option": {}}}}, "turbo": {"actives": {}}, "blitz": {}, "groups": {}})",
         1, false, true},
        {R"({"binary": {"actives": {"1": {"option": {}}}}, "turbo": {"actives": {}}})", 1, false, true},
        {R"({"binary": {"actives": []}, "turbo": {"actives": {"1": {"option": {}}}}, "groups": {}})", 0,
         false, true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        test::LogCapture log;
        deliver("initialization-data", c.text);
        EXPECT_EQ(model->actives.size(), c.assets) << c.text;
        EXPECT_TRUE(groups.empty()) << c.text;
        EXPECT_EQ(!model->instrumentTypeSet.empty(), c.typesMarked) << c.text;
        ASSERT_EQ(analytics.size(), 1u) << c.text;
        EXPECT_EQ(analytics[0].params.at("message"), c.text);
        EXPECT_TRUE(log.hasError("login_step_assets failed")) << c.text;
    }
}

TEST_F(ActivesCacheTest, HostileInitializationDataLeavesTheCacheConsistent) {
    deliver("initialization-data", kInitData);
    test::LogCapture log;
    std::string many = R"({"binary": {"actives": {)";
    for (int i = 0; i < 3000; ++i)
        many += "\"" + std::to_string(100 + i % 50) + "\": {\"option\": {\"exp_time\": " + std::to_string(i) +
                "},"
                "\"schedule\": 5},";
    many += R"("x1": {"option": {}}, "": {}, "7": 5, "8": {"option": {}, "precision": "9", "name": 3},
               "9": {"option": []},
               "99999999999": {"option": {}}}},
               "turbo": {"actives": {"1": {"option": {"exp_time": "soon", "special": [1]}}, "1": {"option": {}}}},
               "groups": {"x": "bad", "5": {"a": 1}}})";
    deliver("initialization-data", many);
    expectConsistent();
    EXPECT_EQ(model->actives.size(), 3u + 50u + 1u) << "50 distinct ids from 3000 entries, and asset 8";
    EXPECT_EQ(active(8)->precision, 6);
    EXPECT_EQ(active(8)->name, "3") << "a number reads as its text";
    EXPECT_FALSE(active(9)) << "an asset without an instrument is not stored";
    EXPECT_EQ(active(100)->options.size(), 1u);
    EXPECT_EQ(active(100)->options.at(0)->expTime, 2950) << "the last entry of a repeated id wins";
    EXPECT_EQ(typesOf(1), (std::vector<VozOptionType>{VozOptionType::Turbo, VozOptionType::Binary}));
    EXPECT_FALSE(active(0)) << "a key that is no id changes nothing";
    EXPECT_TRUE(log.hasError("an asset's key is not an id: x1"));
    EXPECT_TRUE(log.hasError("asset 7 is no object"));
}

constexpr const char* kCfdList = R"({"type": "cfd", "instruments": [
  {"active_id": 1, "active_type": "Commodity", "ticker": "EURUSD.C", "underlying": "EURUSD",
   "currency_left_side": " EUR ", "schedule": [{"open": 500, "close": 600}, {"open": 100, "close": 200}, {}],
   "expirations": [{"expiration": 300, "deadtime": 30}, {"expiration": 60, "deadtime": 30}],
   "tags": {"country": ["DE", "de", "us"], "region": "europe"}},
  {"active_id": 50, "active_type": "Index", "ticker": "US500", "localization_key": "front.US500",
   "image": "u.png", "active_group_id": 4, "is_suspended": false, "tags": {"country": ["US"]}},
  {"ticker": "NOID"}
]})";

TEST_F(ActivesCacheTest, InstrumentListsMergeIntoTheAssetsAndAreKeptOnce) {
    deliver("initialization-data", kInitData);
    updated.clear();
    received.clear();
    test::LogCapture log;
    deliver("instruments", kCfdList);

    const auto eurusd = active(1);
    EXPECT_EQ(typesOf(1),
              (std::vector<VozOptionType>{VozOptionType::Cfd, VozOptionType::Turbo, VozOptionType::Binary}));
    EXPECT_EQ(eurusd->ticker, "EURUSD.C");
    EXPECT_EQ(eurusd->activeType, "Commodity");
    EXPECT_EQ(eurusd->name, "desktop.EURUSD") << "a known asset keeps its name";
    EXPECT_EQ(eurusd->currencyLeftSide, "EUR");
    const auto& cfd = *eurusd->options.at(0);
    EXPECT_EQ(cfd.startTime, 300) << "the first expiration in the message's order";
    EXPECT_EQ(cfd.expTime, 10);
    ASSERT_EQ(cfd.schedule.size(), 2u);
    EXPECT_EQ(cfd.schedule[0]->open, 100);
    const auto& stored = model->timedEntriesByKey.at({VozOptionType::Cfd, "EURUSD"});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->expiration, 60LL * 1000000000);
    EXPECT_EQ(stored[1]->deadtime, 30LL * 1000000000);

    const auto us500 = active(50);
    EXPECT_EQ(us500->name, "desktop.US500");
    EXPECT_EQ(us500->image, "u.png");
    EXPECT_EQ(us500->precision, 6);
    EXPECT_EQ(us500->groupIds, (std::vector<std::int32_t>{4, 1002}));
    EXPECT_EQ(eurusd->groupIds, (std::vector<std::int32_t>{2, 1001, 1002}));
    ASSERT_EQ(cache().groupsByKind.at("country").size(), 2u);
    EXPECT_EQ(cache().groupsByKind.at("country")[0]->name.toUtf8(), "de");
    EXPECT_FALSE(cache().groupsByKind.count("region")) << "a region that is no list adds no group";
    EXPECT_TRUE(log.hasError("an item without an asset id is skipped"));

    EXPECT_EQ(cache().cfdCategories.at(VozOptionType::Cfd), (std::vector<std::string>{"Commodity", "Index"}));
    EXPECT_EQ(newCategories, 2);
    EXPECT_TRUE(
        cache().hasAvailableActives(AssetCategoryId::defaultForInstrumentType(VozOptionType::Cfd, "Index")));
    EXPECT_EQ(received, std::vector<std::int32_t>{8});
    EXPECT_TRUE(model->instrumentTypeSet.count(8));
    EXPECT_EQ(store->getValue("cfd_instruments_cache"), kCfdList);

    // The first list of a run is the one kept.
    deliver("instruments", R"({"type": "cfd", "instruments": [{"active_id": 51}]})");
    EXPECT_EQ(store->getValue("cfd_instruments_cache"), kCfdList);

    deliver("instruments-changed", R"({"type": "cfd", "instruments": [{"active_id": 1}]})");
    EXPECT_EQ(active(1)->ticker, "EURUSD.C") << "an item without a ticker keeps the stored one";
    expectConsistent();
}

TEST_F(ActivesCacheTest, TheEnablingRulesSuspendInstruments) {
    disabled = {"cfd-expiration", "intraday-forex", "forex-instrument"};
    deliver("instruments", R"({"type": "crypto", "instruments": [
        {"active_id": 1, "expirations": [{"expiration": 10}]}, {"active_id": 2}]})");
    EXPECT_TRUE(active(1)->options.at(0)->suspended);
    EXPECT_FALSE(active(2)->options.at(0)->suspended) << "without expirations the flag is not asked";
    deliver("instruments",
            R"({"type": "cfd", "instruments": [{"active_id": 3, "active_type": "Intraday Forex"}]})");
    EXPECT_TRUE(active(3)->options.at(0)->suspended);
    deliver("instruments", R"({"type": "forex", "instruments": [{"active_id": 4}]})");
    EXPECT_TRUE(active(4)->options.at(0)->suspended) << "the type's flag is off";
    EXPECT_FALSE(store->contains("forex_instruments_cache")) << "nor is its list kept";
}

TEST_F(ActivesCacheTest, AMessageWithoutItsIdentityChangesNothing) {
    deliver("instruments", kCfdList);
    const ActiveList before = model->actives;
    const auto typesBefore = model->instrumentTypeSet;
    test::LogCapture log;
    const char* pushes[] = {
        "",
        "[]",
        "{\"type\": \"cfd\", \"instruments\": 5}",
        "{\"type\": \"cfd\"}",
        "{\"instruments\": [{\"active_id\": 1}]}",
        "{\"type\": \"binary-option\", \"instruments\": [{\"active_id\": 1}]}",
        "{\"type\": 8, \"instruments\": [{\"active_id\": 1}]}",
        "{\"type\": \"cfd\", \"instruments\": [{\"active_id\": \"1\"}, {\"active_id\": 1.5}, 7, null]}",
        "{\"type\": \"cfd\", \"instruments\": []}",
    };
    for (const char* push : pushes) {
        deliver("instruments-changed", push);
        EXPECT_EQ(model->actives, before) << push;
    }
    EXPECT_EQ(model->instrumentTypeSet, typesBefore);
    EXPECT_TRUE(log.hasError("unknown type \"binary-option\""));
    EXPECT_TRUE(log.hasError("\"instruments\" is not a list"));
    EXPECT_FALSE(cache().readInstrumentsList("{\"type\": \"tomorrow\", \"instruments\": []}", false, true));
    EXPECT_FALSE(cache().readUnderlyingList("{\"type\": \"tomorrow\", \"underlying\": []}", false, true));
    expectConsistent();
}

TEST_F(ActivesCacheTest, UnderlyingListsMergeOneInstrumentPerType) {
    cache().readUnderlyingOrItems(R"({"type": "fx-option", "underlying": [{"active_id": 9, "ticker": "A",
                                      "localization_key": "front.A", "precision": 4}]})",
                                  false, true);
    const std::string digital = R"({"type": "digital-option", "underlying": [
        {"active_id": 9, "ticker": "B", "underlying": "AUND", "image": "x.png", "is_suspended": false,
         "schedule": [{"open": 5, "close": 9}, {}, {"open": 1, "close": 3}]},
        {"active_id": 10, "ticker": "C"}, {"ticker": "D"}]})";
    EXPECT_TRUE(cache().readUnderlyingOrItems(digital, false, true));
    bus->processTasks();
    EXPECT_EQ(typesOf(9), (std::vector<VozOptionType>{VozOptionType::Digital, VozOptionType::FxOption}));
    EXPECT_EQ(active(9)->ticker, "A");
    EXPECT_EQ(active(9)->name, "desktop.A");
    EXPECT_EQ(active(9)->precision, 4);
    EXPECT_EQ(active(10)->precision, 6);
    const auto& instrument = *active(9)->options.at(0);
    EXPECT_EQ(instrument.deadtime, 15);
    EXPECT_EQ(instrument.underlying, "AUND");
    ASSERT_EQ(instrument.schedule.size(), 2u);
    EXPECT_EQ(instrument.schedule[0]->open, 1);
    EXPECT_EQ(store->getValue("digital-option_instruments_cache"), digital);
    EXPECT_EQ(received, (std::vector<std::int32_t>{12, 7}));

    EXPECT_TRUE(cache().readUnderlyingOrItems(R"({"items": [], "type": "digital-option", "underlying": 3})",
                                              false, true));
    EXPECT_TRUE(cache().readUnderlyingOrItems(R"({"type": "fx-option", "underlying": []})", false, false));
    EXPECT_FALSE(cache().readUnderlyingOrItems("nope", false, true));
    EXPECT_EQ(typesOf(9).size(), 2u);
    expectConsistent();
}

TEST(ActivesContextTest, TheProgramsMarginModeIsTheBalancesServices) {
    cache::testing::CacheTestBench bench;
    const ActivesContext context = ActivesContext::programDefaults();
    EXPECT_FALSE(context.hasMarginBalance());
    EXPECT_EQ(context.cfdType(), VozOptionType::Cfd);
    bench.balances->marginal = true;
    EXPECT_TRUE(context.hasMarginBalance());
    EXPECT_EQ(context.cfdType(), VozOptionType::MarginalCfd);
}

TEST_F(ActivesCacheTest, ExchangeAndMarginListsReadTheirDefaults) {
    cache().readExchangeList(R"({"items": [{"active_id": 1, "ticker": "X", "schedule": [{"from": 9, "to": 10},
                                   {"from": 1, "to": 2}]}, {"active_id": 2, "is_suspended": "false"},
                                   {"active_id": 3, "is_suspended": "true", "precision": 2}]})",
                             false);
    EXPECT_TRUE(active(1)->options.at(0)->suspended) << "suspended unless the list says otherwise";
    EXPECT_EQ(active(1)->options.at(0)->schedule.at(0)->open, 9) << "kept in the message's order";
    EXPECT_FALSE(active(2)->options.at(0)->suspended);
    EXPECT_EQ(active(2)->precision, 6);
    EXPECT_EQ(active(3)->precision, 2);
    EXPECT_TRUE(model->instrumentTypeSet.count(18));

    const std::string margin = R"({"items": [
        {"active_id": 1, "active_type": "marginal-cfd", "category": "Stock", "qty_presets": ["1", "", 5],
         "min_qty": "0", "is_suspended": false},
        {"active_id": 4, "active_type": "marginal-forex", "qty_step": "0", "type_qty": " lots "},
        {"active_id": 5, "active_type": "nonsense"}]})";
    cache().readMarginList(VozOptionType::MarginalCfd, margin, false);
    EXPECT_FALSE(active(4)) << "no margin balance: the list is not read";
    marginBalance = true;
    cache().readMarginList(VozOptionType::MarginalCfd, margin, false);
    EXPECT_EQ(typesOf(1),
              (std::vector<VozOptionType>{VozOptionType::MarginalCfd, VozOptionType::ExchangeOption}));
    EXPECT_EQ(active(1)->activeType, "Stock");
    const auto& qty = *active(1)->options.at(0)->qtyInfo;
    EXPECT_EQ(qty.minQty.toString(), "0.01");
    EXPECT_EQ(qty.qtyStep.toString(), "0.01");
    EXPECT_EQ(qty.qtyPresets, (std::vector<std::string>{"1", "5"}));
    const auto& forexQty = *active(4)->options.at(0)->qtyInfo;
    EXPECT_EQ(forexQty.minQty.toString(), "0.001");
    EXPECT_EQ(forexQty.qtyStep.toString(), "0");
    EXPECT_EQ(forexQty.unitCaptionKey(), "desktop.lots");
    EXPECT_TRUE(active(4)->options.at(0)->suspended);
    EXPECT_FALSE(active(5)) << "an item of no known type is skipped";
    expectConsistent();
}

TEST_F(ActivesCacheTest, SchedulesAndExpirationsReplaceOneInstrument) {
    deliver("initialization-data", kInitData);
    deliver("active-schedule", R"({"instrument_type": "turbo-option", "items": [
        {"active_id": 1, "schedule": [{"from": 50, "to": 60}, {"from": 10, "to": 20}]},
        {"active_id": 2, "schedule": []}, {"active_id": 77, "schedule": []}, {"schedule": []}]})");
    const auto& turbo = *active(1)->options.at(0);
    ASSERT_EQ(turbo.schedule.size(), 2u);
    EXPECT_EQ(turbo.schedule[0]->open, 10);
    EXPECT_EQ(active(1)->options.at(1)->schedule.size(), 2u) << "the binary instrument keeps its own";

    std::vector<std::pair<std::int32_t, std::int32_t>> events;
    auto watch = bus->addHandler<EventExpirationsUpdated>(
        [&](std::int32_t id, std::int32_t type) { events.emplace_back(id, type); });
    const char* expirations = R"({"instrument_type": "binary-option", "active_id": 1,
        "items": [{"expiration": 300, "deadtime": 30}, {"expiration": 60, "deadtime": 30}]})";
    deliver("active-expirations", expirations, 4000);
    EXPECT_TRUE(model->timedEntriesByKey.empty()) << "a refusal is ignored";
    deliver("active-expirations", expirations);
    const auto& entries = model->timedEntriesByKey.at({VozOptionType::Binary, "EURUSD"});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->expiration, 60LL * 1000000000);
    deliver("active-expirations", R"({"instrument_type": "binary-option", "active_id": 1, "items": []})");
    EXPECT_TRUE(model->timedEntriesByKey.empty());
    deliver("active-expirations", R"({"instrument_type": "binary-option", "active_id": "1", "items": []})");
    EXPECT_EQ(events, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}, {1, 1}}));
    expectConsistent();
}

TEST_F(ActivesCacheTest, LocalListsLoadOnceAndNeverOverTheServers) {
    store->setValue("cfd_instruments_cache", kCfdList);
    store->setValue("forex_instruments_cache", R"({"type": "forex", "instruments": [{"active_id": 70}]})");
    store->setValue("exchange-option_instruments_cache", R"({"items": [{"active_id": 80}]})");
    deliver("instruments", R"({"type": "forex", "instruments": [{"active_id": 71}]})");
    bus->post<CommandLoadInstrumentsCache>();
    bus->processTasks();
    EXPECT_TRUE(active(50)) << "the stored CFD list was read";
    EXPECT_FALSE(active(70)) << "the server's forex list came first";
    EXPECT_TRUE(active(80));
    EXPECT_FALSE(model->instrumentTypeSet.count(18)) << "a stored list is not the server's";

    store->setValue("exchange-option_instruments_cache", R"({"items": [{"active_id": 81}]})");
    bus->post<CommandLoadInstrumentsCache>();
    EXPECT_FALSE(active(81)) << "once per run";
}

std::int64_t g_ticks = 0;

TEST_F(ActivesCacheTest, TheStoredListsLoadTenSecondsAfterTheFirstInitializationData) {
    g_ticks = Timer::nowTicks();
    Timer::setClock([] { return g_ticks; });
    store->setValue("cfd_instruments_cache", kCfdList);
    deliver("initialization-data", kInitData);
    bus->post<EventLogoutFinished>();
    EXPECT_FALSE(cache().instrumentsCacheTimer.isRunning()) << "a logout stops the wait";
    deliver("initialization-data", kInitData);
    g_ticks += 9999 * 10000;
    Timer::tick(0);
    EXPECT_FALSE(active(50));
    g_ticks += 1 * 10000;
    Timer::tick(0);
    bus->processTasks();
    EXPECT_TRUE(active(50));
    EXPECT_TRUE(cache().instrumentsCacheLoaded);
    Timer::setClock(nullptr);
}

TEST_F(ActivesCacheTest, LogoutForgetsTheSessionButGroupIdsGoOnCounting) {
    deliver("instruments", kCfdList);
    bus->post<EventLogout>(false);
    EXPECT_TRUE(cache().activesById.empty());
    EXPECT_TRUE(cache().groupsByKind.empty());
    EXPECT_TRUE(model->instrumentTypeSet.empty());
    EXPECT_FALSE(model->actives.empty()) << "the asset list stays";
    EXPECT_EQ(cache().groupIdFor("country", "fr"), 1003);

    // The profile's logout empties the asset list; the next session's assets are stored afresh.
    model->actives.clear();
    deliver("instruments", R"({"type": "cfd", "instruments": [{"active_id": 50}, {"active_id": 51}]})");
    ASSERT_EQ(model->actives.size(), 2u);
    expectConsistent();
}

TEST_F(ActivesCacheTest, BoomAssetAndBrandIcons) {
    deliver("initialization-data", kInitData);
    bus->post<CommandAddBoomActive>();
    bus->post<CommandAddBoomActive>();
    EXPECT_EQ(typesOf(110), std::vector<VozOptionType>{VozOptionType::Boom});
    EXPECT_EQ(active(110)->ticker, "BMW");

    const auto icons = VozModelCacheOTN::readBrandIcons(
        R"({"1": {"image": "icons/1.svg", "image_prefix": "p"}, "2": 5, "3": {"image": "/k.png"}, "x": {}})");
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons.at(1)->image, "/icons/1.svg");
    EXPECT_EQ(icons.at(1)->imagePrefix, "p");
    EXPECT_EQ(icons.at(3)->image, "/k.png");
    EXPECT_TRUE(VozModelCacheOTN::readBrandIcons("[1]").empty());

    std::vector<std::int32_t> iconEvents;
    auto watch =
        bus->addHandler<EventActiveIconWasUpdated>([&](std::int32_t id) { iconEvents.push_back(id); });
    test::LogCapture log;
    cache().onBrandIconsReceived("u", false, 500, "down");
    EXPECT_TRUE(log.hasError("Failed to perform `u`: 500 down"));
    cache().onBrandIconsReceived("u", true, 200, R"({"1": {"image": "a.png"}, "999": {"image": "b.png"}})");
    bus->processTasks();
    EXPECT_EQ(active(1)->image, "/a.png");
    EXPECT_EQ(iconEvents, std::vector<std::int32_t>{1});
    deliver("instruments", R"({"type": "cfd", "instruments": [{"active_id": 1}, {"active_id": 60,
                                 "image": "own.png"}]})");
    EXPECT_EQ(active(60)->image, "own.png");
    cache().onBrandIconsReceived("u", true, 200, R"({"61": {"image": "c.png"}})");
    deliver("instruments", R"({"type": "cfd", "instruments": [{"active_id": 61, "image": "own.png"}]})");
    EXPECT_EQ(active(61)->image, "https://[resources_endpoint]/c.png");
}

} // namespace
} // namespace F2

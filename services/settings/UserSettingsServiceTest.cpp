// The settings service without a platform: what an answer installs, the defaults, the per-account local
// mirror and its crash-safe write, the delayed save's delay.
#include "services/settings/UserSettingsService.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/io/FileSystem.h"
#include "engine/json/JsonText.h"
#include "engine/text/Timer.h"
#include "engine/ui/traderoom/IUserSettingsStore.h"
#include "services/cache/VozActiveData.h"
#include "services/model/ModelEvents.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/settings/UserSettingsEvents.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace F2::services {

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    TempFolder() {
        path = fs::temp_directory_path() /
               ("zr-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string folder() const { return path.string() + "/"; }
    fs::path path;
    static inline int counter = 0;
};

std::string readFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = loadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string readableJson(const json::JsonValue& value) {
    const json::ByteArray bytes = json::serialize(value, false);
    return std::string(bytes.begin(), bytes.end());
}

json::JsonValue object(const std::string& text) {
    return json::parseString(text);
}

class UserSettingsServiceTest : public ::testing::Test {
protected:
    UserSettingsServiceTest() {
        auto registry = std::make_shared<ServiceRegistry>();
        registry->registerService(std::make_unique<MessageQueueService>());
        core.setMessageQueue(registry->get<IMessageQueueService>()->queue());
        core.setServiceRegistry(registry);
        this->registry = registry.get();
    }
    ~UserSettingsServiceTest() override {
        core.releaseServiceRegistry();
        core.setMessageQueue(nullptr);
    }
    std::unique_ptr<UserSettingsService> makeService() {
        auto service = std::make_unique<UserSettingsService>([this] { return user; });
        service->setMirrorFolder(folder.folder());
        service->start(*registry);
        return service;
    }

    AppCoreCommon core;
    ServiceRegistry* registry = nullptr;
    TempFolder folder;
    std::optional<std::int64_t> user = 7;
};

TEST_F(UserSettingsServiceTest, AnAnswerInstallsItsSectionsAndEmptyOrDamagedOnesGetTheirDefaults) {
    auto service = makeService();
    test::LogCapture log;
    ASSERT_TRUE(service->parseRequestedSettings(R"({"configs":[
        {"name":"traderoom_gl_welcome","version":1,"config":{"highRiskAccepted":true}},
        {"name":"privacy-settings","version":1,"config":null},
        {"name":"traderoom_fav_assets","version":1,"config":"damaged"},
        {"name":"traderoom_gl_welcome","version":1,"config":{"insurancePopupShown":true,"webinarsPanelShown":[],"stakeHintShown":true}},
        {"name":"traderoom_gl_shortcuts","config":{"disabled_shortcuts":["x"]}},
        {"name":"leaderboard","version":"1","config":{"positions_in_leaderboard":[{"country_id":1,"position":1,"acknowledgedHittingTop":false}]}},
        {"name":"leaderboard","version":1,"config":{"positions_in_leaderboard":[{"country_id":1,"position":2,"acknowledgedHittingTop":false}]}},
        {"name":"traderoom_gl_commissions","version":1,"config":{"a":1}},
        {"name":"drawings-asset-15","version":2,"config":{"data":[]}},
        {"name":"drawings-asset-16","version":1,"config":{"data":[]}}]})"));
    ASSERT_TRUE(service->getWelcomeSettings());
    EXPECT_FALSE(service->getWelcomeSettings()->highRiskAccepted) << "the damaged one came later";
    EXPECT_TRUE(service->getWelcomeSettings()->insurancePopupShown) << "read before the failure";
    EXPECT_FALSE(service->getWelcomeSettings()->stakeHintShown) << "after the failure";
    EXPECT_TRUE(service->getPrivacySettings()->allow_share_chosen_asset);
    EXPECT_TRUE(service->getFavAssetsSettings()->favoriteAssets.empty());
    EXPECT_FALSE(service->getShortcutsSettings()) << "an entry without a version is skipped";
    ASSERT_EQ(service->getLeaderboardSettings()->positions_in_leaderboard.size(), 1u);
    EXPECT_EQ(service->getLeaderboardSettings()->positions_in_leaderboard[0].position, 2) << "the later wins";
    EXPECT_FALSE(service->getConfigurationCommission()) << "built from the trading conditions, not read";
    EXPECT_FALSE(service->getDrawingsAssetConfig(15));
    EXPECT_TRUE(service->getDrawingsAssetConfig(16));
    EXPECT_TRUE(log.hasError("Cannot parse common config: Object is expected"));
    EXPECT_TRUE(
        log.hasError("Cannot parse common config: Attribute has incompatible type: webinarsPanelShown"));

    for (const char* text : {"", "[]", R"({"configs":{}})", R"({"result":[]})", "not json"})
        EXPECT_FALSE(service->parseRequestedSettings(text)) << text;
}

TEST_F(UserSettingsServiceTest, TheCommonDefaultsWaitForTheAccount) {
    user.reset();
    auto service = makeService();
    service->installSectionDefaults("traderoom_gl_common");
    EXPECT_FALSE(service->getCommonSettings());
    user = 7;
    service->installSectionDefaults("traderoom_gl_common");
    EXPECT_TRUE(service->getCommonSettings());
    for (const char* name : {"yearly_fee", "leaderboard", "traderoom_gl", "custom_demo_balance"}) {
        service->installSectionDefaults(name);
    }
    EXPECT_FALSE(service->getYearlyFeeConfiguration());
    EXPECT_FALSE(service->getLeaderboardSettings());
    EXPECT_FALSE(service->getConfiguration());
}

wsapi::Message answer(const std::string& msg, int status = 2000) {
    const std::string text =
        R"({"name":"user-settings","status":)" + std::to_string(status) + R"(,"msg":)" + msg + "}";
    return wsapi::Message::fromText(text.c_str(), text.size());
}

const std::vector<std::string> kRequested{"traderoom_gl_welcome", "privacy-settings", "traderoom_fav_assets"};

TEST_F(UserSettingsServiceTest, ALoginStepMirrorsItsAccountAndAFailedOneRestoresOnlyThatAccount) {
    auto bus = registry->get<IMessageQueueService>()->queue();
    int received = 0;
    std::vector<bool> logouts;
    auto onReceived = bus->subscribe<EventUserConfigReceived>([&] { ++received; });
    auto onLogout = bus->subscribe<EventLogout>([&](bool flag) { logouts.push_back(flag); });
    auto service = makeService();
    EXPECT_FALSE(service->saveToFile()) << "nothing is written before a login step succeeded";
    EXPECT_FALSE(fs::exists(service->mirrorPath()));

    // Account 7 signs in; the section the answer left out gets its defaults.
    service->onLoginStepSettingsAnswer(
        answer(R"({"configs":[{"name":"traderoom_gl_welcome","version":1,"config":{"stakeHintShown":true}},
                              {"name":"traderoom_fav_assets","version":1,"config":{"favoriteAssets":[]}}]})"),
        kRequested);
    bus->processTasks();
    EXPECT_EQ(received, 1);
    ASSERT_TRUE(service->getPrivacySettings());
    EXPECT_TRUE(service->getPrivacySettings()->allow_share_chosen_asset);
    ASSERT_TRUE(fs::exists(service->mirrorPath()));
    const auto welcome = service->getWelcomeSettings();

    // Account 8: the server fails and the mirror has nothing of it.
    bus->post<EventAfterLogout>();
    user = 8;
    service->onLoginStepSettingsAnswer(answer(R"({"message":"no"})", 4000), kRequested);
    bus->processTasks();
    EXPECT_FALSE(service->getWelcomeSettings()) << "another account's sections are never restored";
    EXPECT_FALSE(service->getPrivacySettings());
    EXPECT_EQ(logouts, std::vector<bool>{true});
    EXPECT_EQ(received, 1);

    // Account 8 then succeeds, and its entry goes beside account 7's.
    service->onLoginStepSettingsAnswer(
        answer(
            R"({"configs":[{"name":"traderoom_gl_welcome","version":1,"config":{"stakeHintShown":false}}]})"),
        kRequested);
    bus->post<EventAfterLogout>();

    // Account 7 again, the server failing: its own sections come back from the mirror, and its next save
    // sends them, since they never reached the server in this run.
    user = 7;
    service->onLoginStepSettingsAnswer(answer("{}", -1), kRequested);
    bus->processTasks();
    EXPECT_EQ(received, 3);
    EXPECT_EQ(logouts.size(), 1u);
    ASSERT_TRUE(service->getWelcomeSettings());
    EXPECT_EQ(*service->getWelcomeSettings(), *welcome);
    EXPECT_TRUE(service->getPrivacySettings()->allow_share_chosen_asset);
    EXPECT_TRUE(service->saveWelcomeSettings());
    EXPECT_FALSE(service->saveWelcomeSettings());

    const json::JsonValue mirror = json::parseString(readFile(service->mirrorPath()));
    EXPECT_EQ(mirror.get("users").size(), 2u);
    EXPECT_EQ(mirror.get("users").get("7").get("configs").size(), 12u) << "every section but the leaderboard";
    EXPECT_EQ(mirror.get("users").get("8").get("configs").at(1).get("config").get("stakeHintShown"),
              json::JsonValue(false));
}

TEST_F(UserSettingsServiceTest, AMirrorWithoutAccountsRestoresNothingAndIsReplacedByTheNextLogin) {
    const std::string unkeyed = R"({"configs":[{"name":"traderoom_gl_welcome","version":1,"config":{}}]})";
    ASSERT_TRUE(saveFile(folder.folder() + "settings.cfg", unkeyed));
    auto service = makeService();
    service->onLoginStepSettingsAnswer(answer("{}", 5000), {});
    EXPECT_FALSE(service->getWelcomeSettings()) << "nobody's sections are restored";
    service->onLoginStepSettingsAnswer(answer(R"({"configs":[]})"), {});
    const json::JsonValue mirror = json::parseString(readFile(service->mirrorPath()));
    EXPECT_FALSE(mirror.contains("configs"));
    EXPECT_TRUE(mirror.get("users").get("7").get("configs").isArray());
}

// The mirror of a signed-in account with a large section, for the write that is cut short.
std::string largeSettings(int marker) {
    std::string items;
    for (int i = 0; i < 200000; ++i)
        items += (i ? "," : "") + std::to_string(marker);
    return R"({"configs":[{"name":"traderoom_gl_welcome","version":1,"config":{"welcomeToDoCompleteSteps":[)" +
           items + "]}}]}";
}

TEST_F(UserSettingsServiceTest, AWriterKilledWhileWritingLeavesTheMirrorReadable) {
    auto service = makeService();
    service->onLoginStepSettingsAnswer(answer(largeSettings(1)), {});
    const std::string path = service->mirrorPath();
    const std::string before = readFile(path);
    ASSERT_FALSE(before.empty());
    for (int round = 0; round < 4; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int marker = 2;; ++marker) {
                service->onLoginStepSettingsAnswer(answer(largeSettings(marker)), {});
            }
        }
        ::usleep(150000 + round * 70000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const json::JsonValue mirror = json::parseString(readFile(path));
        ASSERT_TRUE(mirror.get("users").get("7").get("configs").isArray()) << "round " << round;
    }
}

std::shared_ptr<const SectionText> record(const std::string& config) {
    return std::make_shared<const SectionText>(SectionText{object(config), 1});
}

std::atomic<std::int64_t> g_ticks{0};

TEST_F(UserSettingsServiceTest, ASectionIsSentWhenItDiffersFromTheRecordLastSent) {
    const std::string clientId = "1";
    UserSettingsServiceImpl<SectionText> section("privacy-settings", &clientId);
    EXPECT_FALSE(section.saveIfChanged()) << "no record";
    section.set(record(R"({"a":1})"));
    EXPECT_TRUE(section.saveIfChanged());
    EXPECT_FALSE(section.saveIfChanged()) << "unchanged";
    section.set(record(R"({"a":2})"));
    section.set(record(R"({"a":1})"));
    EXPECT_FALSE(section.saveIfChanged()) << "changed back to what was sent";
    section.set(nullptr);
    EXPECT_FALSE(section.get());
    section.set(record(R"({"a":1})"));
    EXPECT_TRUE(section.saveIfChanged()) << "the clear forgot what was sent";
}

TEST_F(UserSettingsServiceTest, TheDelayedSaveFiresOnceAndAnExplicitSaveOrTheEndCancelsIt) {
    g_ticks = Timer::nowTicks();
    Timer::setClock([] { return g_ticks.load(); });
    const std::string clientId = "1";
    auto section = std::make_unique<UserSettingsServiceImpl<SectionText>>("yearly_fee", &clientId);
    section->set(record(R"({"a":1})"));
    section->scheduleSave(1000);
    const std::int64_t deadline = Timer::nowMs() + 1000;
    section->scheduleSave(1000);
    EXPECT_TRUE(section->isSavePending());
    g_ticks = deadline * 10000;
    core.processFrame();
    EXPECT_FALSE(section->isSavePending());
    EXPECT_FALSE(section->saveIfChanged()) << "the timer sent it";

    section->set(record(R"({"a":2})"));
    section->scheduleSave(1000);
    EXPECT_TRUE(section->saveIfChanged());
    EXPECT_FALSE(section->isSavePending());

    // Destroying the holder sends a pending save; the flush is what empties the timer.
    section->set(record(R"({"a":3})"));
    section->scheduleSave(1000);
    section->flushPendingSave();
    EXPECT_FALSE(section->isSavePending());
    EXPECT_FALSE(section->saveIfChanged()) << "the flush sent it";
    Timer::setClock(nullptr);
}

TEST(UserWelcomeSettingsDataTest, ReadsWritesAndReadsBackEqualAndStopsAtTheFirstBadValue) {
    struct Case {
        const char* json;
        bool ok;
        const char* error;
        bool depositBonusHintShown;
    };
    const Case cases[] = {
        {R"({"depositBonusHintShown":true,"dealWasOpened":false})", true, "", false},
        {R"({"dealWasOpened":true})", true, "", true},
        {R"({"depositBonusHintShown":1,"welcomeToDoCompleteSteps":[1,"2",3.9]})", true, "", true},
        {R"({"welcomeToDoCompleteSteps":[1,{}]})", false,
         "Attribute has incompatible type: welcomeToDoCompleteSteps", false},
        {R"({"welcomeToDoCompleteSteps":{}})", false,
         "Attribute has incompatible type: welcomeToDoCompleteSteps", false},
        {R"({"highRiskAccepted":"yes","dealWasOpened":true})", false,
         "Attribute has incompatible type: highRiskAccepted", false},
        {R"([true])", false, "Object is expected", false},
        {R"({"highRiskAccepted":null,"stakeHintShown":null})", true, "", false},
    };
    for (const Case& c : cases) {
        UserWelcomeSettingsData record;
        std::string error;
        EXPECT_EQ(UserWelcomeSettingsData::readJson(record, object(c.json), 1, &error), c.ok) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(record.depositBonusHintShown, c.depositBonusHintShown) << c.json;
    }

    UserWelcomeSettingsData full;
    ASSERT_TRUE(UserWelcomeSettingsData::readJson(
        full, object(R"({"highRiskAccepted":true,"welcomeToDoCompleteSteps":[3,1],"insurancePopupShown":true,
            "traderoomKycShown":true,"interfaceTourPassed":true,"dealWasOpened":true,"vipPromotionClicked":true,
            "isTrialDisclaimerClosed":true,"isCookiesNotificationClosed":true,"webinarsPanelShown":true,
            "stakeHintShown":true,"customDemoBalanceHintShown":true,"disabledMobileHomescreen":true})"),
        1, nullptr));
    json::JsonValue written;
    ASSERT_TRUE(UserWelcomeSettingsData::toJson(full, written, nullptr));
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(json::serialize(written, false).data()),
                    json::serialize(written, false).size()),
        R"({"highRiskAccepted":true,"welcomeToDoCompleteSteps":[3,1],"disabledMobileHomescreen":true,)"
        R"("insurancePopupShown":true,"depositBonusHintShown":true,"traderoomKycShown":true,)"
        R"("interfaceTourPassed":true,"dealWasOpened":true,"vipPromotionClicked":true,)"
        R"("isTrialDisclaimerClosed":true,"isCookiesNotificationClosed":true,"webinarsPanelShown":true,)"
        R"("stakeHintShown":true,"customDemoBalanceHintShown":true})");
    UserWelcomeSettingsData back;
    ASSERT_TRUE(UserWelcomeSettingsData::readJson(back, written, 1, nullptr));
    EXPECT_EQ(back, full);
    json::JsonValue empty;
    UserWelcomeSettingsData::toJson(UserWelcomeSettingsData{}, empty, nullptr);
    EXPECT_EQ(empty.size(), 14u);
}

TEST_F(UserSettingsServiceTest, TheWelcomeSettersChangeAHeldRecordOnly) {
    auto service = makeService();
    service->setHighRiskAccepted(true);
    service->setWelcomeToDoCompleteSteps({1});
    service->setInsurancePopupShown(true);
    EXPECT_FALSE(service->getWelcomeSettings());
    EXPECT_FALSE(service->getHighRiskAccepted());
    EXPECT_FALSE(service->getHighRiskAcceptedOptional());
    EXPECT_FALSE(service->getWelcomeToDoCompleteSteps());
    service->installSectionDefaults("traderoom_gl_welcome");
    const auto defaults = service->getWelcomeSettings();
    ASSERT_TRUE(defaults);
    EXPECT_EQ(*defaults, UserWelcomeSettingsData{});
    EXPECT_TRUE(service->saveWelcomeSettings());
    service->setHighRiskAccepted(true);
    service->setWelcomeToDoCompleteSteps({2, 5});
    service->setInsurancePopupShown(true);
    EXPECT_EQ(service->getHighRiskAcceptedOptional(), std::optional<bool>(true));
    EXPECT_EQ(service->getWelcomeToDoCompleteSteps(), (std::optional<std::vector<std::int32_t>>({2, 5})));
    EXPECT_TRUE(service->getWelcomeSettings()->insurancePopupShown);
    EXPECT_FALSE(defaults->highRiskAccepted) << "a record once installed never changes";
    EXPECT_TRUE(service->saveWelcomeSettings());
}

TEST(VozConfigurationGridSchemeDataTest, ReadsWritesAndReadsBackAndNamesTheFailingKey) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"gridSchemeRows":[0.5,true],"plotters":[null,{"activeId":"3"}]})", ""},
        {R"({"gridSchemeRows":[0.5,"x"]})", "Attribute has incompatible type: gridSchemeRows"},
        {R"({"gridSchemeColumns":[null]})", "Attribute has incompatible type: gridSchemeColumns"},
        {R"({"plotters":[{"stackPanelSizes":[1,{}]}]})", "Attribute has incompatible type: plotters"},
        {R"({"plotters":[{"lineWidth":[]}],"selectedActiveId":{}})",
         "Attribute has incompatible type: plotters"},
        {R"({"plotters":{}})", "Attribute has incompatible type: plotters"},
        {R"({"name":7})", "Attribute has incompatible type: name"},
        {R"("text")", "Object is expected"},
    };
    for (const Case& c : cases) {
        VozConfigurationGridSchemeData record;
        std::string error;
        EXPECT_EQ(VozConfigurationGridSchemeData::readJson(record, object(c.json), 2, &error), !*c.error)
            << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }

    VozConfigurationGridSchemeData read;
    ASSERT_TRUE(VozConfigurationGridSchemeData::readJson(
        read, object(R"({"name":"g","gridSchemeName":"2x1","gridSchemeRows":[0.5,0.5],"gridSchemeColumns":[1],
            "fixedNumberOfPlotters":2,"plotters":[null,{"activeId":76,"activeType":"turbo","isMinimized":true,
            "plotType":"candles","emptyCandles":true,"candleDuration":60,"timeScale":1.5,"indicators":"[]",
            "scriptedIndicators":"s","stackPanelSizes":[0.25],"lineColor":"#fff","lineWidth":2,
            "candleColorUp":"u","candleColorDown":"d","emptyHACandles":true,"candleHAColorUp":"hu",
            "candleHAColorDown":"hd","chartPriceType":"bid"}],"selectedActiveId":76,"selectedActiveType":"turbo"})"),
        2, nullptr));
    ASSERT_EQ(read.plotters.size(), 2u);
    EXPECT_FALSE(read.plotters[0]);
    EXPECT_EQ(read.plotters[1]->candleDuration, 60);
    EXPECT_EQ(read.gridSchemeRows, (std::vector<float>{0.5f, 0.5f}));
    json::JsonValue written;
    ASSERT_TRUE(VozConfigurationGridSchemeData::toJson(read, written, nullptr));
    VozConfigurationGridSchemeData back;
    ASSERT_TRUE(VozConfigurationGridSchemeData::readJson(back, written, 2, nullptr));
    json::JsonValue again;
    VozConfigurationGridSchemeData::toJson(back, again, nullptr);
    EXPECT_EQ(again, written);
    EXPECT_FALSE(back == read) << "panes compare by identity";
    back.plotters = read.plotters;
    EXPECT_EQ(back, read);

    json::JsonValue empty;
    VozConfigurationGridSchemeData::toJson(VozConfigurationGridSchemeData{}, empty, nullptr);
    EXPECT_EQ(empty, object(R"({"name":"","gridSchemeName":"","gridSchemeRows":[],"gridSchemeColumns":[],
        "fixedNumberOfPlotters":0,"plotters":[],"selectedActiveId":0,"selectedActiveType":""})"));
}

TEST_F(UserSettingsServiceTest, TheGridIsReadInBothVersionsAndChangedThroughItsSetters) {
    auto service = makeService();
    service->setFixedNumberOfPlotters(3);
    EXPECT_FALSE(service->getFixedNumberOfPlotters());
    EXPECT_FALSE(service->getPlotters());

    ASSERT_TRUE(service->parseRequestedSettings(R"({"configs":[{"name":"traderoom_gl_grid","version":1,
        "config":"{\"fixedNumberOfPlotters\":4,\"plotters\":[{},{}]}"}]})"));
    EXPECT_EQ(service->getFixedNumberOfPlotters(), 4);
    EXPECT_EQ(service->getPlotters()->size(), 2u);
    ASSERT_TRUE(service->parseRequestedSettings(R"({"configs":[{"name":"traderoom_gl_grid","version":1,
        "config":{"gridSchemeName":"1x1"}}]})"));
    EXPECT_EQ(service->getGridSchemeName(), "1x1");

    test::LogCapture log;
    ASSERT_TRUE(service->parseRequestedSettings(
        R"({"configs":[{"name":"traderoom_gl_grid","version":1,"config":"{not json"}]})"));
    EXPECT_TRUE(log.hasError("Cannot parse grid config: Object is expected"));
    EXPECT_EQ(service->getFixedNumberOfPlotters(), 1) << "the defaults";

    ASSERT_TRUE(service->parseRequestedSettings(R"({"configs":[{"name":"traderoom_gl_grid","version":2,
        "config":{"fixedNumberOfPlotters":2,"plotters":[{"activeId":1}],"selectedActiveId":1}}]})"));
    EXPECT_TRUE(service->saveConfigurationGridScheme());
    service->setGridName("mine");
    service->setGridSchemeRows({1});
    service->setGridSchemeColumns({0.5f, 0.5f});
    service->setSelectedActiveId(5);
    service->setSelectedActiveType("cfd");
    EXPECT_EQ(service->getGridName(), "mine");
    EXPECT_EQ(service->getGridSchemeColumns(), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(service->getSelectedActiveId(), 5);
    EXPECT_EQ(service->getFixedNumberOfPlotters(), 2);
    EXPECT_TRUE(service->saveConfigurationGridScheme());
    // A pane replaced by an equal copy is a change.
    const auto panes = *service->getPlotters();
    service->setPlotters({std::make_shared<VozConfigurationOfPlotterData>(*panes[0])});
    EXPECT_TRUE(service->saveConfigurationGridScheme());
    service->setPlotters(*service->getPlotters());
    EXPECT_FALSE(service->saveConfigurationGridScheme());
}

TEST(UserCommonSettingsDataTest, ReadsEachFormAndStopsAtTheFirstBadKey) {
    using Check = std::function<bool(const UserCommonSettingsData&)>;
    struct Case {
        const char* json;
        const char* error;
        Check check;
    };
    const UserCommonSettingsData defaults;
    const Case cases[] = {
        {"{}", "", [&](const auto& r) { return r == defaults; }},
        {R"("text")", "Object is expected", [&](const auto& r) { return r == defaults; }},
        {R"({"theme":"dark","isSoundDisabled":"true","isShowBgMap":false})",
         "Attribute has incompatible type: isSoundDisabled",
         [](const auto& r) { return r.theme == "dark" && r.isShowBgMap; }},
        {R"({"isHideBalance":2})", "", [](const auto& r) { return r.isHideBalance; }},
        {R"({"isHideBalance":0.0,"isShowBgMap":null})", "",
         [](const auto& r) { return !r.isHideBalance && r.isShowBgMap; }},
        {R"({"balanceId":"123abc","lastSlowBrowserNotifyDate":1.9})", "",
         [](const auto& r) { return r.balanceId == 123 && r.lastSlowBrowserNotifyDate == 1; }},
        {R"({"balanceId":[]})", "Attribute has incompatible type: balanceId", nullptr},
        {R"({"assetSortConfig":[]})", "", [](const auto& r) { return r.assetSortConfig.empty(); }},
        {R"({"assetSortConfig":{"|crypto":"volume_desc","x":"name_asc"}})", "",
         [](const auto& r) { return r.assetSortConfig.at("|crypto") == VozAssetSortType::VolumeDesc; }},
        {R"({"assetSortConfig":{"x":"nonsense"}})", "Attribute has incompatible type: assetSortConfig",
         nullptr},
        {R"({"alreadySettedFlags":"auto_margin"})", "",
         [](const auto& r) { return r.alreadySettedFlags.empty(); }},
        {R"({"alreadySettedFlags":["auto_margin","unknown","trailing_stop"]})",
         "Attribute has incompatible type: alreadySettedFlags",
         [](const auto& r) {
             return r.alreadySettedFlags == std::set<VozConfigFlags>{VozConfigFlags::AutoMargin};
         }},
        {R"({"lastCandles":{"turbo-option":60}})", "Attribute has incompatible type: lastCandles", nullptr},
        {R"({"lastCandles":{"binary":null}})", "Attribute has incompatible type: lastCandles", nullptr},
        {R"({"favoriteEmoji":[128512,"128513",true,2.7]})", "",
         [](const auto& r) {
             return r.favoriteEmoji == std::vector<std::int32_t>{128512, 128513, 1, 2};
         }},
        {R"({"favoriteEmoji":[[1]]})", "Attribute has incompatible type: favoriteEmoji", nullptr},
        {R"({"customSettings":{"a":1}})", "Attribute has incompatible type: customSettings", nullptr},
        {R"({"tradingLeverages":{"forex":"50","cfd":4294967297}})", "",
         [](const auto& r) {
             return r.tradingLeverages.at("forex") == 50 && r.tradingLeverages.at("cfd") == 1;
         }},
        {R"({"selectedMarketAnalysisTab":"NOPE"})", "",
         [](const auto& r) { return r.selectedMarketAnalysisTab == MarketAnalysisTab::MarketNews; }},
        {R"({"selectedMarketAnalysisTab":1})", "Attribute has incompatible type: selectedMarketAnalysisTab",
         nullptr},
        {R"({"portfolioSort":{"open":["pnl",true],"closed":[]}})", "",
         [](const auto& r) {
             return r.portfolioSort.at("open") == PortfolioSortEntry{"pnl", true} &&
                    r.portfolioSort.at("closed") == PortfolioSortEntry{};
         }},
        {R"({"portfolioSort":{"open":["pnl"]}})", "Attribute has incompatible type: portfolioSort", nullptr},
        {R"({"portfolioSort":{"open":["pnl","x"]}})", "Attribute has incompatible type: portfolioSort",
         nullptr},
    };
    for (const Case& c : cases) {
        UserCommonSettingsData record;
        std::string error;
        EXPECT_EQ(UserCommonSettingsData::readJson(record, object(c.json), 4, &error), !*c.error) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        if (c.check) {
            EXPECT_TRUE(c.check(record)) << c.json;
        }
    }
}

TEST(UserCommonSettingsDataTest, WritesEveryKeyInOrderAndReadsBackEqual) {
    json::JsonValue written;
    ASSERT_TRUE(UserCommonSettingsData::toJson(UserCommonSettingsData{}, written, nullptr));
    EXPECT_EQ(written.size(), 47u);
    EXPECT_EQ(written.asObject().front().first, "balanceId");
    EXPECT_EQ(written.asObject().back().first, "wasBoomOptionShown");
    EXPECT_EQ(written.get("lastSlowBrowserNotifyDate").asInt64(), -1);
    EXPECT_EQ(written.get("selectedMarketAnalysisTab").asString(), "MARKET_NEWS");

    UserCommonSettingsData full;
    ASSERT_TRUE(UserCommonSettingsData::readJson(
        full, object(R"({"balanceId":5,"theme":"dark","assetSortConfig":{"b":"simple","a":"volatility_desc"},
            "customSettings":{"k":"v"},"tradingLeverages":{"forex":100},"favoriteEmoji":[3,2],
            "alreadySettedFlags":["is_active_selector_sorting_done","auto_margin"],"lastCandles":{"turbo":60,"cfd":5},
            "leftPanelButtonsStates":["Chat&&true"],"selectedMarketAnalysisTab":"CRYPTO_CALENDAR",
            "portfolioSort":{"open":["pnl",true]},"prevCashbackState":"enabled","wasBoomOptionShown":true})"),
        4, nullptr));
    ASSERT_TRUE(UserCommonSettingsData::toJson(full, written, nullptr));
    EXPECT_EQ(written.get("alreadySettedFlags"),
              object(R"(["auto_margin","is_sort_droped_by_popularity_as"])"));
    EXPECT_EQ(written.get("lastCandles").asObject().front().first, "turbo") << "ascending type order";
    UserCommonSettingsData back;
    ASSERT_TRUE(UserCommonSettingsData::readJson(back, written, 4, nullptr));
    EXPECT_EQ(back, full);

    full.lastCandles[static_cast<VozOptionType>(2)] = 1;
    std::string error;
    EXPECT_FALSE(UserCommonSettingsData::toJson(full, written, &error));
    EXPECT_EQ(error, "Failed to write attribute: lastCandles");
    EXPECT_FALSE(written.contains("lastCandles"));
    EXPECT_FALSE(written.contains("isPriceMovementsNotification"));
}

TEST_F(UserSettingsServiceTest, TheCommonSectionInItsFirstVersionAndItsDefaults) {
    auto service = makeService();
    test::LogCapture log;
    const struct {
        const char* config;
        std::optional<bool> autoChanged;
    } cases[] = {
        {R"({"isPlotCandleWidthAutoChanged":false})", true},
        {R"({"isVizEvodCandleWidthAutoChanged":false})", false},
        {R"({"isVizEvodCandleWidthAutoChanged":"true"})", true},
        {R"({"theme":1})", std::nullopt},
    };
    for (const auto& c : cases) {
        service->setCommonSettings(nullptr);
        ASSERT_TRUE(
            service->parseRequestedSettings(std::string(R"({"configs":[{"name":"traderoom_gl_common",)") +
                                            R"("version":1,"config":)" + c.config + "}]}"));
        ASSERT_TRUE(service->getCommonSettings()) << c.config;
        if (c.autoChanged) {
            EXPECT_EQ(service->getCommonSettings()->isPlotCandleWidthAutoChanged, *c.autoChanged) << c.config;
        } else {
            EXPECT_EQ(service->getCommonSettings()->lastCandles.size(), 12u) << "the defaults: " << c.config;
        }
    }
    EXPECT_TRUE(log.hasError("Cannot parse common config: Attribute has incompatible type: theme"));
    const auto& candles = service->getCommonSettings()->lastCandles;
    EXPECT_EQ(candles.at(VozOptionType::Cfd), 3600);
    EXPECT_EQ(candles.at(VozOptionType::MarginalCfd), 3600);
    EXPECT_EQ(candles.at(VozOptionType::Turbo), 10);

    // In the current version a damaged section keeps what was read before the damage, over its defaults.
    ASSERT_TRUE(service->parseRequestedSettings(
        R"({"configs":[{"name":"traderoom_gl_common","version":4,"config":{"theme":"dark","balanceId":{}}}]})"));
    EXPECT_EQ(service->getCommonSettings()->lastCandles.size(), 0u);
    ASSERT_TRUE(service->parseRequestedSettings(
        R"({"configs":[{"name":"traderoom_gl_common","version":4,"config":{"balanceId":3,"theme":7}}]})"));
    EXPECT_EQ(service->getCommonSettings()->balanceId, 3);
}

TEST_F(UserSettingsServiceTest, TheCommonFieldsAreReadAndChangedThroughTheService) {
    auto service = makeService();
    auto bus = registry->get<IMessageQueueService>()->queue();
    std::vector<std::pair<VozConfigFlags, bool>> flagEvents;
    auto onFlag = bus->subscribe<EventConfigFlagChanged>(
        [&](VozConfigFlags flag, bool set) { flagEvents.emplace_back(flag, set); });

    service->setTheme("dark");
    service->addAlreadySettedFlag(VozConfigFlags::AutoMargin);
    service->setLeftPanelButtonsStates({{LeftPanelButton::Chat, true}});
    bus->processTasks();
    EXPECT_FALSE(service->getCommonSettings());
    EXPECT_FALSE(service->getTheme());
    EXPECT_FALSE(service->hasAlreadySettedFlag(VozConfigFlags::AutoMargin)) << "empty, not false";
    EXPECT_EQ(service->getLeftPanelButtonsStates(), std::vector<LeftPanelButtonState>{});
    EXPECT_TRUE(flagEvents.empty());

    service->setCommonSettings(std::make_shared<const UserCommonSettingsData>());
    service->setTheme("dark");
    service->setHideBalance(true);
    service->setLastCandle(VozOptionType::Cfd, 60);
    service->setCustomSetting("k", "v");
    service->setTradingLeverage(VozOptionType::Cfd, 50);
    service->setTradingLeverage(static_cast<VozOptionType>(2), 5);
    EXPECT_EQ(service->getTheme(), "dark");
    EXPECT_EQ(service->isHideBalance(), true);
    EXPECT_EQ(service->getLastCandle(VozOptionType::Cfd), 60);
    EXPECT_FALSE(service->getLastCandle(VozOptionType::Turbo));
    EXPECT_EQ(service->getCustomSetting("k"), "v");
    EXPECT_EQ(service->getTradingLeverages(), (std::map<std::string, std::int32_t>{{"", 5}, {"cfd", 50}}));

    service->setFavoriteEmoji({1, 5, 2, 5});
    service->addFavoriteEmoji(5);
    EXPECT_EQ(service->getFavoriteEmoji(), (std::vector<std::int32_t>{5, 1, 2}));
    service->setFavoriteEmoji({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    service->addFavoriteEmoji(13);
    EXPECT_EQ(service->getFavoriteEmoji(),
              (std::vector<std::int32_t>{13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    service->addAlreadySettedFlag(VozConfigFlags::AutoMargin);
    service->addAlreadySettedFlag(VozConfigFlags::AutoMargin);
    service->removeAlreadySettedFlag(VozConfigFlags::TrailingStop);
    service->setAlreadySettedFlags({VozConfigFlags::IsOhlcHidden, VozConfigFlags::AutoMargin});
    EXPECT_TRUE(flagEvents.empty()) << "posted, delivered later";
    bus->processTasks();
    EXPECT_EQ(flagEvents,
              (std::vector<std::pair<VozConfigFlags, bool>>{{VozConfigFlags::AutoMargin, true},
                                                            {VozConfigFlags::AutoMargin, true},
                                                            {VozConfigFlags::TrailingStop, false}}));
    EXPECT_EQ(service->hasAlreadySettedFlag(VozConfigFlags::IsOhlcHidden), true);

    // The button states save nothing, neither the common section nor the legacy one.
    service->setConfiguration(std::make_shared<const SectionText>(SectionText{object("{}"), 2}));
    EXPECT_TRUE(service->saveCommonSettings());
    service->setLeftPanelButtonsStates({{LeftPanelButton::Chat, true}, {LeftPanelButton::None, false}});
    EXPECT_EQ(service->getCommonSettings()->leftPanelButtonsStates, std::vector<std::string>{"Chat&&true"});
    const auto installed = service->getCommonSettings();
    service->setLeftPanelButtonsStates({{LeftPanelButton::Chat, true}});
    EXPECT_EQ(service->getCommonSettings(), installed) << "unchanged: nothing installed";
    EXPECT_TRUE(service->saveConfiguration()) << "the legacy section was not sent by the setter";
    EXPECT_TRUE(service->saveCommonSettings()) << "the change waits for the caller's save";

    auto stored = std::make_shared<UserCommonSettingsData>(*service->getCommonSettings());
    stored->leftPanelButtonsStates = {"Chat&&!false", "A&&B&&true", "Nope&&true", "Alerts&&ON"};
    service->setCommonSettings(stored);
    EXPECT_EQ(service->getLeftPanelButtonsStates(),
              (std::vector<LeftPanelButtonState>{{LeftPanelButton::Chat, true},
                                                 {LeftPanelButton::None, true},
                                                 {LeftPanelButton::Alerts, true}}));
}

TEST(UserFavAssetsSettingsDataTest, ReadsWritesAndNamesTheFailingKey) {
    const struct {
        const char* json;
        const char* error;
        std::size_t entries;
    } cases[] = {
        {R"({"favoriteAssets":[null,{"favoriteAssetId":"12","type":"cfd"}]})", "", 2},
        {R"({"favoriteAssets":[{"favoriteAssetId":true,"type":"nonsense"}]})", "", 1},
        {R"({"favoriteAssets":[{"favoriteAssetId":1},{"type":3},{"favoriteAssetId":2}]})",
         "Attribute has incompatible type: type", 1},
        {R"({"favoriteAssets":[{"favoriteAssetId":[]}]})", "Attribute has incompatible type: favoriteAssetId",
         0},
        {R"({"favoriteAssets":[7]})", "Object is expected", 0},
        {R"({"favoriteAssets":{}})", "Attribute has incompatible type: favoriteAssets", 0},
        {R"([])", "Object is expected", 0},
    };
    for (const auto& c : cases) {
        UserFavAssetsSettingsData record;
        std::string error;
        EXPECT_EQ(UserFavAssetsSettingsData::readJson(record, object(c.json), 1, &error), !*c.error)
            << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(record.favoriteAssets.size(), c.entries) << c.json;
    }

    UserFavAssetsSettingsData record;
    ASSERT_TRUE(UserFavAssetsSettingsData::readJson(
        record, object(R"({"favoriteAssets":[null,{"favoriteAssetId":"12","type":"cfd"}]})"), 1, nullptr));
    json::JsonValue written;
    ASSERT_TRUE(UserFavAssetsSettingsData::toJson(record, written, nullptr));
    EXPECT_EQ(written, object(R"({"favoriteAssets":[null,{"favoriteAssetId":12,"type":"cfd"}]})"));
    UserFavAssetsSettingsData again;
    ASSERT_TRUE(UserFavAssetsSettingsData::readJson(again, written, 1, nullptr));
    EXPECT_FALSE(again == record) << "entries compare by identity";
    EXPECT_TRUE(UserFavAssetsSettingsData{} == UserFavAssetsSettingsData{});

    UserFavAssetsSettingsData unknown;
    UserFavAssetsSettingsData::readJson(unknown, object(R"({"favoriteAssets":[{"type":"nonsense"}]})"), 1,
                                        nullptr);
    std::string error;
    EXPECT_FALSE(UserFavAssetsSettingsData::toJson(unknown, written, &error));
    EXPECT_EQ(error, "Failed to write attribute: type");

    const struct {
        const char* json;
        bool ok;
        bool allow;
    } privacy[] = {{"{}", true, true},
                   {R"({"allow_share_chosen_asset":0})", true, false},
                   {R"({"allow_share_chosen_asset":"false"})", false, true}};
    for (const auto& c : privacy) {
        UserPrivacySettingsData read;
        EXPECT_EQ(UserPrivacySettingsData::readJson(read, object(c.json), 1, nullptr), c.ok) << c.json;
        EXPECT_EQ(read.allow_share_chosen_asset, c.allow) << c.json;
    }
}

TEST_F(UserSettingsServiceTest, FavouritesAndPrivacyThroughTheService) {
    auto service = makeService();
    auto bus = registry->get<IMessageQueueService>()->queue();
    std::vector<std::tuple<std::int32_t, VozOptionType, bool>> events;
    auto onFavorite = bus->subscribe<EventFavoritOptionChanged>(
        [&](std::int32_t id, VozOptionType type, bool favorite) { events.emplace_back(id, type, favorite); });

    service->setFavoriteAsset(7, VozOptionType::Binary, true);
    service->setAllowShareChosenAsset(false);
    bus->processTasks();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(service->isFavoriteAsset(7, VozOptionType::Binary));
    EXPECT_FALSE(service->getFavoriteAssets());
    EXPECT_FALSE(service->getAllowShareChosenAsset());

    ASSERT_TRUE(service->parseRequestedSettings(R"({"configs":[{"name":"traderoom_fav_assets","version":1,
        "config":{"favoriteAssets":[null,{"favoriteAssetId":7,"type":"binary"},{"favoriteAssetId":7,"type":"cfd"}]}},
        {"name":"privacy-settings","version":1,"config":{}}]})"));
    EXPECT_EQ(service->isFavoriteAsset(7, VozOptionType::Turbo), true);
    EXPECT_EQ(service->isFavoriteAsset(7, VozOptionType::Forex), false);
    EXPECT_TRUE(service->saveFavAssetsSettings());
    const auto before = service->getFavAssetsSettings();
    service->setFavoriteAsset(7, VozOptionType::Cfd, true);
    EXPECT_EQ(service->getFavAssetsSettings(), before) << "already a favourite";
    service->setFavoriteAsset(9, VozOptionType::Forex, false);
    EXPECT_FALSE(service->saveFavAssetsSettings());
    service->setFavoriteAsset(7, VozOptionType::Turbo, false);
    service->setFavoriteAsset(8, VozOptionType::Turbo, true);
    const auto list = *service->getFavoriteAssets();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[0]);
    EXPECT_EQ(list[1]->type, VozOptionType::Cfd);
    EXPECT_EQ(list[2]->favoriteAssetId, 8);
    EXPECT_EQ(list[2]->type, VozOptionType::Turbo);
    EXPECT_TRUE(service->saveFavAssetsSettings());
    bus->processTasks();
    EXPECT_EQ(events,
              (std::vector<std::tuple<std::int32_t, VozOptionType, bool>>{{7, VozOptionType::Cfd, true},
                                                                          {9, VozOptionType::Forex, false},
                                                                          {7, VozOptionType::Turbo, false},
                                                                          {8, VozOptionType::Turbo, true}}));

    service->setAllowShareChosenAsset(false);
    EXPECT_EQ(service->getAllowShareChosenAsset(), false);

    // An old trading section carries its chosen-asset switch into the privacy section after the others.
    test::LogCapture log;
    const struct {
        const char* config;
        bool allow;
    } migrations[] = {{R"({"isShowChosenAsset":"yes"})", false},
                      {R"({"isShowChosenAsset":1})", true},
                      {R"({"isShowChosenAsset":null})", false},
                      {R"({"isShowChosenAsset":"true"})", true}};
    for (const auto& c : migrations) {
        ASSERT_TRUE(service->parseRequestedSettings(
            std::string(R"({"configs":[{"name":"traderoom_gl_trading","version":1,"config":)") + c.config +
            R"(},{"name":"privacy-settings","version":1,"config":{"allow_share_chosen_asset":false}}]})"));
        EXPECT_EQ(service->getAllowShareChosenAsset(), c.allow) << c.config;
    }
    ASSERT_TRUE(service->parseRequestedSettings(
        R"({"configs":[{"name":"traderoom_gl_trading","version":4,"config":{"isShowChosenAsset":false}},
                       {"name":"traderoom_gl_trading","version":1,"config":{}}]})"));
    EXPECT_TRUE(log.hasError("Cannot migrate privacy config"));
    EXPECT_EQ(service->getAllowShareChosenAsset(), true) << "unchanged";
}

TEST(UserSettingsSaveDelayTest, TheDelayedSaveWaitsBelowItsMaximumAndBelow32768Ms) {
    bool spread = false;
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t delay = randomSaveDelayMs(240000);
        ASSERT_GE(delay, 0);
        ASSERT_LT(delay, 32768);
        spread = spread || delay > 16384;
        ASSERT_LT(randomSaveDelayMs(1000), 1000);
    }
    EXPECT_TRUE(spread);
    EXPECT_EQ(randomSaveDelayMs(1), 0);
}

TEST_F(UserSettingsServiceTest, ShortcutsAndContextMenusThroughTheServiceAndTheWidgetsStore) {
    {
        auto service = makeService();
        auto bus = registry->get<IMessageQueueService>()->queue();
        std::vector<std::string> received;
        auto onMenus = bus->subscribe<EventContextMenusConfigReceived>(
            [&](const std::string& menuId) { received.push_back(menuId); });

        service->setShortcutEnabled("x", false);
        EXPECT_FALSE(service->isShortcutEnabled("x"));
        EXPECT_FALSE(service->getDisabledShortcuts());
        service->setCombinedContextMenuSettings(nullptr);
        ASSERT_TRUE(service->getCombinedContextMenuSettings()) << "a null record is ignored";

        ASSERT_TRUE(service->parseRequestedSettings(R"({"configs":[
            {"name":"traderoom_gl_shortcuts","version":1,"config":{"disabled_shortcuts":["a"]}},
            {"name":"context_menu_combined","version":1,"config":{"contextMenuSettings":{"z":[{"id":"p"}],"b":[]}}}]})"));
        bus->processTasks();
        EXPECT_EQ(received, (std::vector<std::string>{"b", "z"}));
        service->setShortcutEnabled("x", false);
        EXPECT_EQ(service->isShortcutEnabled("x"), false);
        EXPECT_EQ(service->isShortcutEnabled("a"), false);
        service->setShortcutEnabled("a", true);
        EXPECT_EQ(service->getDisabledShortcuts(), (std::set<std::string>{"x"}));

        EXPECT_TRUE(service->saveCombinedContextMenuSettings());
        ContextMenuItem unchecked;
        unchecked.id = "q";
        unchecked.checked = false;
        service->setContextMenuItems("z", {unchecked});
        EXPECT_EQ(service->getCombinedContextMenuSettings()->contextMenuSettings,
                  (UserCombinedContextMenuSettingsData::Menus{{"b", {}}, {"z", {unchecked}}}))
            << "the menu's whole list is replaced, the others stay";

        // The widgets read and commit the section through the store the service installed.
        IUserSettingsStore& store = IUserSettingsStore::current();
        EXPECT_EQ(*store.contextMenuItems(), service->getCombinedContextMenuSettings()->contextMenuSettings);
        EXPECT_TRUE(service->saveCombinedContextMenuSettings());
        ContextMenuItem captioned = unchecked;
        captioned.name = "caption";
        store.storeContextMenuItems("z", {captioned});
        EXPECT_FALSE(store.commitContextMenuItems()) << "only the caption differs";
        captioned.checked = true;
        store.storeContextMenuItems("z", {captioned});
        EXPECT_TRUE(store.commitContextMenuItems());
        EXPECT_TRUE(service->getCombinedContextMenuSettings()->contextMenuSettings.at("z")[0].checked);
        EXPECT_FALSE(service->saveCombinedContextMenuSettings()) << "the commit saved it";
        store.setStringSetting("portfolioViewMode", "grid");
        EXPECT_TRUE(store.commitStringSettings());
        EXPECT_EQ(store.stringSetting("portfolioViewMode"), "grid");
    }
    EXPECT_TRUE(IUserSettingsStore::current().contextMenuItems()->empty())
        << "the stand-in serves again once the service is gone";
}

TEST_F(UserSettingsServiceTest, ANullDemoBalanceIsIgnoredWhileANullLeaderboardClears) {
    auto service = makeService();
    ASSERT_TRUE(service->parseRequestedSettings(R"({"configs":[
        {"name":"custom_demo_balance","version":1,"config":{"custom_demo_balance":"250.5"}},
        {"name":"yearly_fee","version":1,"config":{"yearlyFeeLong":{"a":"1.5"}}},
        {"name":"leaderboard","version":1,"config":{"positions_in_leaderboard":[]}}]})"));
    service->setCustomDemoBalanceSettings(nullptr);
    ASSERT_TRUE(service->getCustomDemoBalanceSettings());
    EXPECT_EQ(service->getCustomDemoBalanceSettings()->custom_demo_balance, 250.5);
    service->setLeaderboardSettings(nullptr);
    EXPECT_FALSE(service->getLeaderboardSettings());

    EXPECT_TRUE(service->saveYearlyFeeConfiguration());
    auto rescaled = std::make_shared<YearlyFeeConfigurationData>(*service->getYearlyFeeConfiguration());
    rescaled->yearlyFeeLong["a"] = dvcalc::BigDecimal::fromString("1.50");
    service->setYearlyFeeConfiguration(rescaled);
    EXPECT_FALSE(service->saveYearlyFeeConfiguration()) << "the same amount";
}

TEST_F(UserSettingsServiceTest, CommissionEventsBuildTheCommissionsSection) {
    auto service = makeService();
    auto bus = registry->get<IMessageQueueService>()->queue();
    const auto asset = [](std::int32_t id) {
        auto made = std::make_shared<VozActiveData>();
        made->id = id;
        return made;
    };
    const auto commission = [](double fix, double percent, double buy, double sell) {
        return std::make_pair(
            std::shared_ptr<VozCommissionData>(),
            std::make_shared<VozCommissionData>(VozCommissionData{fix, percent, buy, sell}));
    };
    const auto written = [&] {
        json::JsonValue out;
        EXPECT_TRUE(CommissionData::toJson(*service->getConfigurationCommission(), out, nullptr));
        return out;
    };

    bus->post<EventCommissionsChanged>(VozOptionType::Turbo, CommissionsByAsset{});
    bus->processTasks();
    ASSERT_TRUE(service->getConfigurationCommission());
    EXPECT_EQ(
        written(),
        object(R"({"commissionFix":{},"commissionPercent":{},"commissionBuy":{},"commissionSell":{}})"));

    bus->post<EventCommissionsChanged>(
        VozOptionType::Turbo,
        CommissionsByAsset{{asset(76), commission(1, 0.5, 2, 3)}, {asset(-4), commission(4, 0.25, 5, 6)}});
    bus->post<EventCommissionsChanged>(VozOptionType::Turbo,
                                       CommissionsByAsset{{asset(76), commission(7, 0.75, 0, 8)}});
    bus->post<EventCommissionsChanged>(static_cast<VozOptionType>(12345),
                                       CommissionsByAsset{{asset(9), commission(1, 0, 0, 0)}});
    bus->post<EventCommissionsChanged>(VozOptionType::Cfd,
                                       CommissionsByAsset{{asset(76), commission(2, 0, 0, 0)}});
    bus->processTasks();
    EXPECT_EQ(written(), object(R"({
        "commissionFix":{"_9":1.0,"cfd_76":2.0,"turbo_-4":4.0,"turbo_76":7.0},
        "commissionPercent":{"turbo_-4":0.25,"turbo_76":0.75},
        "commissionBuy":{"turbo_-4":5.0},
        "commissionSell":{"turbo_-4":6.0,"turbo_76":8.0}})"))
        << readableJson(written());
    EXPECT_TRUE(service->saveConfigurationCommission());
    EXPECT_FALSE(service->saveConfigurationCommission());
    bus->post<EventCommissionsChanged>(VozOptionType::Cfd,
                                       CommissionsByAsset{{asset(76), commission(2, 0, 0, 0)}});
    bus->processTasks();
    EXPECT_FALSE(service->saveConfigurationCommission()) << "the same values";
    bus->post<EventCommissionsChanged>(VozOptionType::Cfd,
                                       CommissionsByAsset{{asset(1), commission(std::nan(""), 0, 0, 0)}});
    bus->processTasks();
    EXPECT_TRUE(service->saveConfigurationCommission());
    EXPECT_TRUE(service->saveConfigurationCommission()) << "a NaN never equals what was sent";

    bus->post<EventAfterLogout>();
    bus->processTasks();
    EXPECT_FALSE(service->getConfigurationCommission());
}

TEST_F(UserSettingsServiceTest, ADrawingsRecordIsKeptUntilAReadableOneOrANonNullOneReplacesIt) {
    auto service = makeService();
    test::LogCapture log;
    ASSERT_TRUE(service->parseRequestedSettings(
        R"({"configs":[{"name":"drawings-asset-3","version":1,"config":{"data":[{"figures":[]}]}}]})"));
    const auto held = service->getDrawingsAssetConfig(3);
    ASSERT_TRUE(held);
    ASSERT_TRUE(service->parseRequestedSettings(
        R"({"configs":[{"name":"drawings-asset-3","version":1,"config":{"data":[{"key":1,"figures":[]}]}}]})"));
    EXPECT_EQ(service->getDrawingsAssetConfig(3), held);
    EXPECT_TRUE(log.hasError("Cannot parse drawings config: Attribute has incompatible type: key"));
    service->setDrawingsAssetConfig(3, nullptr);
    EXPECT_EQ(service->getDrawingsAssetConfig(3), held);
}

} // namespace

} // namespace F2::services

#include "services/cache/VozModelCache.h"

#include "engine/base/ProcessValues.h"
#include "engine/base/testing/LogCapture.h"
#include "engine/io/FileSystem.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/io/testing/TempDir.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/Timer.h"
#include "services/cache/ProfileCacheEvents.h"
#include "services/cache/ProfileValues.h"
#include "services/cache/UserForgetInfoData.h"
#include "services/cache/VozArticleData.h"
#include "services/cache/VozContactInfoData.h"
#include "services/cache/VozCurrencyInfoData.h"
#include "services/cache/VozFaqArticleData.h"
#include "services/cache/VozFaqQuestionData.h"
#include "services/cache/VozLeveragesData.h"
#include "services/cache/VozModelCacheChat.h"
#include "services/cache/VozModelCacheInstruments.h"
#include "services/cache/VozModelCacheOTN.h"
#include "services/cache/VozSocialProfileData.h"
#include "services/cache/VozSocialProfileMainData.h"
#include "services/cache/VozUserAvailabilityData.h"
#include "services/cache/VozUserData.h"
#include "services/cache/VozUserSettingsData.h"
#include "services/cache/VozUsersAvailabilityData.h"
#include "services/cache/VozVipManagerData.h"
#include "services/cache/testing/CacheTestBench.h"
#include "services/model/ModelEvents.h"
#include "services/wsapi/WebsocketSession.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

using cache::testing::CacheTestBench;

constexpr const char* kProfile = R"({"isSuccessful":true,"result":{
    "id":7,"email":"trader7@demo.test","first_name":"Ada","last_name":"Lovelace","name":"Ada Lovelace",
    "phone":"+441234567890","birthdate":-4954291200,"demo":1,"country_id":194,"flag":"GB","group_id":5,
    "locale":"en_US","tz":"Europe/London","rate_in_one_click":true,"balance_id":70001,"is_activated":false,
    "nickname":"ada","kyc":{"isRegulatedUser":true},"confirmed_phones":["+441234567890"],"messages":1}})";

class VozModelCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache = std::make_unique<VozModelCache>(bench.bus());
        // What the cache announces, by name, in order.
        auto note = [this](const char* name) { return [this, name](auto&&...) { events.push_back(name); }; };
        keep(bench.bus()->subscribe<EventProfileReceived>(note("ProfileReceived")));
        keep(bench.bus()->subscribe<EventFullProfile>(note("FullProfile")));
        keep(bench.bus()->subscribe<EventRegulatedChanged>(note("RegulatedChanged")));
        keep(bench.bus()->subscribe<EventNicknameChanged>(note("NicknameChanged")));
        keep(bench.bus()->subscribe<EventChangeEmailActivation>(note("ChangeEmailActivation")));
        keep(bench.bus()->subscribe<EventUserGroupChanged>(note("UserGroupChanged")));
        keep(bench.bus()->subscribe<EventTicketsUnreadMessagesCountChanged>(note("UnreadCountChanged")));
        keep(bench.bus()->subscribe<EventCurrencyInfoUpdated>(note("CurrencyInfoUpdated")));
        keep(bench.bus()->subscribe<EventUserCurrencyChanged>(note("UserCurrencyChanged")));
        keep(bench.bus()->subscribe<EventCurrencyList>(note("CurrencyList")));
        keep(bench.bus()->subscribe<EventFAQReceived>(note("FAQReceived")));
        keep(bench.bus()->subscribe<EventUpdateSupportPhones>(note("UpdateSupportPhones")));
        keep(bench.bus()->subscribe<EventSocialProfileReceived>(note("SocialProfileReceived")));
        keep(bench.bus()->subscribe<CommandInitBalances>(note("InitBalances")));
        keep(bench.bus()->subscribe<EventProfileFalse>(
            [this](std::int32_t interval) { retries.push_back(interval); }));
    }
    template <class Handler> void keep(Handler handler) { handlers.push_back(handler); }

    void profile(const std::string& json = kProfile) { bench.deliver("SOCKET profile", json); }

    CacheTestBench bench;
    std::unique_ptr<VozModelCache> cache;
    std::vector<std::shared_ptr<void>> handlers;
    std::vector<std::string> events;
    std::vector<std::int32_t> retries;
};

TEST_F(VozModelCacheTest, AFullProfileBuildsTheUserAndTheSettingsAndAPushOnlyUpdatesTheCount) {
    bench.selectBalance(70001, "USD");
    bench.balances->current = nullptr; // the balances arrive after the profile
    profile();
    ASSERT_TRUE(cache->userData);
    const VozUserData& user = *cache->userData;
    EXPECT_EQ(user.id, 7);
    EXPECT_EQ(user.firstName.toUtf8(), "Ada");
    EXPECT_TRUE(user.isDemo);
    EXPECT_TRUE(user.isRegulatedUser);
    EXPECT_TRUE(user.hasConfirmedPhones);
    EXPECT_EQ(user.currency->name, "USD");
    EXPECT_EQ(user.forgetInfo->status, UserForgetInfoData::None);
    EXPECT_EQ(userFlagCode(), "gb");
    EXPECT_EQ(cache->userSettings->tz, "Europe/London");
    EXPECT_TRUE(cache->userSettings->rateInOneClick);
    EXPECT_EQ(events, (std::vector<std::string>{"InitBalances", "RegulatedChanged"}));

    // A push without an id changes the unread count only; with the count unchanged, nothing.
    bench.selectBalance(70001, "USD");
    events.clear();
    bench.deliver("SOCKET profile-changed", R"({"messages":3,"email":"other@demo.test"})");
    EXPECT_EQ(cache->userData->messages, 3);
    EXPECT_EQ(cache->userData->email, "trader7@demo.test");
    bench.deliver("SOCKET profile-changed", R"({"messages":3})");
    EXPECT_EQ(events, (std::vector<std::string>{"UnreadCountChanged", "ProfileReceived", "ProfileReceived"}));

    // A second full profile compares with the first.
    events.clear();
    std::string changed = kProfile;
    changed.replace(changed.find(R"("group_id":5)"), 12, R"("group_id":7)");
    changed.replace(changed.find(R"("is_activated":false)"), 20, R"("is_activated":true )");
    changed.replace(changed.find(R"("nickname":"ada")"), 16, R"("nickname":"bob")");
    profile(changed);
    EXPECT_EQ(events, (std::vector<std::string>{"NicknameChanged", "ChangeEmailActivation",
                                                "UserGroupChanged", "FullProfile", "ProfileReceived"}));
}

std::int64_t testTicks = 0;

// A change of the user's group is saved with the settings five seconds later; a first group is not a change.
TEST_F(VozModelCacheTest, AGroupChangeSavesTheSettingsLater) {
    testTicks = Timer::nowTicks();
    Timer::setClock([] { return testTicks; });
    int saves = 0;
    auto handler = bench.bus()->subscribe<EventSaveSettings>([&] { ++saves; });
    auto profileOfGroup = [](int group) {
        return R"({"isSuccessful":true,"result":{"id":7,"group_id":)" + std::to_string(group) + "}}";
    };
    profile(profileOfGroup(-1));
    profile(profileOfGroup(5)); // from -1: no change
    profile(profileOfGroup(7));
    // No balances yet: each full profile asks for them.
    EXPECT_EQ(events, (std::vector<std::string>{"InitBalances", "RegulatedChanged", "InitBalances",
                                                "InitBalances", "UserGroupChanged"}));
    testTicks += 4999 * 10000;
    Timer::tick(0);
    bench.bus()->processTasks();
    EXPECT_EQ(saves, 0);
    testTicks += 1 * 10000;
    Timer::tick(0);
    bench.bus()->processTasks();
    EXPECT_EQ(saves, 1);
    Timer::setClock(nullptr);
}

TEST_F(VozModelCacheTest, FailedProfileAnswersAskForRetriesAndChangeNothing) {
    for (int i = 0; i < 6; ++i)
        profile(R"({"isSuccessful":false,"result":{"id":9,"email":"x@y.z"}})");
    EXPECT_EQ(retries, (std::vector<std::int32_t>{1, 2, 4, 8, 16}));
    EXPECT_EQ(cache->profileRetryInterval, 1);
    EXPECT_FALSE(cache->userData);
    profile();
    ASSERT_TRUE(cache->userData);
}

// The profile and the push registration stay out of the log, at every level.
TEST_F(VozModelCacheTest, PersonalDataStaysOutOfTheLog) {
    const auto level = getLogger().level();
    getLogger().set_level(spdlog::level::trace);
    test::LogCapture log;
    profile();
    bench.deliver("SOCKET profile-changed",
                  R"({"id":7,"email":"trader7@demo.test","phone":"+441234567890"})");
    const std::string token = "fcm:APA91bHun4MxP5egoKMwt2KZFBaFUH-1RYqx";
    bench.deliver("SOCKET token", token);
    bench.deliver("SOCKET user-profile-client",
                  R"({"isSuccessful":true,"user_id":42,"result":{"user_name":"Grace Hopper"}})");
    getLogger().set_level(level);
    for (const std::string& line : log.lines()) {
        for (const char* secret : {"trader7@demo.test", "+441234567890", "Lovelace", "-4954291200",
                                   "APA91bHun4MxP5egoKMwt2KZFBaFUH", "Grace Hopper"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_TRUE(log.hasLine("onProfile: SOCKET profile (" + std::to_string(std::string(kProfile).size()) +
                            " bytes)"));
}

// Messages that do not parse, or whose identifying members are missing or mistyped, change nothing and
// are logged.
TEST_F(VozModelCacheTest, MalformedMessagesChangeNothingAndAreLogged) {
    bench.selectBalance(70001, "USD");
    struct Case {
        const char* name;
        const char* data;
    };
    const Case beforeProfile[] = {
        {"SOCKET profile-changed", "{\"email\":"},
        {"SOCKET profile-changed", R"({"email":"a@b.c"})"},
        {"SOCKET profile-changed", R"({"id":"7","email":"a@b.c"})"},
    };
    for (const Case& c : beforeProfile) {
        test::LogCapture log;
        bench.deliver(c.name, c.data);
        EXPECT_FALSE(cache->userData) << c.data;
        EXPECT_FALSE(log.errors().empty()) << c.data;
    }
    profile();
    bench.deliver("SOCKET currencies-list",
                  R"({"currencies":[{"id":1,"name":"USD"},{"id":2,"name":"EUR","rate_usd":1.1}]})");
    bench.deliver("SOCKET faq", R"({"items":[{"id":1,"title":"Deposits","questions":[
        {"id":10,"question":"How?","answer":"Card","meta":""}]}]})");
    bench.deliver("ANSWER api/support/phones", R"({"result":[{"phone":"+44 20","countries":[194]}]})");
    const auto user = cache->userData;
    const auto currencies = cache->currencies;
    const auto faq = cache->faqArticles;
    const auto phones = cache->supportPhones;
    const auto profiles = cache->socialProfiles;
    const Case pushes[] = {
        {"SOCKET profile-changed", R"({"id":"8","email":"a@b.c"})"},
        {"SOCKET profile-changed", "not json"},
        {"SOCKET currency", "not json"},
        {"SOCKET currency", R"({"name":"GBP","rate_usd":1.3})"},
        {"SOCKET currency", R"({"id":"2","name":"GBP"})"},
        {"SOCKET currencies-list", R"({"currencies":{"id":3}})"},
        {"SOCKET faq", R"({"items":[{"id":1,"title":"Half"},{"id":"2","title":"Bad"}]})"},
        {"SOCKET faq",
         R"({"items":[{"id":1,"title":"Bad","questions":[{"id":3,"question":"q","answer":"a"}]}]})"},
        {"ANSWER api/support/phones", "<html>502</html>"},
        {"ANSWER api/support/phones", R"({"result":{"phone":"x"}})"},
        {"SOCKET user-profile-client", R"({"isSuccessful":true,"user_id":"42"})"},
        {"SOCKET users-availability", R"({"statuses":[{"status":"online"}]})"},
    };
    for (const Case& c : pushes) {
        test::LogCapture log;
        events.clear();
        bench.deliver(c.name, c.data);
        EXPECT_EQ(cache->userData, user) << c.data;
        EXPECT_EQ(cache->currencies, currencies) << c.data;
        EXPECT_EQ(cache->faqArticles, faq) << c.data;
        EXPECT_EQ(cache->supportPhones, phones) << c.data;
        EXPECT_EQ(cache->socialProfiles.size(), profiles.size()) << c.data;
        EXPECT_FALSE(log.errors().empty()) << c.name << " " << c.data;
        EXPECT_TRUE(events.empty() || events == std::vector<std::string>{"CurrencyList"}) << c.data;
    }
}

TEST_F(VozModelCacheTest, HostileListsLeaveTheCachesConsistent) {
    profile();
    // Duplicate ids: one entry each, the last one's values.
    bench.deliver("SOCKET currencies-list", R"({"currencies":[{"id":2,"name":"EUR","rate_usd":1.1},
        {"id":2,"name":"EUR","rate_usd":1.2},{"id":3,"name":"GBP"},null,7,"x"]})");
    ASSERT_EQ(cache->currencies.size(), 2u);
    EXPECT_DOUBLE_EQ(cache->currencies[0]->rateUsd, 1.2);
    // A long list is read in one pass.
    std::string list = R"({"currencies":[)";
    for (int id = 0; id < 50000; ++id)
        list += (id ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + "}";
    bench.deliver("SOCKET currencies-list", list + "]}");
    EXPECT_EQ(cache->currencies.size(), 50000u);
    // Wrong types take the defaults; a duplicate user in one batch keeps the last availability.
    bench.deliver("SOCKET users-availability", R"({"statuses":[{"user_id":5,"status":"online"},
        {"user_id":5,"status":"idle","platform_id":"x","selected_asset_type":[1]}]})");
    ASSERT_EQ(cache->socialProfiles.count(5), 1u);
    const auto& availability = cache->socialProfiles.at(5)->availability;
    EXPECT_EQ(availability->status, "idle");
    EXPECT_EQ(availability->platform_id, -1);
    EXPECT_EQ(availability->selected_asset_type, VozOptionType::Unknown);
}

TEST_F(VozModelCacheTest, ListAnswersAreBookedInTheTrafficFile) {
    test::TempDir dir;
    ASSERT_TRUE(startTrafficRecorder(dir.file("traffic")));
    auto request = [](const char* name) {
        return std::make_shared<NetworkTrafficEvent>("websocket", 1, "h.example", name, 10, 25, 100, 2000);
    };
    bench.deliver("SOCKET currencies-list", R"({"currencies":[]})", {}, 2000, request("get-currencies-list"));
    bench.deliver("SOCKET currencies-list", R"({"currencies":{}})", {}, 2000, request("get-currencies-list"));
    bench.deliver("SOCKET user-profile-client", R"({"isSuccessful":false,"user_id":3})", {}, 2000,
                  request("get-user-profile-client"));
    stopTrafficRecorder();
    const auto bytes = loadFile(dir.file("traffic") + ".csv");
    EXPECT_EQ(
        std::string(bytes.begin(), bytes.end()),
        "get-currencies-list,h.example,websocket,1,10,25,100,2000,ok,\n"
        "get-currencies-list,h.example,websocket,1,10,25,100,2000,failed,\"{\"\"currencies\"\":{}}\"\n"
        "get-user-profile-client,h.example,websocket,1,10,25,100,2000,failed,\"{\"\"isSuccessful\"\":false,"
        "\"\"user_id\"\":3}\"\n");
}

TEST_F(VozModelCacheTest, CurrenciesFollowTheUsersBalance) {
    bench.selectBalance(70001, "EUR");
    profile();
    events.clear();
    bench.deliver("SOCKET currency", R"({"id":2,"name":"EUR","rate_usd":2.2,"unit":2,"minor_units":3})");
    ASSERT_EQ(cache->currencies.size(), 1u);
    EXPECT_DOUBLE_EQ(cache->currencies[0]->rateUsd, 1.1);
    EXPECT_EQ(cache->userData->currency, cache->currencies[0]);
    EXPECT_DOUBLE_EQ(cache->userData->usdToCurrencyRate, 1.0 / 1.1);
    EXPECT_EQ(currencyMinorUnits(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"CurrencyInfoUpdated", "CurrencyInfoUpdated",
                                                "UserCurrencyChanged"}));

    // Only the texts differ: the same currency, nothing announced. Minor units 0 are refused.
    events.clear();
    test::LogCapture log;
    bench.deliver("SOCKET currency-updated",
                  R"({"id":2,"name":"EUR","symbol":"E","rate_usd":2.2,"unit":2,"minor_units":3})");
    EXPECT_TRUE(events.empty());
    bench.deliver("SOCKET currency", R"({"id":2,"name":"EUR","rate_usd":2.2,"unit":2,"minor_units":0})");
    EXPECT_TRUE(log.hasError("Invalid currency minor units: 0"));
    EXPECT_EQ(currencyMinorUnits(), 3);
    currencyMinorUnits() = 2;
}

TEST_F(VozModelCacheTest, SessionMessagesKeepTheLoginAndTheFront) {
    std::vector<std::pair<bool, std::string>> logins;
    auto handler = bench.bus()->subscribe<EventAuthenticated>(
        [&](bool success, const std::string& code) { logins.emplace_back(success, code); });
    bench.deliver("SOCKET authenticated", "true", {{"client_session_id", "\"abc\""}});
    bench.deliver("SOCKET authenticated", "false",
                  {{"reason", R"({"code":"E42"})"}, {"client_session_id", "\"x\""}});
    bench.deliver("SOCKET authenticated", "True", {{"client_session_id", "\"\""}});
    EXPECT_EQ(logins, (std::vector<std::pair<bool, std::string>>{{true, ""}, {false, "E42"}, {false, ""}}));
    EXPECT_EQ(cache->clientSessionId, "abc");

    bench.deliver("SOCKET front", "\"ws-7\"", {{"session_id", "\"s-1\""}});
    EXPECT_EQ(websocketFront(), "ws-7");
    EXPECT_EQ(websocketSessionId(), "s-1");
    bench.deliver("SOCKET front", "\"\"");
    EXPECT_EQ(websocketFront(), "undef");
    EXPECT_EQ(websocketSessionId(), "");
}

// A logout wipes the session's part of the model and keeps the rest.
TEST_F(VozModelCacheTest, ALogoutWipesExactlyTheSessionPart) {
    profile();
    bench.deliver("SOCKET currencies-list", R"({"currencies":[{"id":1,"name":"USD"}]})");
    bench.deliver("SOCKET faq", R"({"items":[{"id":1,"title":"Deposits"}]})");
    bench.deliver("ANSWER api/manager/get", R"({"isSuccessful":true,"result":{"hasVipManager":true,
        "managerName":"Max","managerWorkTime":{"1":["09:00","18:00"],"2":["09:00","18:00"]}}})");
    bench.deliver("ANSWER api/support/phones", R"({"result":[{"phone":"+44 20","countries":[194]}]})");
    bench.deliver("ANSWER api/profile/generate-nicknames",
                  R"({"isSuccessful":true,"result":{"nicknames":["a","b"]}})");
    bench.deliver("ANSWER api/timezones2",
                  R"({"isSuccessful":true,"result":{"timezones":{"Europe_Paris":"+01:00"}}})");
    bench.deliver("SOCKET user-profile-client",
                  R"({"isSuccessful":true,"user_id":42,"result":{"user_name":"Zed"}})");
    bench.deliver("SOCKET available-leverages",
                  R"({"instrument_type":"cfd","leverages":[{"active_id":1,"regulated":[5]}]})");
    bench.bus()->post<EventSaveLastTimescaleDuration>(VozOptionType::Digital, 60);
    cache->chatCache->loadedRooms.insert("room-1");
    cache->timedEntriesByKey[{VozOptionType::Turbo, "EURUSD"}].push_back(
        std::make_shared<VozExpirationData>());
    cache->recordsByName["kept"] = std::make_shared<int>(1);
    int featureReposts = 0;
    cache->repostFeatures = [&] { ++featureReposts; };
    ASSERT_TRUE(cache->contactInfo && cache->contactInfo->manager);
    EXPECT_EQ(cache->contactInfo->manager->workDays.size(), 1u);
    EXPECT_EQ(cache->lastTimescaleDurations.size(), 4u);

    bench.bus()->post<EventLogoutFinished>();
    EXPECT_FALSE(cache->userData);
    EXPECT_FALSE(cache->userSettings);
    EXPECT_FALSE(cache->contactInfo);
    EXPECT_TRUE(cache->generatedNicknames.empty());
    EXPECT_TRUE(cache->supportPhones.empty());
    EXPECT_TRUE(cache->lastTimescaleDurations.empty());
    EXPECT_TRUE(cache->instrumentsCache->leverages.empty());
    EXPECT_TRUE(cache->chatCache->loadedRooms.empty());
    EXPECT_TRUE(cache->timedEntriesByKey.empty());
    EXPECT_EQ(cache->recordsByName.count("kept"), 1u);
    EXPECT_EQ(featureReposts, 1);
    EXPECT_EQ(cache->currencies.size(), 1u);
    EXPECT_EQ(cache->faqArticles.size(), 1u);
    EXPECT_EQ(cache->timezones.size(), 1u);
    EXPECT_EQ(cache->socialProfiles.size(), 1u);
    EXPECT_EQ(cache->profileRetryInterval, 1);
}

TEST_F(VozModelCacheTest, SettingsFollowTheLanguageAndTheTimezone) {
    int saves = 0;
    auto handler = bench.bus()->subscribe<EventSaveProfile>([&] { ++saves; });
    bench.bus()->post<CommandChangeTimezone>("Asia/Tokyo"); // no settings yet
    profile();
    const std::string language = interfaceLanguage();
    interfaceLanguage() = "en_US";
    bench.bus()->post<EventLanguageChanged>(); // already the settings' locale
    interfaceLanguage() = "de";
    bench.bus()->post<EventLanguageChanged>();
    bench.bus()->post<CommandChangeTimezone>("Europe/Berlin");
    bench.bus()->processTasks();
    interfaceLanguage() = language;
    EXPECT_EQ(cache->userSettings->locale, "de");
    EXPECT_EQ(cache->userSettings->tz, "Europe/Berlin");
    EXPECT_EQ(saves, 2);
}

TEST_F(VozModelCacheTest, SocialProfilesKeepWhatALaterAnswerLacks) {
    profile();
    bench.features->enabled.insert("avatars");
    bench.deliver("SOCKET users-availability", R"({"statuses":[{"user_id":42,"status":"online"}]})");
    bench.deliver("SOCKET user-profile-client",
                  R"({"isSuccessful":true,"user_id":42,"result":{"user_name":"Zed",
        "flag":"UA","country_id":5,"is_vip":true,"img_url":"https://a/z.png","balances":[{"name":"USD","percentage":1.5}]}})");
    bench.deliver("SOCKET user-profile-client", R"({"isSuccessful":true,"user_id":42,"result":{"user_name":"",
        "country_id":0,"is_vip":false}})");
    const auto& profile = *cache->socialProfiles.at(42);
    EXPECT_EQ(profile.main->userName, "Zed");
    EXPECT_EQ(profile.main->flag, "ua");
    EXPECT_EQ(profile.main->countryId, 5);
    EXPECT_TRUE(profile.main->isVip);
    EXPECT_EQ(profile.main->imgUrl, "");
    EXPECT_EQ(profile.availability->status, "online");

    // The own profile's avatar goes to the user record.
    bench.deliver("SOCKET user-profile-client",
                  R"({"isSuccessful":true,"user_id":7,"result":{"img_url":"https://a/me.png"}})");
    EXPECT_EQ(cache->userData->avatarUrl, "https://a/me.png");
    bench.deliver("SOCKET user-profile-client", R"({"isSuccessful":false,"user_id":7})");
    EXPECT_FALSE(cache->socialProfiles.at(7)->main->isLoaded);
}

TEST_F(VozModelCacheTest, TheBindingsDoNothingOnceTheCacheIsGone) {
    const auto bus = bench.bus();
    for (const char* name : {"SOCKET profile", "SOCKET currency-updated", "SOCKET forget-user-status-changed",
                             "SOCKET spread-markup-changed"})
        EXPECT_TRUE(bus->hasDataHandler(name)) << name;
    // A second model takes the names over; the first one's end leaves them with the second.
    auto second = std::make_unique<VozModelCache>(bus);
    cache.reset();
    bench.deliver("SOCKET profile", kProfile);
    ASSERT_TRUE(second->userData);
    second.reset();
    bench.deliver("SOCKET profile", kProfile);
    bench.deliver("SOCKET available-leverages", R"({"instrument_type":"cfd","leverages":[{"active_id":1}]})");
}

TEST_F(VozModelCacheTest, HelpAnswersKeepOneArticlePerAliasAndLocaliseTheFaq) {
    const std::string language = interfaceLanguage();
    interfaceLanguage() = "en";
    auto articles = [](const char* header) {
        return std::string(
                   R"({"isSuccessful":true,"result":{"articles":[{"alias":"fees","content":{"en":{"header":")") +
               header +
               R"(","text":"t"}}},{"alias":"de-only","content":{"de":{"header":"h"}}},{"alias":"none"}]}})";
    };
    bench.deliver("ANSWER api/article/list", articles("Fees"));
    bench.deliver("ANSWER api/article/list", articles("Our fees"));
    interfaceLanguage() = language;
    ASSERT_EQ(cache->articles.size(), 1u);
    EXPECT_EQ(cache->articles[0]->header.toUtf8(), "Our fees");

    const char* faq = R"({"items":[{"id":1,"title":"Deposits","questions":[
        {"id":330,"question":"a","answer":"server","meta":""},{"id":316,"question":"b","answer":"server","meta":""}]}]})";
    bench.deliver("SOCKET faq", faq);
    EXPECT_EQ(cache->faqArticles[0]->questions[0]->answer, "server");
    bench.features->enabled.insert("training-local-currency");
    bench.deliver("SOCKET faq", faq);
    EXPECT_EQ(cache->faqArticles[0]->questions[0]->answer, "server"); // no translation
    MVLocalization::instance().addMessage("desktop.faq.depositing_funds", "Deposit in your own currency");
    bench.deliver("SOCKET faq", faq);
    EXPECT_EQ(cache->faqArticles[0]->questions[0]->answer, "Deposit in your own currency");
    EXPECT_EQ(cache->faqArticles[0]->questions[1]->answer, "server");

    // The top-up question takes the practice balance's amount; without a practice balance the
    // replacements stop at the first section that asks it.
    bench.features->enabled.clear();
    bench.balances->decreasable = true;
    MVLocalization::instance().addMessage("desktop.faq.top_up_practice", "Top up with {value}");
    const char* topUps =
        R"({"items":[{"id":1,"title":"A","questions":[{"id":290,"question":"a","answer":"server","meta":""}]},
        {"id":2,"title":"B","questions":[{"id":840,"question":"b","answer":"server","meta":""}]}]})";
    int received = 0;
    auto handler = bench.bus()->subscribe<EventFAQReceived>([&] { ++received; });
    bench.deliver("SOCKET faq", topUps);
    EXPECT_EQ(cache->faqArticles[0]->questions[0]->answer, "server");
    EXPECT_EQ(received, 1);
    auto practice = std::make_shared<BalanceRecord>();
    practice->type = 4;
    practice->currency = "USD";
    bench.balances->practice = practice;
    bench.balances->topUp = 10000;
    bench.deliver("SOCKET faq", topUps);
    EXPECT_EQ(cache->faqArticles[1]->questions[0]->answer.rfind("Top up with ", 0), 0u);
    EXPECT_NE(cache->faqArticles[1]->questions[0]->answer.find("10"), std::string::npos);
}

TEST_F(VozModelCacheTest, SmallAnswersAnnounceWhatTheyCarry) {
    std::vector<std::string> told;
    auto a = bench.bus()->subscribe<EventVipManagerRated>(
        [&](bool ok) { told.push_back(ok ? "rated" : "not rated"); });
    auto b = bench.bus()->subscribe<EventTicketsSystemMessageReceived>(
        [&](const std::string& text) { told.push_back("ticket " + text); });
    bench.deliver("ANSWER api/manager/rate", "{}");
    bench.deliver("ANSWER api/manager/rate", R"({"isSuccessful":true})");
    bench.deliver("ANSWER api/profile/privacy/v2", R"({"isSuccessful":false})");
    bench.deliver("ANSWER api/profile/privacy/v2", R"({"isSuccessful":true})");
    bench.deliver("ANSWER api/ticket/list", R"({"isSuccessful":1,"result":{"message":"x"}})");
    bench.deliver("ANSWER api/ticket/list",
                  R"({"isSuccessful":true,"result":{"message":"Closed on Sunday"}})");
    EXPECT_EQ(told, (std::vector<std::string>{"not rated", "rated", "ticket Closed on Sunday"}));
    EXPECT_EQ(events, (std::vector<std::string>{"NicknameChanged"}));
}

TEST_F(VozModelCacheTest, ForgetStatusAndTimescales) {
    profile();
    bench.deliver("SOCKET forget-user-status", R"({"status":"waiting","expires":1700000000})");
    EXPECT_EQ(cache->userData->forgetInfo->status, UserForgetInfoData::Waiting);
    EXPECT_EQ(cache->userData->forgetInfo->expires, 1700000000);
    bench.deliver("SOCKET forget-user-status-changed", R"({"status":"gone"})");
    EXPECT_EQ(cache->userData->forgetInfo->status, UserForgetInfoData::Waiting);

    bench.bus()->post<EventSaveLastTimescaleDuration>(VozOptionType::Forex, 300);
    EXPECT_EQ(cache->lastTimescaleDurations, (std::map<std::string, std::int32_t>{{"forex", 300}}));
    const auto t = vizevod::VozClock::time_point(std::chrono::seconds(100));
    bench.bus()->post<EventAddPoint>(1, t, 1.5, 0.0, 0.0);
    EXPECT_EQ(cache->trackedValue(1, t, -1), -1);
    cache->trackedPoints.times.insert(t);
    bench.bus()->post<EventAddPoint>(1, t, 1.5, 0.0, 0.0);
    EXPECT_EQ(cache->trackedValue(1, t, -1), 1.5);
}

} // namespace

} // namespace F2

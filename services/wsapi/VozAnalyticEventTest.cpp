#include "services/wsapi/VozAnalyticEvent.h"

#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/VozClock.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/json/JsonText.h"
#include "services/model/IBalancesService.h"
#include "services/registry/MessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/registry/testing/FakeService.h"
#include "services/wsapi/WebsocketSession.h"
#include "services/wsapi/testing/RecordingWSAPIService.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace F2;
using json::JsonValue;

// The clock as after a time sample that put the server 5 s ahead.
void syncClock() {
    vizevod::VozClock::setOffset(std::chrono::milliseconds(5000));
    vizevod::VozClock::setLastSampleLocal(vizevod::VozClock::localNow());
}

class FakeBalances : public services::testing::FakeService<services::IBalancesService> {
public:
    std::shared_ptr<const BalanceRecord> currentBalance() const override { return balance; }
    std::shared_ptr<const BalanceRecord> balance;
};

// A core with the bus and a recording websocket client; the data folder (which holds the device id) is
// a temporary one.
class VozAnalyticEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("zr-analytics-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "Zurered");
        ::setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
        auto registry = std::make_shared<services::ServiceRegistry>();
        registry->registerService(std::make_unique<services::MessageQueueService>());
        auto recording = std::make_unique<services::wsapi::testing::RecordingWSAPIService>();
        client = recording.get();
        registry->registerService(std::move(recording));
        auto fakeBalances = std::make_unique<FakeBalances>();
        balances = fakeBalances.get();
        registry->registerService(std::move(fakeBalances));
        bus = registry->get<services::IMessageQueueService>()->queue();
        core.setServiceRegistry(std::move(registry));
        setWebsocketFrontReceived(false);
        setWebsocketSessionId("");
    }
    void TearDown() override {
        vizevod::VozClock::resetForTesting();
        core.setServiceRegistry(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    AppCoreCommon core;
    services::wsapi::testing::RecordingWSAPIService* client = nullptr;
    FakeBalances* balances = nullptr;
    std::shared_ptr<MVMessageQueueImpl> bus;

private:
    std::filesystem::path m_folder;
};

std::vector<std::string> keys(const JsonValue& object) {
    std::vector<std::string> names;
    for (const auto& member : object.asObject())
        names.push_back(member.first);
    return names;
}

TEST_F(VozAnalyticEventTest, MembersInOrder) {
    syncClock();
    setWebsocketFrontReceived(true);
    setWebsocketSessionId("hash-1");
    VozAnalyticEvent event(AnalyticEventKind::ButtonPressed, "asset-profile-large_close", 2.5);
    event.setTechnicalLogs(false).addStringParam("b", "2").addStringParam("a", "1");
    AnalyticEvent::addProperty(event.rootProperties, "root_flag", true);
    const JsonValue json = event.toJson(77, 5);
    EXPECT_EQ(keys(json),
              (std::vector<std::string>{"category", "name", "uuid", "active_session_uuid", "connection_hash",
                                        "value", "user_id", "group_id", "platform_id", "app_version",
                                        "device_id", "useragent", "sync_time", "client_time", "duration",
                                        "technical_logs", "root_flag", "parameters"}));
    EXPECT_EQ(json.get("category").asString(), "button_pressed");
    EXPECT_EQ(json.get("connection_hash").asString(), "hash-1");
    EXPECT_EQ(json.get("platform_id").asInt(), 140);
    EXPECT_EQ(json.get("app_version").asString(), "3529.10.7821.release");
    EXPECT_EQ(json.get("sync_time").asInt64(), event.serverTime);
    EXPECT_NEAR(event.serverTime - event.clientTime, 5000, 2);
    EXPECT_EQ(json.get("duration").asInt64(), 0);
    EXPECT_EQ(json.get("parameters"), json::parseString(R"({"a":"1","b":"2"})"));
    const std::string uuid = json.get("uuid").asString();
    EXPECT_EQ(uuid.size(), 38u);
    EXPECT_EQ(uuid.front(), '{');
    EXPECT_NE(uuid, event.toJson(77, 5).get("uuid").asString());
}

TEST_F(VozAnalyticEventTest, OptionalMembersStayOut) {
    // No time sample yet, no "front" message, no parameters.
    const VozAnalyticEvent event(AnalyticEventKind::System, "x");
    EXPECT_EQ(event.serverTime, 0);
    setWebsocketSessionId("hash-1");
    const JsonValue json = event.toJson(0, 0);
    for (const char* absent :
         {"connection_hash", "value", "user_id", "group_id", "sync_time", "technical_logs", "parameters"})
        EXPECT_FALSE(json.contains(absent)) << absent;

    // A server time of an event made while the default channel is down is not sent either.
    syncClock();
    client->connected["default"] = false;
    EXPECT_FALSE(VozAnalyticEvent(AnalyticEventKind::System, "x").toJson(0, 0).contains("sync_time"));
}

TEST_F(VozAnalyticEventTest, DurationsDateTheEventAtTheirStart) {
    const std::int64_t before = clientTimeMillis();
    const VozAnalyticEvent event(AnalyticEventKind::ScreenOpened, "s", 1.0, 1500);
    EXPECT_GE(event.clientTime, before - 1500);
    EXPECT_LE(event.clientTime, clientTimeMillis() - 1500);
    EXPECT_EQ(event.toJson(0, 0).get("duration").asInt64(), 1500);
    EXPECT_FALSE(VozAnalyticEvent().duration.has_value());
    EXPECT_TRUE(VozAnalyticEvent().isEmpty());
    EXPECT_FALSE(VozAnalyticEvent(AnalyticEventKind::Unknown, "x").isEmpty());
}

TEST_F(VozAnalyticEventTest, ParametersAndValues) {
    VozAnalyticEvent event(AnalyticEventKind::ButtonPressed, "b",
                           VozAnalyticEvent::Pairs{{"k", "1"}, {"k", "2"}});
    EXPECT_EQ(event.params.at("k"), "2");
    event.setBoolValue(true)
        .addInt32Param("asset_id", 1)
        .setAssetId(76)
        .setInstrumentType(VozOptionType::Binary);
    event.addBoolParam("on", false).addTimestampParam(1'700'000'000'900'000'000).setChanged(true);
    EXPECT_EQ(event.toJson(0, 0).get("value"), JsonValue(1));
    EXPECT_EQ(event.params, (VozAnalyticEvent::Params{{"asset_id", "76"},
                                                      {"balance_type", "0"},
                                                      {"changed", "1"},
                                                      {"instrument_type", "binary"},
                                                      {"k", "2"},
                                                      {"on", "0"},
                                                      {"timestamp", "1700000000"}}));
    balances->balance = std::make_shared<BalanceRecord>(BalanceRecord{4, 10.0, 0.0});
    EXPECT_EQ(VozAnalyticEvent(AnalyticEventKind::System, "x").addBalanceType().params.at("balance_type"),
              "4");
    EXPECT_EQ(VozAnalyticEvent(AnalyticEventKind::System, "x")
                  .setInstrumentType(static_cast<VozOptionType>(2))
                  .params.at("instrument_type"),
              "");
}

TEST_F(VozAnalyticEventTest, TypedPropertiesAreSharedAndKeepTheirTypes) {
    VozAnalyticEvent event(AnalyticEventKind::System, "p");
    event.addStringParam("new_style", "text");
    const VozAnalyticEvent before = event;
    AnalyticEvent::addProperty(event.properties, "new_style", true);
    const VozAnalyticEvent after = event;
    AnalyticEvent::addProperty(event.properties, "ids", std::vector<long long>{1, -2});
    AnalyticEvent::addProperty(event.properties, "none", std::vector<std::string>{});
    AnalyticEvent::addProperty(event.properties, "count", 3u);
    AnalyticEvent::addProperty(event.properties, "literal", "fixed");
    AnalyticEvent::setProperty(event.properties, "owned", "copy");
    EXPECT_EQ(before.properties, nullptr);
    EXPECT_EQ(after.properties, event.properties);
    EXPECT_EQ(event.toJson(0, 0).get("parameters"),
              json::parseString(
                  R"({"new_style":true,"ids":[1,-2],"none":[],"count":3,"literal":"fixed","owned":"copy"})"));
}

TEST_F(VozAnalyticEventTest, TechnicalLogShape) {
    const std::pair<const char*, const char*> levels[] = {
        {"ws-error-timeout", "warning"}, {"wsapi-error", "error"}, {"app_launch", "info"}};
    for (const auto& [name, level] : levels)
        EXPECT_EQ(VozAnalyticEvent(AnalyticEventKind::System, name).toLogJson(1, 0).get("level").asString(),
                  level);

    VozAnalyticEvent event(AnalyticEventKind::System, "wsapi-timeout");
    event.addStringParam("name", "get-profile").addStringParam("code", "-6");
    const JsonValue json = event.toLogJson(1, 9);
    EXPECT_EQ(keys(json), (std::vector<std::string>{"message", "level", "release", "extra", "transaction"}));
    EXPECT_EQ(json.get("transaction").asString(), "get-profile");
    const JsonValue& extra = json.get("extra");
    EXPECT_EQ(keys(extra),
              (std::vector<std::string>{"group_id", "category", "uuid", "active_session_uuid", "platform_id",
                                        "device_id", "useragent", "client_time", "duration", "code"}));
}

TEST_F(VozAnalyticEventTest, DeliveryOnTheMainThreadByFlag) {
    std::vector<std::string> posted;
    auto plain = bus->subscribe<EventAnalytics>(
        [&](const VozAnalyticEvent& e) { posted.push_back("plain " + e.name); });
    auto flush = bus->subscribe<EventAnalyticsFlush>(
        [&](const VozAnalyticEvent& e) { posted.push_back("flush " + e.name); });
    auto network = bus->subscribe<EventNetworkAnalytic>(
        [&](const VozAnalyticEvent& e) { posted.push_back("network " + e.name); });
    sendAnalyticEvent(VozAnalyticEvent(AnalyticEventKind::System, "a"));
    sendAnalyticEvent(VozAnalyticEvent(AnalyticEventKind::System, "b"), true, true);
    sendAnalyticEvent(VozAnalyticEvent(AnalyticEventKind::System, "c"), false, true);
    EXPECT_TRUE(posted.empty());
    bus->processTasks();
    EXPECT_EQ(posted, (std::vector<std::string>{"plain a", "flush b", "network c"}));
}

TEST_F(VozAnalyticEventTest, EventsMadeOnAnyThreadReachTheLiveHandlersOnTheMainThreadInOrder) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> kept;
    bool onMain = true;
    auto handler = bus->subscribe<EventAnalytics>([&](const VozAnalyticEvent& e) {
        onMain = onMain && std::this_thread::get_id() == mainThread;
        kept.push_back(e.name);
    });
    auto gone =
        bus->subscribe<EventAnalytics>([&](const VozAnalyticEvent& e) { kept.push_back("gone " + e.name); });
    std::thread([] {
        sendAnalyticEvent(VozAnalyticEvent(AnalyticEventKind::System, "first"));
        sendAnalyticEvent(VozAnalyticEvent(AnalyticEventKind::System, "second"));
    }).join();
    gone.reset();
    bus->processTasks();
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(onMain);
}

TEST_F(VozAnalyticEventTest, SessionsAreCarriedByEvents) {
    std::vector<VozAnalyticEvent> posted;
    auto handler = bus->subscribe<EventAnalytics>([&](const VozAnalyticEvent& e) { posted.push_back(e); });
    startActiveAnalyticsSession();
    const std::string session = activeAnalyticsSession();
    EXPECT_EQ(session.size(), 38u);
    bus->processTasks();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, "active_session_uuid_generated");
    EXPECT_EQ(posted[0].activeSessionUuid, session);
    EXPECT_EQ(
        VozAnalyticEvent(AnalyticEventKind::System, "x").toJson(0, 0).get("active_session_uuid").asString(),
        session);
}

TEST_F(VozAnalyticEventTest, DeviceIdIsStoredOnce) {
    const std::string id = deviceIdForAnalytics(5);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(deviceIdForAnalytics(6), id);
}

} // namespace

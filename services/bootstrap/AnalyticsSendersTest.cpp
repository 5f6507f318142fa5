#include "services/bootstrap/AnalyticsSenders.h"

#include "engine/json/IndicatorJsonText.h"
#include "engine/text/Timer.h"
#include "engine/ui/element/UIElement.h"
#include "services/model/ITechInstrumentsService.h"
#include "services/model/SessionState.h"
#include "services/model/testing/FakeFeatures.h"
#include "services/wsapi/testing/WSAPIClientCore.h"

#include <atomic>
#include <gtest/gtest.h>
#include <map>

namespace F2 {
namespace {

// A core with the message queue service, recording the analytics events the senders post.
class AnalyticsSendersTest : public ::testing::Test, public services::wsapi::testing::WSAPIClientCore {
protected:
    AnalyticsSendersTest() {
        m_handlers.push_back(
            bus()->subscribe<EventAnalytics>([this](const VozAnalyticEvent& e) { sent.push_back(e); }));
        m_handlers.push_back(bus()->subscribe<EventNetworkAnalytic>(
            [this](const VozAnalyticEvent& e) { network.push_back(e); }));
    }
    void drain() { bus()->processTasks(); }
    // The names and values of what was sent, in order.
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& event : sent)
            names.push_back(event.name);
        return names;
    }
    static std::string properties(const VozAnalyticEvent& event) {
        json::JsonValue object = json::JsonValue::emptyObject();
        AnalyticEvent::writeProperties(event.properties, object);
        return json::jsonToText(object, false);
    }
    static std::string param(const VozAnalyticEvent& event, const std::string& name) {
        const auto found = event.params.find(name);
        return found == event.params.end() ? "<none>" : found->second;
    }

    std::vector<VozAnalyticEvent> sent;
    std::vector<VozAnalyticEvent> network;

private:
    std::vector<std::shared_ptr<void>> m_handlers;
};

TEST_F(AnalyticsSendersTest, TheInstrumentTypeIsSentOnlyWhenGivenOrAlwaysWhereTheEventNeedsIt) {
    AnalyticsSenders::sendAssetButtonEvent(VozOptionType{}, 76, "asset-profile-large_close");
    AnalyticsSenders::sendAssetButtonEvent(VozOptionType::Digital, 76, "asset-profile-large_close");
    AnalyticsSenders::sendAssetSelectorNotifyClick(VozOptionType{}, 76, true);
    AnalyticsSenders::sendAssetProfileLargeNews(VozOptionType{}, 5, "click", "n-9", 3);
    drain();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(param(sent[0], "asset_id"), "76");
    EXPECT_EQ(param(sent[0], "balance_type"), "0");
    EXPECT_EQ(param(sent[0], "instrument_type"), "<none>");
    EXPECT_EQ(param(sent[1], "instrument_type"), "digital-option");
    EXPECT_EQ(param(sent[2], "instrument_type"), "");
    EXPECT_EQ(param(sent[2], "close_flg"), "true");
    EXPECT_EQ(sent[3].name, "asset-profile-large_news-click");
    EXPECT_EQ((std::pair{param(sent[3], "news_id"), param(sent[3], "rank")}),
              (std::pair<std::string, std::string>{"n-9", "3"}));
}

TEST_F(AnalyticsSendersTest, ShownDurationsFrom200Milliseconds) {
    AnalyticsSenders::sendTimedEvent("popup_x", 199);
    AnalyticsSenders::sendTimedEvent("popup_x", -5);
    AnalyticsSenders::sendTimedAssetEvent("popup_y", 200, VozOptionType::Cfd, 1);
    drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "popup_y");
    EXPECT_EQ(sent[0].duration, 200);
    EXPECT_EQ(sent[0].kind, AnalyticEventKind::PopupServed);
}

TEST_F(AnalyticsSendersTest, CheckpointsCountFromTheLaunch) {
    const std::int64_t start = clientTimeMillis() - 1500;
    AnalyticsSenders::sendLaunchCheckpoint(start);
    AnalyticsSenders::sendCheckpoint("login");
    drain();
    ASSERT_EQ(network.size(), 2u);
    EXPECT_EQ(param(network[0], "name"), "launch");
    EXPECT_EQ(param(network[0], "stamp"), std::to_string(start));
    EXPECT_EQ(network[0].duration, 0);
    EXPECT_EQ(param(network[1], "name"), "login");
    EXPECT_GE(*network[1].duration, 1500);
    EXPECT_TRUE(sent.empty());
}

std::atomic<std::int64_t> g_nowMs{1'700'000'000'000};

// The debounced events run on the throttle's real timer, whose clock the test moves on a second a tick.
class DebouncedSendersTest : public AnalyticsSendersTest {
protected:
    DebouncedSendersTest() {
        Timer::setClock([] { return g_nowMs.load() * 10000; });
    }
    ~DebouncedSendersTest() override {
        seconds(10);
        Timer::setClock(nullptr);
    }
    void seconds(int count) {
        for (int i = 0; i < count; ++i) {
            g_nowMs += 1000;
            Timer::tick(0);
        }
        drain();
    }
    // Half a second between calls.
    void halfSecond() { g_nowMs += 500; }
};

TEST_F(DebouncedSendersTest, ABurstSendsItsLastCallOnceAfterTheQuietInterval) {
    for (std::uint32_t count = 1; count <= 5; ++count) {
        AnalyticsSenders::sendIndicatorsAdded(count);
        halfSecond();
    }
    seconds(1);
    EXPECT_TRUE(sent.empty()) << "1.5 s after the last call";
    seconds(1);
    ASSERT_EQ(sentNames(), std::vector<std::string>{"chart_indicators-added"});
    EXPECT_EQ(json::jsonToText(sent[0].value, false), "5");
    EXPECT_EQ(properties(sent[0]), R"({"indicators_count":5})");
    seconds(5);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(DebouncedSendersTest, TheIndicatorListEventsShareAKeyAndTheScaleHasItsOwn) {
    AnalyticsSenders::sendIndicatorsAdded(3);
    AnalyticsSenders::sendChartScaleVertical(VozOptionType::Digital, 1.5);
    halfSecond();
    AnalyticsSenders::sendIndicatorsSearch(42, 7, 2);
    seconds(3);
    ASSERT_EQ(sentNames(), std::vector<std::string>{"chart_chart-scale-vertical"});
    EXPECT_EQ(param(sent[0], "instrument_type"), "digital-option");
    EXPECT_EQ(json::jsonToText(sent[0].value, false), "1.5");
    seconds(1);
    ASSERT_EQ(sentNames(),
              (std::vector<std::string>{"chart_chart-scale-vertical", "chart_indicators-search"}));
    EXPECT_EQ(sent[1].kind, AnalyticEventKind::TextChanged);
    EXPECT_EQ(json::jsonToText(sent[1].value, false), "42");
    EXPECT_EQ(properties(sent[1]), R"({"total":7,"category":2})");
}

// Indicator templates that know the indicators of the table.
class FakeTemplates : public services::testing::FakeService<services::ITechInstrumentsService> {
public:
    bool findIndicator(std::int64_t id, services::TechInstrumentInfo& info) const override {
        const auto found = known.find(id);
        if (found == known.end())
            return false;
        info.type = found->second;
        return true;
    }
    std::map<std::int64_t, std::string> known{{7, "macd"}, {8, ""}};
};

class IndicatorSendersTest : public AnalyticsSendersTest {
protected:
    IndicatorSendersTest() {
        SessionState::clear();
        registry().registerService(std::make_unique<FakeTemplates>());
        auto flags = std::make_unique<services::testing::FakeFeatures>();
        features = flags.get();
        features->ready = true;
        registry().registerService(std::move(flags));
    }
    ~IndicatorSendersTest() override { SessionState::clear(); }

    services::testing::FakeFeatures* features = nullptr;
};

TEST_F(IndicatorSendersTest, AChosenIndicatorIsReportedOnlyWhenTheTemplatesKnowIt) {
    features->enabled = {"script-indicators"};
    AnalyticsSenders::sendChartIndicatorChosen(3, 7);
    AnalyticsSenders::sendChartIndicatorChosen(-1, 8);
    AnalyticsSenders::sendChartIndicatorChosen(3, 99);
    drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].params, (VozAnalyticEvent::Params{
                                  {"category_id", "3"}, {"indicator_id", "7"}, {"indicator_type", "macd"}}));
    EXPECT_EQ(properties(sent[0]), R"({"new_style":true})");
    EXPECT_EQ(sent[1].params, (VozAnalyticEvent::Params{{"indicator_id", "8"}}));
    // The unknown one is still the last chosen.
    EXPECT_EQ(SessionState::getValue(AnalyticsSenders::kLastIndicatorKey).toInt64(0), 99);
}

TEST_F(IndicatorSendersTest, SettingsEventsCarryTheLastChoiceWhetherOrNotTheIndicatorIsKnown) {
    SessionState::setValue(AnalyticsSenders::kLastCategoryKey, json::JsonValue(4LL));
    AnalyticsSenders::sendChartIndicatorChosen(4, 7);
    AnalyticsSenders::sendIndicatorSettingsBasic();
    AnalyticsSenders::sendIndicatorSettingBasicChange("period", "14");
    AnalyticsSenders::sendIndicatorSettingChange("colour", "red");
    AnalyticsSenders::sendChartIndicatorChosen(4, 99);
    AnalyticsSenders::sendIndicatorSettingsOther();
    drain();
    ASSERT_EQ(sentNames(), (std::vector<std::string>{"chart_indicators", "chart_indicators-settings-basic",
                                                     "chart_indicators-settings-basic-change",
                                                     "chart_indicators-settings-change",
                                                     "chart_indicators-settings-other"}));
    EXPECT_EQ(json::jsonToText(sent[1].value, false), "4.0");
    EXPECT_EQ(sent[1].params, (VozAnalyticEvent::Params{{"indicator_id", "7"}, {"indicator_type", "macd"}}));
    EXPECT_EQ(sent[2].kind, AnalyticEventKind::ControlSwitched);
    EXPECT_EQ(
        sent[2].params,
        (VozAnalyticEvent::Params{
            {"indicator_id", "7"}, {"indicator_type", "macd"}, {"setting", "period"}, {"value", "14"}}));
    EXPECT_TRUE(sent[3].value.isNull());
    EXPECT_EQ(param(sent[3], "new_style"), "false");
    EXPECT_EQ(param(sent[3], "setting"), "colour");
    EXPECT_EQ(json::jsonToText(sent[4].value, false), "4.0");
    EXPECT_TRUE(sent[4].params.empty()) << "the last chosen indicator is unknown";
}

TEST_F(AnalyticsSendersTest, AnElementsShownDurationsAreSentForItsAsset) {
    UIElement element;
    AnalyticsSenders::trackShownDuration(VozOptionType::Cfd, 12, element, "asset-hint_show");
    element.tooltip().shownCallback(150);
    element.tooltip().shownCallback(640);
    drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "asset-hint_show");
    EXPECT_EQ(sent[0].duration, 640);
    EXPECT_EQ((std::pair{param(sent[0], "asset_id"), param(sent[0], "instrument_type")}),
              (std::pair<std::string, std::string>{"12", "cfd"}));
}

} // namespace
} // namespace F2

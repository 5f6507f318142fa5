#include "services/bootstrap/AnalyticsSenders.h"

#include "services/wsapi/testing/WSAPIClientCore.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace F2

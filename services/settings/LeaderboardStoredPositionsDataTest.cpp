#include "services/settings/LeaderboardStoredPositionsData.h"

#include "engine/json/JsonText.h"

#include <gtest/gtest.h>

namespace F2 {

TEST(LeaderboardStoredPositionsDataTest, ReadsWritesReadsBackAndKeepsTheEntriesBeforeABadOne) {
    const LeaderboardStoredPosition all{LeaderboardType::All, LeaderboardInstrumentType::All, 5, 7, true};
    const LeaderboardStoredPosition vipCfd{LeaderboardType::Vip, LeaderboardInstrumentType::Cfd, 12, 3,
                                           false};
    const std::string good = R"({"country_id":5,"position":7,"acknowledgedHittingTop":1})";
    const struct {
        std::string json;
        const char* error;
        std::vector<LeaderboardStoredPosition> entries;
    } cases[] = {
        {R"({"positions_in_leaderboard":[)" + good +
             R"(,{"country_id":"12","type":"vip","instrument_type":"cfd","position":3.9,"acknowledgedHittingTop":false}]})",
         "",
         {all, vipCfd}},
        {R"({"positions_in_leaderboard":[{"country_id":5,"type":"weekly","instrument_type":null,"position":7,"acknowledgedHittingTop":true}]})",
         "",
         {all}},
        {R"({"positions_in_leaderboard":[)" + good + R"(,{"country_id":5,"acknowledgedHittingTop":true}]})",
         "Missing mandatory attribute: position",
         {all}},
        {R"({"positions_in_leaderboard":[)" + good +
             R"(,{"country_id":5,"position":1,"acknowledgedHittingTop":"true"}]})",
         "Attribute has incompatible type: acknowledgedHittingTop",
         {all}},
        {R"({"positions_in_leaderboard":[{"country_id":null}]})",
         "Attribute is not nullable: country_id",
         {}},
        {R"({"positions_in_leaderboard":[{"country_id":1,"type":2}]})",
         "Attribute has incompatible type: type",
         {}},
        {R"({"positions_in_leaderboard":[7]})", "Object is expected", {}},
        {R"({"positions_in_leaderboard":{}})",
         "Attribute has incompatible type: positions_in_leaderboard",
         {vipCfd}},
        {R"({"positions_in_leaderboard":null})",
         "Attribute is not nullable: positions_in_leaderboard",
         {vipCfd}},
        {"{}", "Missing mandatory attribute: positions_in_leaderboard", {vipCfd}},
    };
    for (const auto& c : cases) {
        LeaderboardStoredPositionsData record{{vipCfd}};
        std::string error;
        EXPECT_EQ(LeaderboardStoredPositionsData::readJson(record, json::parseString(c.json), 1, &error),
                  !*c.error)
            << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(record.positions_in_leaderboard, c.entries) << c.json;
    }

    const LeaderboardStoredPositionsData record{{all, vipCfd}};
    json::JsonValue written;
    ASSERT_TRUE(LeaderboardStoredPositionsData::toJson(record, written, nullptr));
    EXPECT_EQ(written, json::parseString(R"({"positions_in_leaderboard":[
        {"country_id":5,"type":"all","instrument_type":"all","position":7,"acknowledgedHittingTop":true},
        {"country_id":12,"type":"vip","instrument_type":"cfd","position":3,"acknowledgedHittingTop":false}]})"));
    LeaderboardStoredPositionsData again;
    ASSERT_TRUE(LeaderboardStoredPositionsData::readJson(again, written, 1, nullptr));
    EXPECT_EQ(again, record);

    std::string error;
    const LeaderboardStoredPositionsData unnamed{
        {{LeaderboardType::All, static_cast<LeaderboardInstrumentType>(9), 0, -1, false}}};
    EXPECT_FALSE(LeaderboardStoredPositionsData::toJson(unnamed, written, &error));
    EXPECT_EQ(error, "Failed to write attribute: instrument_type");
}

} // namespace F2

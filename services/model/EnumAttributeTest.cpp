#include "services/model/EnumAttribute.h"

#include "engine/json/JsonText.h"
#include "engine/json/JsonValueWriter.h"
#include "services/model/EnumerationNames.h"

#include <gtest/gtest.h>

namespace {

using namespace F2;
using F2::json::JsonValue;

struct ReadCase {
    const char* json;
    bool ok;
    LeaderboardType expected;
    const char* error;
};

TEST(EnumAttributeTest, ReadingFallsBackToTheDefault) {
    const ReadCase cases[] = {
        {R"({})", true, LeaderboardType::All, ""},
        {R"({"type":null})", true, LeaderboardType::All, ""},
        {R"({"type":"weekly"})", true, LeaderboardType::All, ""},
        {R"({"type":"vip"})", true, LeaderboardType::Vip, ""},
        {R"({"type":1})", false, LeaderboardType::General, "Attribute has incompatible type: type"},
        {R"([1])", false, LeaderboardType::General, "Object is expected"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.json);
        LeaderboardType type = LeaderboardType::General;
        json::ErrorContext context;
        const JsonValue value = json::parseString(c.json);
        EXPECT_EQ(
            json::readEnumAttribute(json::enumAttribute("type", type, LeaderboardType::All), context, value),
            c.ok);
        EXPECT_EQ(type, c.expected);
        EXPECT_EQ(context.error(), c.error);
    }
}

TEST(EnumAttributeTest, WritingKnownAndUnlistedValues) {
    json::JsonValueWriter writer;
    {
        json::ObjectOutputContext<json::JsonValueWriter> context(writer);
        EXPECT_TRUE(json::writeEnumAttribute(context, "side", VozOrderSide::Sell));
        EXPECT_FALSE(json::writeEnumAttribute(context, "kind", static_cast<VozOrderSide>(9)));
        EXPECT_EQ(context.error(), "Failed to write attribute: kind");
    }
    EXPECT_EQ(writer.result(), json::parseString(R"({"side":"sell","kind":null})"));
}

TEST(EnumAttributeTest, ArraysFailAtTheFirstUnknownName) {
    std::vector<VozConfigFlags> flags{VozConfigFlags::None};
    json::ErrorContext context;
    EXPECT_TRUE(
        json::readEnumArray("alreadySettedFlags", flags, context,
                            json::parseString(R"({"alreadySettedFlags":["auto_margin","is_ohlc_hidden"]})")));
    EXPECT_EQ(flags, (std::vector<VozConfigFlags>{VozConfigFlags::AutoMargin, VozConfigFlags::IsOhlcHidden}));

    EXPECT_FALSE(
        json::readEnumArray("alreadySettedFlags", flags, context,
                            json::parseString(R"({"alreadySettedFlags":["auto_margin","new_flag"]})")));
    EXPECT_EQ(context.error(), "Attribute has incompatible type: alreadySettedFlags");
    EXPECT_EQ(flags.size(), 2u);

    json::JsonValueWriter writer;
    {
        json::ObjectOutputContext<json::JsonValueWriter> out(writer);
        EXPECT_TRUE(json::writeEnumArray(out, "a", flags));
        EXPECT_FALSE(
            json::writeEnumArray(out, "b", std::vector<VozConfigFlags>{static_cast<VozConfigFlags>(99)}));
    }
    EXPECT_EQ(writer.result(), json::parseString(R"({"a":["auto_margin","is_ohlc_hidden"],"b":null})"));
}

TEST(EnumAttributeTest, MapValuesComeFromTheTable) {
    std::map<std::string, VozAssetSortType> sorts;
    json::ErrorContext context;
    EXPECT_TRUE(json::readEnumMap(
        "assetSortConfig", sorts, context,
        json::parseString(R"({"assetSortConfig":{"cfd":"volume_asc","crypto":"simple"}})")));
    EXPECT_EQ(sorts.at("cfd"), VozAssetSortType::VolumeAsc);
    EXPECT_EQ(sorts.at("crypto"), VozAssetSortType::Simple);
    EXPECT_FALSE(json::readEnumMap("assetSortConfig", sorts, context,
                                   json::parseString(R"({"assetSortConfig":{"cfd":"sideways"}})")));
}

} // namespace

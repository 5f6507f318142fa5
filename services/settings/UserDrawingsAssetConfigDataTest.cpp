#include "services/settings/UserDrawingsAssetConfigData.h"

#include "engine/json/JsonText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2 {

namespace {

std::string figureWith(const std::string& replaced) {
    return R"({"data":[{"key":"k","id":4,"figures":[{"t":3,"w":1.5,"color":16711680,"hide":0,"lock":1,)" +
           replaced + "}]}]}";
}

} // namespace

TEST(UserDrawingsAssetConfigDataTest, ReadsEachFormAndRejectsTheWholeSectionAtABadValue) {
    const std::string points = R"("p":[{"x":1700000000000,"y":1.25}])";
    const struct {
        std::string json;
        const char* error;
    } cases[] = {
        {R"({"data":[]})", ""},
        {R"({"data":[{"key":null,"id":null,"figures":[]},{"figures":[]}]})", ""},
        {figureWith(points), ""},
        {figureWith(R"("p":[{"x":"NaN","y":1}])"), ""},
        {R"({"data":[{"key":"k","id":4,"figures":[{"t":3,"w":"wide","color":1,"hide":true,"lock":0,"p":[]}]}]})",
         ""},
        {R"({"data":[{"key":5,"figures":[]}]})", "Attribute has incompatible type: key"},
        {figureWith(R"("q":[])"), "Missing mandatory attribute: p"},
        {figureWith(R"("p":[{"x":1}])"), "Missing mandatory attribute: y"},
        {figureWith(R"("p":[{"x":[],"y":1}])"), "Attribute has incompatible type: x"},
        {figureWith(R"("p":{})"), "Attribute has incompatible type: p"},
        {R"({"data":[{"figures":[{"t":3,"w":"NaN","color":1,"hide":0,"lock":0,"p":[]}]}]})",
         "Attribute has incompatible type: w"},
        {R"({"data":[{"figures":[{"t":3,"w":1,"color":null,"hide":0,"lock":0,"p":[]}]}]})",
         "Attribute is not nullable: color"},
        {R"({"data":[{"figures":[7]}]})", "Object is expected"},
        {R"({"data":[{"key":"k"}]})", "Missing mandatory attribute: figures"},
        {R"({"data":null})", "Attribute is not nullable: data"},
        {"{}", "Missing mandatory attribute: data"},
        {"[]", "Object is expected"},
    };
    for (const auto& c : cases) {
        UserDrawingsAssetConfigData record;
        std::string error;
        EXPECT_EQ(UserDrawingsAssetConfigData::readJson(record, json::parseString(c.json), 1, &error),
                  !*c.error)
            << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }

    UserDrawingsAssetConfigData defaults;
    ASSERT_TRUE(UserDrawingsAssetConfigData::readJson(
        defaults, json::parseString(R"({"data":[{"figures":[]}]})"), 1, nullptr));
    EXPECT_EQ(defaults.data[0].key, "");
    EXPECT_EQ(defaults.data[0].id, -1);
}

TEST(UserDrawingsAssetConfigDataTest, WritesEveryKeyReadsBackEqualAndComparesFiguresOnly) {
    UserDrawingsAssetConfigData record;
    ASSERT_TRUE(UserDrawingsAssetConfigData::readJson(
        record,
        json::parseString(
            R"({"data":[{"figures":[{"t":3,"w":1.5,"color":4294967295,"hide":true,"lock":0,"p":[{"x":1700000000000,"y":1.25}]}]}]})"),
        1, nullptr));
    json::JsonValue written;
    ASSERT_TRUE(UserDrawingsAssetConfigData::toJson(record, written, nullptr));
    EXPECT_EQ(written,
              json::parseString(R"({"data":[{"key":"","id":-1,"figures":[{"t":3,"w":1.5,"color":4294967295,)"
                                R"("hide":1,"lock":0,"p":[{"x":1700000000000.0,"y":1.25}]}]}]})"));
    UserDrawingsAssetConfigData again;
    ASSERT_TRUE(UserDrawingsAssetConfigData::readJson(again, written, 1, nullptr));
    EXPECT_TRUE(again == record);

    UserDrawingsAssetConfigData renamed = record;
    renamed.data[0].key = "other";
    renamed.data[0].id = 9;
    EXPECT_TRUE(renamed == record) << "a group's key and id take no part";
    UserDrawingsAssetConfigData moved = record;
    moved.data[0].figures[0].p[0].x += 60000;
    EXPECT_FALSE(moved == record);
    UserDrawingsAssetConfigData recoloured = record;
    recoloured.data[0].figures[0].color = 1;
    EXPECT_FALSE(recoloured == record);
    moved.data[0].figures[0].p[0].y = std::nan("");
    EXPECT_FALSE(moved == moved);
}

} // namespace F2

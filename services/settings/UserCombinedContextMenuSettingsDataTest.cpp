#include "services/settings/UserCombinedContextMenuSettingsData.h"

#include "engine/json/JsonText.h"

#include <gtest/gtest.h>

namespace F2 {

namespace {

ContextMenuItem item(std::string id, bool checked) {
    ContextMenuItem made;
    made.id = std::move(id);
    made.checked = checked;
    return made;
}

} // namespace

TEST(UserCombinedContextMenuSettingsDataTest, ReadsEachFormAndDropsTheMenuOfAFailingItem) {
    using Menus = UserCombinedContextMenuSettingsData::Menus;
    const struct {
        const char* json;
        const char* error;
        Menus menus;
    } cases[] = {
        {R"({"contextMenuSettings":{"m":[{}]}})", "", {{"m", {item("", true)}}}},
        {R"({"contextMenuSettings":{"m":[{"id":"a","checked":0},{"id":null,"checked":2.5}]}})",
         "",
         {{"m", {item("a", false), item("", true)}}}},
        {"{}", "Missing mandatory attribute: contextMenuSettings", {{"old", {}}}},
        {R"({"contextMenuSettings":null})", "Attribute is not nullable: contextMenuSettings", {{"old", {}}}},
        {R"({"contextMenuSettings":[]})",
         "Attribute has incompatible type: contextMenuSettings",
         {{"old", {}}}},
        {R"({"contextMenuSettings":{"a":[],"b":{}}})",
         "Attribute has incompatible type: contextMenuSettings",
         {{"a", {}}}},
        {R"({"contextMenuSettings":{"a":[{"checked":true}],"b":[{"id":"x"},{"checked":"no"}]}})",
         "Attribute has incompatible type: checked",
         {{"a", {item("", true)}}}},
        {R"({"contextMenuSettings":{"a":[{"id":3}]}})", "Attribute has incompatible type: id", {}},
        {R"({"contextMenuSettings":{"a":[7]}})", "Object is expected", {}},
        {"7", "Object is expected", {{"old", {}}}},
    };
    for (const auto& c : cases) {
        UserCombinedContextMenuSettingsData record{{{"old", {}}}};
        std::string error;
        EXPECT_EQ(UserCombinedContextMenuSettingsData::readJson(record, json::parseString(c.json), 1, &error),
                  !*c.error)
            << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(record.contextMenuSettings, c.menus) << c.json;
    }
}

TEST(UserCombinedContextMenuSettingsDataTest, WritesInKeyOrderReadsBackAndComparesStoredFieldsOnly) {
    UserCombinedContextMenuSettingsData record;
    ASSERT_TRUE(UserCombinedContextMenuSettingsData::readJson(
        record, json::parseString(R"({"contextMenuSettings":{"z":[{"checked":0,"id":"b"}],"a":[]}})"), 1,
        nullptr));
    json::JsonValue written;
    ASSERT_TRUE(UserCombinedContextMenuSettingsData::toJson(record, written, nullptr));
    EXPECT_EQ(written,
              json::parseString(R"({"contextMenuSettings":{"a":[],"z":[{"id":"b","checked":false}]}})"));
    UserCombinedContextMenuSettingsData again;
    ASSERT_TRUE(UserCombinedContextMenuSettingsData::readJson(again, written, 1, nullptr));
    EXPECT_TRUE(again == record);

    UserCombinedContextMenuSettingsData captioned = record;
    captioned.contextMenuSettings["z"][0].name = "caption";
    captioned.contextMenuSettings["z"][0].hint = "hint";
    captioned.contextMenuSettings["z"][0].enabled = false;
    EXPECT_TRUE(captioned == record) << "captions, hints and enabled flags are not stored";
    UserCombinedContextMenuSettingsData differs = record;
    differs.contextMenuSettings["z"][0].checked = true;
    EXPECT_FALSE(differs == record);
    differs = record;
    differs.contextMenuSettings["y"] = {};
    EXPECT_FALSE(differs == record);
    differs = record;
    differs.contextMenuSettings["z"].push_back(item("c", true));
    EXPECT_FALSE(differs == record);
}

} // namespace F2

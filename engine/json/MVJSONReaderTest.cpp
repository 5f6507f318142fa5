#include "engine/json/MVJSONReader.h"

#include <gtest/gtest.h>

namespace F2::JSON {
namespace {

TEST(MVJSONReaderTest, ChildrenReadAsBooleansAndTexts) {
    const MVJSONReader reader(R"({"s":"false","i":2,"z":0,"b":true,"d":12.5,"n":null,"o":{},
                                  "list":["ani/1", 7, 1.25, false, "ani/2"]})");
    const MVJSONNode* root = reader.root();
    ASSERT_NE(root, nullptr) << reader.error();

    struct Case {
        const char* key;
        bool flag;
        const char* text;
    };
    const Case cases[] = {
        {"s", false, "false"}, // strings are never booleans here; the caller reads their text
        {"i", true, "2"},      {"z", false, "0"}, {"b", true, ""},        {"d", false, "12.5"},
        {"n", false, ""},      {"o", false, ""},  {"missing", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->getBool(c.key), c.flag) << c.key;
        EXPECT_EQ(root->getString(c.key), c.text) << c.key;
    }
    EXPECT_NE(root->findValue("n"), nullptr) << "a null child is still a child";
    EXPECT_EQ(root->findValue("missing"), nullptr);
    EXPECT_EQ(root->getStrings("list"), (std::vector<std::string>{"ani/1", "7", "1.25", "", "ani/2"}));
    EXPECT_TRUE(root->getStrings("s").empty());
}

TEST(MVJSONReaderTest, NumbersReadOnlyFromNumberChildren) {
    const MVJSONReader reader(
        R"({"big":4294967297,"neg":-5,"d":2.75,"s":"12","b":true,"huge":18446744073709551615})");
    const MVJSONNode* root = reader.root();
    ASSERT_NE(root, nullptr) << reader.error();
    EXPECT_EQ(root->getInt("big"), 1) << "the low 32 bits";
    EXPECT_EQ(root->getInt64("big"), 4294967297LL);
    EXPECT_EQ(root->getInt("neg"), -5);
    EXPECT_EQ(root->getInt64("huge"), -1);
    for (const char* key : {"d", "s", "b", "missing"}) {
        EXPECT_EQ(root->getInt(key), 0) << key;
        EXPECT_EQ(root->getInt64(key), 0) << key;
    }
    EXPECT_EQ(root->getDouble("d"), 2.75);
    EXPECT_EQ(root->getDouble("neg"), -5.0);
    EXPECT_EQ(root->getDouble("s"), 0.0);
    EXPECT_TRUE(root->hasValue("b"));
    EXPECT_FALSE(root->hasValue("missing"));
}

TEST(MVJSONReaderTest, ChildrenFoundTogetherAreTheOnesFoundOneByOne) {
    const MVJSONReader reader(R"({"b":1,"a":{"a":2},"ab":3,"n":null,"a":4})");
    const MVJSONNode* root = reader.root();
    ASSERT_NE(root, nullptr) << reader.error();
    const std::array<std::string_view, 6> keys{"a", "missing", "ab", "n", "a", ""};
    const auto found = root->findValues(keys);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(found[i], root->findValue(keys[i])) << keys[i];
    EXPECT_EQ(MVJSONNode::intOf(found[0]), 4) << "a repeated name keeps its last value";

    const json::JsonValue list = json::JsonValue::makeArray({1, 2});
    for (const json::JsonValue* child : MVJSONNode(list).findValues(keys))
        EXPECT_EQ(child, nullptr) << "a node that is no object has no children";
}

TEST(MVJSONReaderTest, TextsThatAreNoDescriptionLeaveNoRoot) {
    for (const char* text : {"", "{", "{\"a\":1,}", "[1,2]", "\"text\"", "{} trailing"}) {
        const MVJSONReader reader(text);
        EXPECT_EQ(reader.root(), nullptr) << text;
        EXPECT_FALSE(reader.error().empty()) << text;
    }
}

} // namespace
} // namespace F2::JSON

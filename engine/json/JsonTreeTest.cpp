#include "engine/json/JsonTree.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct TreeDeleter {
    void operator()(json_tree_node* node) const { json_tree_free(node); }
};
using Tree = std::unique_ptr<json_tree_node, TreeDeleter>;

Tree parse(const std::string& text) {
    return Tree(json_tree_parse(text.c_str()));
}

TEST(JsonTreeTest, LookupsIgnoreCaseAndFallBackToTheDefault) {
    Tree tree = parse(R"({"ao_period_slow": 21, "price": 12.9, "neg": -12.9, "label": "x", "flag": true,
                          "label": "second"})");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->type, JSON_TREE_OBJECT);
    EXPECT_EQ(tree->count, 6);
    EXPECT_EQ(json_tree_get_int(tree.get(), "AO_PERIOD_SLOW", 34), 21);
    EXPECT_EQ(json_tree_get_int(tree.get(), "ao_period_fast", 5), 5);
    EXPECT_EQ(json_tree_get_int(tree.get(), "price", 0), 12);
    EXPECT_DOUBLE_EQ(json_tree_get_number(tree.get(), "price", 0), 12.9);
    EXPECT_EQ(json_tree_get_int(tree.get(), "neg", 0), -12);
    EXPECT_STREQ(json_tree_get_string(tree.get(), "LABEL", "d"), "x");

    // A member of another type is not converted.
    EXPECT_EQ(json_tree_get_number(tree.get(), "flag", 7), 0.0);
    EXPECT_EQ(json_tree_get_int(tree.get(), "flag", 7), 1);
    EXPECT_EQ(json_tree_get_string(tree.get(), "flag", "d"), nullptr);

    // A null root gives every caller its defaults.
    EXPECT_EQ(json_tree_get_int(nullptr, "x", 9), 9);
    EXPECT_EQ(json_tree_get_number(nullptr, "x", 1.5), 1.5);
    EXPECT_STREQ(json_tree_get_string(nullptr, "x", "d"), "d");
}

TEST(JsonTreeTest, SettingsTextOfASubIndicatorReadsBack) {
    char text[64];
    std::snprintf(text, sizeof text, R"({"type":"SMA", "count":%d})", 14);
    Tree tree = parse(text);
    EXPECT_STREQ(json_tree_get_string(tree.get(), "type", ""), "SMA");
    EXPECT_EQ(json_tree_get_int(tree.get(), "count", 0), 14);
}

TEST(JsonTreeTest, AcceptedAndRejectedTexts) {
    struct Case {
        const char* label;
        const char* text;
        bool reads;
        int type;
    };
    const Case cases[] = {
        {"array with trailing text", "  [1, 2 ,3] trailing", true, JSON_TREE_ARRAY},
        {"empty object", "{}", true, JSON_TREE_OBJECT},
        {"empty array", "[ ]", true, JSON_TREE_ARRAY},
        {"unterminated string", "\"abc", true, JSON_TREE_STRING},
        {"hex number", "0x1A", true, JSON_TREE_NUMBER},
        {"leading zeros", "007", true, JSON_TREE_NUMBER},
        {"minus inf", "-inf", true, JSON_TREE_NUMBER},
        {"null", "null", true, JSON_TREE_NULL},
        {"false", "false", true, JSON_TREE_FALSE},
        {"trailing comma", "[1,2,]", false, 0},
        {"member without colon", R"({"a" 1})", false, 0},
        {"unterminated string in object", R"({"a":"x)", false, 0},
        {"unclosed array", "[1", false, 0},
        {"tru", "tru", false, 0},
        {"nul", "nul", false, 0},
        {"lone minus", "-", false, 0},
        {"plus one", "+1", false, 0},
        {"empty", "", false, 0},
        {"unquoted name", "{a:1}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tree tree = parse(c.text);
        EXPECT_EQ(tree != nullptr, c.reads);
        if (tree) {
            EXPECT_EQ(tree->type, c.type);
        }
    }
    EXPECT_EQ(json_tree_parse(nullptr), nullptr);
    Tree array = parse("  [1, 2 ,3] x");
    EXPECT_EQ(array->count, 3);
    EXPECT_EQ(array->child->next->next->valueInt, 3);
    EXPECT_EQ(parse("0x1A")->valueInt, 26);
    EXPECT_STREQ(parse("\"abc")->valueString, "abc");
}

TEST(JsonTreeTest, StringEscapesDecodeToUtf8) {
    struct Case {
        const char* label;
        const char* text;
        std::string decoded;
    };
    const Case cases[] = {
        {"accent and surrogate pair", R"("x\u00e9\ud83d\ude00")", "x\xC3\xA9\xF0\x9F\x98\x80"},
        {"one-letter escapes", R"("\b\f\n\r\t\"\\\/\q")", "\b\f\n\r\t\"\\/q"},
        {"zero produces nothing", R"("a\u0000b")", "ab"},
        {"lone low surrogate", R"("a\udc00b")", "ab"},
        {"high surrogate without a second escape", R"("a\ud83db")", "ab"},
        {"high surrogate with an out-of-range second", R"("a\ud83d\u0041b")", "ab"},
        {"three-byte form", R"("\u20AC")", "\xE2\x82\xAC"},
        {"fewer than four digits", R"("\u41zz!")", "A!"},
        {"control bytes copied", "\"a\x01\tb\"", "a\x01\tb"},
        {"backslash at the end", "\"ab\\", "ab"},
        {"short escape at the end", "\"ab\\u12", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tree tree = parse(c.text);
        ASSERT_TRUE(tree);
        EXPECT_EQ(std::string(tree->valueString), c.decoded);
    }
}

TEST(JsonTreeTest, DeepOrLongInputsNeitherCrashNorLeak) {
    EXPECT_FALSE(parse(std::string(100000, '[') + std::string(100000, ']')));
    Tree nested = parse(std::string(200, '[') + "1" + std::string(200, ']'));
    ASSERT_TRUE(nested);
    std::string wide = "[";
    for (int i = 0; i < 100000; ++i)
        wide += i ? ",{\"k\":[1]}" : "{\"k\":[1]}";
    wide += "]";
    Tree tree = parse(wide);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->count, 100000);
    // A failure deep inside frees what was built.
    EXPECT_FALSE(parse(wide.substr(0, wide.size() - 1)));
}

} // namespace

#include "engine/json/JsonText.h"

#include "engine/base/testing/LogCapture.h"
#include "engine/json/JsonStreamWriter.h"
#include "engine/json/JsonValueWriter.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace F2::json {
namespace {

std::string text(const ByteArray& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(JsonTextTest, NumbersAreClassifiedBySignAndForm) {
    struct Case {
        const char* text;
        JsonValue::Type type;
    };
    const Case cases[] = {
        {"5", JsonValue::UInt64},
        {"0", JsonValue::UInt64},
        {"18446744073709551615", JsonValue::UInt64},
        {"-5", JsonValue::Int64},
        {"-0", JsonValue::Int64},
        {"-9223372036854775808", JsonValue::Int64},
        {"18446744073709551616", JsonValue::Double},
        {"-9223372036854775809", JsonValue::Double},
        {"5.0", JsonValue::Double},
        {"5e0", JsonValue::Double},
        {"NaN", JsonValue::Double},
        {"-Infinity", JsonValue::Double},
        {"Inf", JsonValue::Double},
        {"1.7976931348623157e308", JsonValue::Double},
    };
    for (const Case& c : cases) {
        bool ok = false;
        std::string error;
        JsonValue value = parseString(c.text, &ok, &error);
        EXPECT_TRUE(ok) << c.text << ": " << error;
        EXPECT_EQ(value.type(), c.type) << c.text;
    }
    JsonValue object = parseString(R"({"a":5,"b":-5,"c":5.0})");
    EXPECT_EQ(object.get("a").type(), JsonValue::UInt64);
    EXPECT_EQ(object.get("b").type(), JsonValue::Int64);
    EXPECT_EQ(object.get("c").type(), JsonValue::Double);
    EXPECT_EQ(parseString("18446744073709551615").asUInt64(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(parseString("-9223372036854775808").asInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(parseString("-1.7976931348623157e308").asDouble(), -std::numeric_limits<double>::max());
    JsonValue special = parseString("[NaN,-Infinity]");
    EXPECT_TRUE(std::isnan(special.at(0).asDouble()));
    EXPECT_EQ(special.at(1).asDouble(), -std::numeric_limits<double>::infinity());
}

TEST(JsonTextTest, FailuresReportTheEnglishReasonAndKeepAClosedRoot) {
    struct Case {
        std::string text;
        std::string reason;
        bool valueIsNull;
    };
    const Case cases[] = {
        {"", "The document is empty.", true},
        {"   \n\t", "The document is empty.", true},
        {"[1,2,]", "Invalid value.", true},
        {R"({"a":1 /* note */})", "Missing a comma or '}' after an object member.", true},
        {R"({"a":1 "b":2})", "Missing a comma or '}' after an object member.", true},
        {R"({"a":1} x)", "The document root must not be followed by other values.", false},
        {R"({"a":[1,2)", "Missing a comma or ']' after an array element.", true},
        {R"({"a" 1})", "Missing a colon after a name of object member.", true},
        {"[\"a\x01\"]", "Invalid escape character in string.", true},
        {R"(['a'])", "Invalid value.", true},
        {"[\"\\'\"]", "Invalid escape character in string.", true},
        {"1e400", "Number too big to be stored in double.", true},
        {"1.8e308", "Number too big to be stored in double.", true},
        {"-2e308", "Number too big to be stored in double.", true},
        {"[1,2e308]", "Number too big to be stored in double.", true},
        {"1.7976931348623159e308", "Number too big to be stored in double.", true},
        {"[\"abc", "Missing a closing quotation mark in string.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = true;
        std::string error;
        JsonValue value = parseString(c.text, &ok, &error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "Failed to parse input JSON: " + c.reason);
        EXPECT_EQ(value.isNull(), c.valueIsNull);
    }
    JsonValue trailing = parseString(R"({"a":1} x)");
    EXPECT_EQ(trailing.get("a").asInt(), 1);
}

TEST(JsonTextTest, FailureIsLoggedOnlyWithoutAnErrorString) {
    F2::test::LogCapture log;
    bool ok = true;
    parseString("", &ok);
    EXPECT_FALSE(ok);
    std::string error;
    parseString("[", nullptr, &error);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Failed to parse input JSON: The document is empty.");

    EXPECT_FALSE(parseText("{} x").isObject());
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.errors()[1], "Parse json errors: Failed to parse input JSON: The document root must not be "
                               "followed by other values.");

    JsonValue empty = parseText("");
    EXPECT_TRUE(empty.isBool());
    EXPECT_FALSE(empty.asBool());
    EXPECT_EQ(parseText(R"({"k":1})").get("k").asInt(), 1);
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST(JsonTextTest, NullPointersAndEmptyByteVectorsParseNothing) {
    F2::test::LogCapture log;
    bool ok = true;
    EXPECT_TRUE(parse(nullptr, 5, &ok).isNull());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(parseBytes({}, &ok).isNull());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log.errors().empty());
    const std::string bytes = "[7]";
    EXPECT_EQ(parseBytes(ByteArray(bytes.begin(), bytes.end())).at(0).asInt(), 7);
}

TEST(JsonTextTest, ANulByteEndsTheDocument) {
    const std::string withNul("[1]\0garbage", 11);
    bool ok = false;
    JsonValue value = parseString(withNul, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(value.at(0).asInt(), 1);
    // Length 0 means NUL-terminated.
    EXPECT_EQ(parse("[2]", 0).at(0).asInt(), 2);
}

TEST(JsonTextTest, DuplicateKeysKeepTheFirstPositionAndTheLastValue) {
    JsonValue value = parseString(R"({"k":1,"k":2})");
    EXPECT_EQ(value.size(), 1u);
    EXPECT_EQ(value.get("k").asInt(), 2);
    JsonValue nested = parseString(R"({"a":{"x":1},"b":2,"a":[3]})");
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested.asObject()[0].first, "a");
    ASSERT_TRUE(nested.get("a").isArray());
    EXPECT_EQ(nested.get("a").at(0).asInt(), 3);
    EXPECT_EQ(nested.get("b").asInt(), 2);

    // Large objects check their names exactly; the repeats still land on the first position.
    std::string large = "{";
    for (int i = 0; i < 500; ++i)
        large += "\"" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    large += R"("7":"again","499":"last","500":500)";
    // A NaN takes the text off the fast reader onto the other one: both are checked.
    for (const char* end : {"}", R"(,"nan":NaN})"}) {
        const JsonValue object = parseString(large + end);
        ASSERT_GE(object.size(), 501u) << end;
        EXPECT_EQ(object.asObject()[7].second.asString(), "again");
        EXPECT_EQ(object.asObject()[499].second.asString(), "last");
        EXPECT_EQ(object.asObject()[500].first, "500");
    }
}

TEST(JsonTextTest, StringsAreDecoded) {
    JsonValue value = parseString(R"(["\"\\\/\b\f\n\r\t", "\u00e9\ud83d\ude00", "caf\u00C3", ""])");
    EXPECT_EQ(value.at(0).asString(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(value.at(1).asString(), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(value.at(3).asString(), "");
    // Bytes of 0x80 and above are taken without validation.
    EXPECT_EQ(parseString("[\"\xFF\xFE\"]").at(0).asString(), "\xFF\xFE");
    // A member named by the empty key and an embedded NUL escape survive.
    JsonValue odd = parseString(R"({"":"a\u0000b"})");
    EXPECT_EQ(odd.get("").asString(), std::string("a\0b", 3));
}

TEST(JsonTextTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const size_t depth = 100000;
    std::string deep(depth, '[');
    deep.append(depth, ']');
    bool ok = true;
    std::string error;
    JsonValue value = parseString(deep, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Failed to parse input JSON: The document is nested too deeply.");
    EXPECT_TRUE(value.isNull());

    std::string deepObjects;
    for (size_t i = 0; i < depth; ++i)
        deepObjects += R"({"a":)";
    EXPECT_TRUE(parseString(deepObjects, &ok, &error).isNull());
    EXPECT_FALSE(ok);

    // Ordinary documents are nowhere near the limit.
    std::string fine(500, '[');
    fine.append(500, ']');
    EXPECT_TRUE(parseString(fine, &ok).isArray());
    EXPECT_TRUE(ok);
}

TEST(JsonTextTest, SerialisingWritesRapidJsonTextForEveryKind) {
    struct Case {
        const char* label;
        JsonValue value;
        const char* expected;
    };
    const Case cases[] = {
        {"null", JsonValue(), "null"},
        {"true", JsonValue(true), "true"},
        {"negative", JsonValue(-42), "-42"},
        {"uint max", JsonValue(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {"int min", JsonValue(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {"1.0", JsonValue(1.0), "1.0"},
        {"100.0", JsonValue(100.0), "100.0"},
        {"0.1", JsonValue(0.1), "0.1"},
        {"12.34", JsonValue(12.34), "12.34"},
        {"0.001234", JsonValue(0.001234), "0.001234"},
        {"1e21", JsonValue(1e21), "1e21"},
        {"1e-7", JsonValue(1e-7), "1e-7"},
        {"1.5e-7", JsonValue(1.5e-7), "1.5e-7"},
        {"1.234e33", JsonValue(1.234e33), "1.234e33"},
        {"zero", JsonValue(0.0), "0.0"},
        {"negative zero", JsonValue(-0.0), "-0.0"},
        {"NaN", JsonValue(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {"infinity", JsonValue(std::numeric_limits<double>::infinity()), "Infinity"},
        {"minus infinity", JsonValue(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {"escapes", JsonValue(std::string("\t\x01/\xC3\xA9\"\\\x7F\b\f\n\r\x1F")),
         "\"\\t\\u0001/\xC3\xA9\\\"\\\\\x7F\\b\\f\\n\\r\\u001F\""},
        {"member order", JsonValue({{"b", 1}, {"a", 2}, {"c", 3}}), R"({"b":1,"a":2,"c":3})"},
        {"nested",
         JsonValue({{"a", JsonValue::makeArray({JsonValue::emptyObject(), JsonValue::emptyArray()})}}),
         R"({"a":[{},[]]})"},
        {"NaN in array", JsonValue::makeArray({std::numeric_limits<double>::quiet_NaN(), 1}), "[NaN,1]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(serialize(c.value, false)), c.expected) << c.label;
}

TEST(JsonTextTest, PrettyLayoutIndentsFourSpacesPerLevel) {
    JsonValue value = {
        {"a", 1}, {"b", JsonValue::makeArray({true, JsonValue::emptyObject(), JsonValue::emptyArray()})}};
    EXPECT_EQ(text(serialize(value, true)), "{\n"
                                            "    \"a\": 1,\n"
                                            "    \"b\": [\n"
                                            "        true,\n"
                                            "        {},\n"
                                            "        []\n"
                                            "    ]\n"
                                            "}");
    EXPECT_EQ(text(serialize(JsonValue(2.5), true)), "2.5");
    EXPECT_EQ(text(serialize(JsonValue::makeArray({std::numeric_limits<double>::quiet_NaN()}), true)),
              "[\n    NaN\n]");
}

TEST(JsonTextTest, TextSurvivesARoundTrip) {
    const char* compactTexts[] = {
        R"({"name":"quotes","msg":{"items":[{"id":1,"bid":1.08342,"ask":-0.5,"t":1700000000000}],"ok":true,"x":null}})",
        R"([[],{},"",0,-1,18446744073709551615,1e-7,"\u0001\"\\"])",
        R"({"":{"":[]}})",
    };
    for (const char* compact : compactTexts) {
        bool ok = false;
        JsonValue value = parseString(compact, &ok);
        ASSERT_TRUE(ok) << compact;
        EXPECT_EQ(text(serialize(value, false)), compact);
        JsonValue fromPretty = parseString(text(serialize(value, true)), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(text(serialize(fromPretty, false)), compact);
    }
}

// A stored price or amount must read back as the very double that was written.
TEST(JsonTextTest, DoublesReadBackUnchangedAfterSerialising) {
    std::mt19937_64 random(20240611);
    JsonValue values(JsonValue::Array);
    for (int i = 0; i < 100000; ++i) {
        values.append(static_cast<double>(random() % 100000000) / 100000.0); // five-decimal prices
        double any = 0;
        do {
            const uint64_t bits = random();
            std::memcpy(&any, &bits, sizeof any);
        } while (!std::isfinite(any));
        values.append(any);
    }
    values.append(5e-324);
    values.append(std::numeric_limits<double>::max());
    values.append(2.2250738585072011e-308);

    const JsonValue read = parseBytes(serialize(values, false));
    ASSERT_EQ(read.size(), values.size());
    size_t changed = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double written = values.at(i).asDouble();
        const double back = read.at(i).asDouble();
        if (std::memcmp(&written, &back, sizeof written) != 0 && ++changed <= 5)
            ADD_FAILURE() << "written " << text(serialize(values.at(i), false))
                          << ", read back a different double";
    }
    EXPECT_EQ(changed, 0u);
}

TEST(JsonTextTest, SerialisingABigValueCrossesTheBufferSize) {
    JsonValue array(JsonValue::Array);
    for (int i = 0; i < 5000; ++i)
        array.append(std::string(7, 'x'));
    const std::string written = text(serialize(array, false));
    EXPECT_EQ(written.size(), 2 + 5000 * 9 + 4999u);
    EXPECT_EQ(parseString(written), array);
}

TEST(JsonTextTest, SerialisingADeepTreeBuiltInCodeDoesNotRecurse) {
    JsonValueWriter writer;
    const int depth = 20000;
    for (int i = 0; i < depth; ++i)
        writer.startArray();
    for (int i = 0; i < depth; ++i)
        writer.endArray();
    JsonValue deep = writer.result();
    const std::string written = text(serialize(deep, false));
    EXPECT_EQ(written.size(), 2u * depth);
}

TEST(JsonTextTest, ValueWriterBuildsValuesAndRefusesMisplacedCalls) {
    {
        JsonValueWriter writer;
        EXPECT_TRUE(writer.startObject());
        EXPECT_TRUE(writer.writeInt64(1));
        EXPECT_TRUE(writer.endObject());
        JsonValue value = writer.result();
        EXPECT_EQ(value.get("").asInt(), 1);
        EXPECT_TRUE(writer.result().isObject()); // the root keeps its kind, emptied
        EXPECT_EQ(writer.result().size(), 0u);
    }
    {
        JsonValueWriter writer;
        writer.startObject();
        writer.key("a", 0);
        writer.writeInt64(1);
        writer.writeInt64(2);
        writer.key("b", 1);
        writer.startArray();
        EXPECT_FALSE(writer.key("k", 1));
        EXPECT_FALSE(writer.endObject());
        writer.writeString("s", 0);
        EXPECT_TRUE(writer.result().isNull()); // still open
        EXPECT_TRUE(writer.endArray());
        EXPECT_TRUE(writer.endObject());
        EXPECT_FALSE(writer.endObject());
        JsonValue value = writer.result();
        EXPECT_EQ(value.size(), 2u);
        EXPECT_EQ(value.get("a").asInt(), 2);
        EXPECT_EQ(value.get("b").at(0).asString(), "s");
    }
    {
        JsonValueWriter writer;
        EXPECT_FALSE(writer.key("a", 1));
        EXPECT_FALSE(writer.endArray());
        writer.writeBool(true);
        writer.writeUInt64(9); // a later scalar root replaces the earlier one
        EXPECT_EQ(writer.result().type(), JsonValue::UInt64);
    }
}

TEST(JsonTextTest, StreamWriterFlushesWhenTheOutermostValueCloses) {
    StringOutputStream sink;
    {
        JsonStreamWriter writer(sink);
        writer.startObject();
        writer.key("v", 1);
        EXPECT_FALSE(writer.writeDouble(std::numeric_limits<double>::quiet_NaN()));
        EXPECT_EQ(writer.pendingTextForTesting(), R"({"v":)");
    }
    EXPECT_TRUE(sink.str().empty());
    {
        JsonStreamWriter writer(sink);
        writer.startObject();
        writer.key("v", 1);
        EXPECT_TRUE(writer.writeDouble(0.5));
        writer.key("s", 0);
        writer.writeString("a\"b", 3);
        writer.key("list", 4);
        writer.startArray();
        writer.writeBool(false);
        writer.writeInt64(-3);
        writer.writeUInt64(3);
        writer.writeNull();
        writer.endArray();
        EXPECT_TRUE(sink.str().empty());
        writer.endObject();
        EXPECT_EQ(sink.str(), R"({"v":0.5,"":"a\"b","list":[false,-3,3,null]})");
    }

    StringOutputStream unfinished;
    {
        JsonStreamWriter writer(unfinished);
        writer.startArray();
        writer.writeInt64(1);
    }
    EXPECT_TRUE(unfinished.str().empty());

    ByteArray bytes;
    ByteArrayOutputStream byteSink(bytes);
    JsonStreamWriter big(byteSink);
    big.startArray();
    for (int i = 0; i < 1000; ++i)
        big.writeString("abcdefgh", 8);
    EXPECT_FALSE(bytes.empty()); // whole 4096-byte pieces went out early
    EXPECT_EQ(bytes.size() % 4096, 0u);
    big.endArray();
    EXPECT_EQ(bytes.size(), 2 + 1000 * 10 + 999u);
}

} // namespace
} // namespace F2::json

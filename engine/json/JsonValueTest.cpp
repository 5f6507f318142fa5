#include "engine/json/JsonValue.h"

#include "engine/json/JsonGetters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace F2::json {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr uint64_t kUInt64Max = std::numeric_limits<uint64_t>::max();
constexpr uint64_t kTwoPow63 = uint64_t{1} << 63;

TEST(JsonValueTest, ConstructorsPickTheKind) {
    struct Case {
        const char* label;
        JsonValue value;
        JsonValue::Type type;
    };
    const Case cases[] = {
        {"default", JsonValue(), JsonValue::Null},
        {"nullptr", JsonValue(nullptr), JsonValue::Null},
        {"null C string", JsonValue(static_cast<const char*>(nullptr)), JsonValue::Null},
        {"bool", JsonValue(true), JsonValue::Bool},
        {"int -1", JsonValue(-1), JsonValue::Int64},
        {"unsigned 3", JsonValue(3u), JsonValue::UInt64},
        {"int64", JsonValue(int64_t{-7}), JsonValue::Int64},
        {"uint64", JsonValue(kUInt64Max), JsonValue::UInt64},
        {"float", JsonValue(1.5f), JsonValue::Double},
        {"double", JsonValue(2.5), JsonValue::Double},
        {"C string", JsonValue("x"), JsonValue::String},
        {"std::string", JsonValue(std::string("y")), JsonValue::String},
        {"kind Object", JsonValue(JsonValue::Object), JsonValue::Object},
        {"kind Array", JsonValue(JsonValue::Array), JsonValue::Array},
        {"empty array factory", JsonValue::emptyArray(), JsonValue::Array},
        {"empty object factory", JsonValue::emptyObject(), JsonValue::Object},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.type(), c.type) << c.label;
    EXPECT_EQ(JsonValue(-1).asInt64(), -1);
    EXPECT_EQ(JsonValue(1.5f).asDouble(), 1.5);
}

TEST(JsonValueTest, ListsBecomeObjectsOnlyWhenEveryElementIsAKeyValuePair) {
    EXPECT_TRUE(JsonValue::constructFromList({}, false).isObject());
    EXPECT_EQ(JsonValue::constructFromList({}, false).size(), 0u);
    EXPECT_TRUE(JsonValue::constructFromList({}, true).isArray());

    JsonValue object = {{"a", 1}, {"b", 2}};
    ASSERT_TRUE(object.isObject());
    EXPECT_EQ(object.get("a").asInt(), 1);
    EXPECT_EQ(object.get("b").asInt(), 2);

    JsonValue mixed = {{"a", 1}, 3};
    ASSERT_TRUE(mixed.isArray());
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_TRUE(mixed.at(0).isArray());
    EXPECT_EQ(mixed.at(0).at(0).asString(), "a");
    EXPECT_EQ(mixed.at(1).asInt(), 3);

    JsonValue notStringKey = {{1, 2}, {"b", 2}};
    EXPECT_TRUE(notStringKey.isArray());

    JsonValue forced = JsonValue::makeArray({{"a", 1}, {"b", 2}});
    ASSERT_TRUE(forced.isArray());
    EXPECT_EQ(forced.size(), 2u);
}

TEST(JsonValueTest, RepeatedKeysKeepFirstPositionAndLastValue) {
    JsonValue fromList = {{"k", 1}, {"x", 0}, {"k", 2}};
    JsonValue fromPairs(JsonValue::Members{{"k", 1}, {"x", 0}, {"k", 2}});
    for (const JsonValue* value : {&fromList, &fromPairs}) {
        ASSERT_EQ(value->size(), 2u);
        EXPECT_EQ(value->asObject()[0].first, "k");
        EXPECT_EQ(value->asObject()[0].second.asInt(), 2);
        EXPECT_EQ(value->asObject()[1].first, "x");
    }
}

struct ConversionCase {
    const char* label;
    JsonValue value;
    bool asBool;
    int32_t asInt;
    uint32_t asUInt;
    int64_t asInt64;
    uint64_t asUInt64;
    double asDouble; // NaN means NaN
    std::optional<std::string> asString;
};

TEST(JsonValueTest, ConversionsAnswerForEveryKind) {
    const ConversionCase cases[] = {
        {"null", JsonValue(), false, 0, 0, 0, 0, kNaN, ""},
        {"object", JsonValue(JsonValue::Object), false, 0, 0, 0, 0, kNaN, ""},
        {"array", JsonValue::makeArray({1}), false, 0, 0, 0, 0, kNaN, ""},
        {"text 12abc", JsonValue("12abc"), false, 12, 12, 12, 12, 12.0, "12abc"},
        {"text true", JsonValue("true"), true, 0, 0, 0, 0, 0.0, "true"},
        {"text TRUE", JsonValue("TRUE"), false, 0, 0, 0, 0, 0.0, "TRUE"},
        {"text 1e3", JsonValue("1e3"), false, 1, 1, 1, 1, 1000.0, "1e3"},
        {"text -1", JsonValue(" -1"), false, -1, 0xFFFFFFFFu, -1, kUInt64Max, -1.0, " -1"},
        {"text abc", JsonValue("abc"), false, 0, 0, 0, 0, 0.0, "abc"},
        {"bool true", JsonValue(true), true, 1, 1, 1, 1, 1.0, "true"},
        {"bool false", JsonValue(false), false, 0, 0, 0, 0, 0.0, "false"},
        {"int64 -5", JsonValue(-5), true, -5, 4294967291u, -5, 18446744073709551611u, -5.0, "-5"},
        {"int64 min", JsonValue(kInt64Min), true, 0, 0, kInt64Min, kTwoPow63, -9223372036854775808.0,
         "-9223372036854775808"},
        {"uint64 max", JsonValue(kUInt64Max), true, -1, 0xFFFFFFFFu, -1, kUInt64Max, 18446744073709551616.0,
         "18446744073709551615"},
        {"uint64 0", JsonValue(0u), false, 0, 0, 0, 0, 0.0, "0"},
        {"double 2^32+5", JsonValue(4294967301.0), true, 5, 5, 4294967301, 4294967301, 4294967301.0,
         "4294967301.000000"},
        {"double 1e20", JsonValue(1e20), true, 0, 0, kInt64Min, kTwoPow63, 1e20,
         "100000000000000000000.000000"},
        {"double -2.9", JsonValue(-2.9), true, -2, 0xFFFFFFFEu, -2, kUInt64Max - 1, -2.9, "-2.900000"},
        {"double 1e19", JsonValue(1e19), true, 0, 2313682944u, kInt64Min, 10000000000000000000u, 1e19,
         "10000000000000000000.000000"},
        {"double 2^64", JsonValue(18446744073709551616.0), true, 0, 0, kInt64Min, kTwoPow63,
         18446744073709551616.0, std::nullopt},
        {"double -1.0", JsonValue(-1.0), true, -1, 0xFFFFFFFFu, -1, kUInt64Max, -1.0, "-1.000000"},
        {"double 0.5", JsonValue(0.5), true, 0, 0, 0, 0, 0.5, "0.500000"},
        {"double 2.0", JsonValue(2.0), true, 2, 2, 2, 2, 2.0, "2.000000"},
        {"double NaN", JsonValue(kNaN), true, 0, 0, kInt64Min, kTwoPow63, kNaN, std::nullopt},
        {"double -inf", JsonValue(-std::numeric_limits<double>::infinity()), true, 0, 0, kInt64Min, kTwoPow63,
         -std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.label);
        const JsonValue& v = c.value;
        EXPECT_EQ(v.asBool(), c.asBool);
        EXPECT_EQ(v.asInt(), c.asInt);
        EXPECT_EQ(v.asUInt(), c.asUInt);
        EXPECT_EQ(v.asInt64(), c.asInt64);
        EXPECT_EQ(v.asUInt64(), c.asUInt64);
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(v.asDouble()));
        } else {
            EXPECT_EQ(v.asDouble(), c.asDouble);
        }
        if (c.asString) {
            EXPECT_EQ(v.asString(), *c.asString);
        }

        // The to forms agree with the as forms except where there is nothing to convert.
        const bool empty = v.isNull() || v.isObject() || v.isArray();
        EXPECT_EQ(v.toBool(true), empty ? true : c.asBool);
        EXPECT_EQ(v.toInt(77), empty ? 77 : c.asInt);
        EXPECT_EQ(v.toUInt(77), empty ? 77u : c.asUInt);
        EXPECT_EQ(v.toInt64(77), empty ? 77 : c.asInt64);
        EXPECT_EQ(v.toUInt64(77), empty ? 77u : c.asUInt64);
        if (empty) {
            EXPECT_EQ(v.toDouble(7.0), 7.0);
        }
        EXPECT_EQ(v.toString("dflt"), empty ? "dflt" : v.asString());
    }
}

TEST(JsonValueTest, ContainerAccessIsForgiving) {
    JsonValue text("abc");
    EXPECT_EQ(text.size(), 0u);
    EXPECT_FALSE(JsonValue::makeArray({1}).contains("a"));

    JsonValue object = {{"a", 1}};
    EXPECT_TRUE(object.get("missing").isNull());
    EXPECT_EQ(&object.get("missing"), &object.get("other"));
    EXPECT_EQ(&object.get("missing"), &JsonValue::nullValue());
    EXPECT_EQ(&text.get("a"), &JsonValue::nullValue());
    EXPECT_TRUE(object.at(0).isNull());
    EXPECT_TRUE(JsonValue::makeArray({1}).at(1).isNull());
    EXPECT_EQ(&text.asObject(), &JsonValue::emptyMembers());
    EXPECT_EQ(&text.asArray(), &JsonValue::emptyElements());

    object.member("b") = "x";
    object.member("a") = 5; // in place: keeps its position
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object.asObject()[0].first, "a");
    EXPECT_EQ(object.asObject()[0].second.asInt(), 5);
    object.member("c");
    EXPECT_TRUE(object.contains("c"));
    EXPECT_TRUE(object.get("c").isNull());

    EXPECT_TRUE(JsonValue({{"", 1}}).contains(""));
    EXPECT_FALSE(object.contains("A")); // keys are case-sensitive

    // Misuse on the wrong kind converts the value; the shared empties stay empty.
    JsonValue scalar(3);
    scalar.append(1);
    EXPECT_TRUE(scalar.isArray());
    JsonValue other(3);
    other.set("k", 1);
    EXPECT_TRUE(other.isObject());
    EXPECT_TRUE(JsonValue::nullValue().isNull());
    EXPECT_TRUE(JsonValue::emptyMembers().empty());
    EXPECT_TRUE(JsonValue::emptyElements().empty());
}

TEST(JsonValueTest, CopyIsDeepAndMoveEmptiesTheSource) {
    JsonValue original = {{"list", JsonValue::makeArray({1, 2})}, {"name", "n"}};
    JsonValue copy = original;
    copy.member("name") = "changed";
    EXPECT_EQ(original.get("name").asString(), "n");

    JsonValue moved = std::move(original);
    EXPECT_TRUE(original.isObject()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(original.size(), 0u);
    EXPECT_EQ(moved.get("list").size(), 2u);

    JsonValue text("abc");
    JsonValue movedText = std::move(text);
    EXPECT_TRUE(text.isString()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(text.asString(), "");

    JsonValue number(5);
    JsonValue movedNumber = std::move(number);
    EXPECT_EQ(number.asInt(), 5); // NOLINT(bugprone-use-after-move)

    JsonValue& self = moved;
    moved = self;
    EXPECT_EQ(moved.get("list").size(), 2u);
    moved = std::move(self);
    EXPECT_EQ(moved.get("list").size(), 2u);
}

TEST(JsonValueTest, ADeepTreeBuiltInCodeIsDestroyedWithoutExhaustingTheStack) {
    JsonValue deep(JsonValue::Array);
    for (int i = 0; i < 1000000; ++i) {
        JsonValue outer(JsonValue::Array);
        outer.append(std::move(deep));
        deep = std::move(outer);
    }
    JsonValue objects = {{"leaf", 1}};
    for (int i = 0; i < 200000; ++i) {
        JsonValue outer(JsonValue::Object);
        outer.set(i % 2 ? "a" : "b", std::move(objects));
        objects = std::move(outer);
    }
    deep.setType(JsonValue::Null);
    EXPECT_TRUE(deep.isNull());
    // The object tree goes with the test's scope.
}

TEST(JsonValueTest, AssigningAPartOfAValueToItselfKeepsThePart) {
    JsonValue outer = {{"inner", JsonValue({{"k", "v"}})}};
    outer = outer.get("inner");
    EXPECT_EQ(outer.get("k").asString(), "v");

    JsonValue array = JsonValue::makeArray({JsonValue::makeArray({1, 2}), 3});
    array.append(array.at(0));
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array.at(2).size(), 2u);

    JsonValue holder = {{"a", JsonValue::makeArray({7})}};
    holder.set("b", holder.get("a"));
    EXPECT_EQ(holder.get("b").at(0).asInt(), 7);
}

TEST(JsonValueTest, SettersReplaceThePayload) {
    JsonValue value = JsonValue::makeArray({1});
    value.setString("s");
    EXPECT_EQ(value.asString(), "s");
    value.setInt64(-4);
    EXPECT_EQ(value.type(), JsonValue::Int64);
    value.setUInt64(4);
    EXPECT_EQ(value.type(), JsonValue::UInt64);
    value.setDouble(0.25);
    EXPECT_EQ(value.asDouble(), 0.25);
    value.setBool(true);
    EXPECT_TRUE(value.asBool());
    value.setObject();
    EXPECT_TRUE(value.isObject());
    EXPECT_EQ(value.size(), 0u);
    value.setType(JsonValue::String);
    EXPECT_EQ(value.asString(), "");
    EXPECT_TRUE(value.isScalar());
    value.setArray();
    EXPECT_FALSE(value.isScalar());
}

TEST(JsonValueTest, EqualityComparesNumbersAcrossKindsAndObjectsRegardlessOfOrder) {
    struct Case {
        const char* label;
        JsonValue a;
        JsonValue b;
        bool equal;
    };
    const Case cases[] = {
        {"nulls", JsonValue(), JsonValue(), true},
        {"int64 and double", JsonValue(5), JsonValue(5.0), true},
        {"uint64 and int64", JsonValue(5u), JsonValue(5), true},
        {"tiny doubles", JsonValue(1e-17), JsonValue(0.0), true},
        {"different doubles", JsonValue(0.1), JsonValue(0.2), false},
        {"NaN", JsonValue(kNaN), JsonValue(kNaN), false},
        {"string and number", JsonValue("5"), JsonValue(5), false},
        {"number and string", JsonValue(5), JsonValue("5"), false},
        {"strings", JsonValue("a"), JsonValue("a"), true},
        {"bools", JsonValue(true), JsonValue(true), true},
        {"bool and number", JsonValue(true), JsonValue(1), false},
        {"null and empty object", JsonValue(), JsonValue::emptyObject(), false},
        {"empty object and array", JsonValue::emptyObject(), JsonValue::emptyArray(), false},
        {"objects in other order", JsonValue({{"a", 1}, {"b", 2}}), JsonValue({{"b", 2}, {"a", 1}}), true},
        {"objects with other keys", JsonValue({{"a", 1}}), JsonValue({{"b", 1}}), false},
        {"objects with other values", JsonValue({{"a", 1}}), JsonValue({{"a", 2}}), false},
        {"arrays in order", JsonValue::makeArray({1, "x"}), JsonValue::makeArray({1.0, "x"}), true},
        {"arrays out of order", JsonValue::makeArray({1, 2}), JsonValue::makeArray({2, 1}), false},
        {"arrays of other size", JsonValue::makeArray({1}), JsonValue::makeArray({1, 1}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.label;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.label;
    }
}

TEST(JsonValueTest, GettersWithDefaults) {
    const JsonValue object = {{"double3", 3.0},
                              {"text3", "3"},
                              {"int7", 7},
                              {"textTrue", "true"},
                              {"text1", "1"},
                              {"half", 0.5},
                              {"empty", ""},
                              {"abc", "abc"},
                              {"null", nullptr},
                              {"list", JsonValue::makeArray({1})},
                              {"uint", kUInt64Max},
                              {"flag", true},
                              {"obj", JsonValue::emptyObject()}};
    EXPECT_EQ(getInt(object, "double3", 7), 7);
    EXPECT_EQ(getInt(object, "text3", 7), 7);
    EXPECT_EQ(getInt(object, "int7", 0), 7);
    EXPECT_EQ(getInt(object, "missing", 9), 9);
    EXPECT_EQ(getInt(JsonValue::makeArray({1}), "int7", 9), 9);
    EXPECT_EQ(getInt64(object, "uint", 0), -1);
    EXPECT_EQ(getInt64(object, "double3", 4), 4);
    EXPECT_EQ(getUInt64(object, "uint", 0), kUInt64Max);
    EXPECT_EQ(getUInt64(object, "text3", 2), 2u);

    EXPECT_FALSE(getBool(object, "textTrue", true));
    EXPECT_TRUE(getBool(object, "text1", false));
    EXPECT_FALSE(getBool(object, "half", true));
    EXPECT_TRUE(getBool(object, "flag", false));
    EXPECT_TRUE(getBool(object, "null", true));
    EXPECT_FALSE(getBool(object, "list", false));
    EXPECT_TRUE(getBool(object, "missing", true));

    EXPECT_EQ(getDouble(object, "empty", 1.0), 1.0);
    EXPECT_EQ(getDouble(object, "abc", 1.0), 0.0);
    EXPECT_EQ(getDouble(object, "text3", 1.0), 3.0);
    EXPECT_EQ(getDouble(object, "flag", 1.0), 1.0);
    EXPECT_EQ(getDouble(object, "half", 1.0), 0.5);

    EXPECT_EQ(getString(object, "int7", "d"), "7");
    EXPECT_EQ(getString(object, "flag", "d"), "true");
    EXPECT_EQ(getString(object, "null", "d"), "d");
    EXPECT_EQ(getString(object, "obj", "d"), "d");
    EXPECT_EQ(getString(object, "missing", "d"), "d");

    EXPECT_TRUE(hasArray(object, "list"));
    EXPECT_FALSE(hasArray(object, "obj"));
    EXPECT_TRUE(hasObject(object, "obj"));
    EXPECT_FALSE(hasObject(object, "missing"));
}

// A stand-in decimal that records the text it was read from.
struct TextDecimal {
    std::string text;
    static TextDecimal fromString(const char* t) { return TextDecimal{t}; }
};

TEST(JsonValueTest, DecimalGetterReadsTheTextOfNumbersAndStrings) {
    const JsonValue object = {{"d", 1e-7}, {"i", -12}, {"s", "1.50"}, {"b", true}, {"n", nullptr}};
    const TextDecimal fallback{"default"};
    EXPECT_EQ(getDecimal(object, "d", fallback).text, "0.000000");
    EXPECT_EQ(getDecimal(object, "i", fallback).text, "-12");
    EXPECT_EQ(getDecimal(object, "s", fallback).text, "1.50");
    EXPECT_EQ(getDecimal(object, "b", fallback).text, "default");
    EXPECT_EQ(getDecimal(object, "n", fallback).text, "default");
    EXPECT_EQ(getDecimal(object, "missing", fallback).text, "default");
}

} // namespace
} // namespace F2::json

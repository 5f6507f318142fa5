#include "engine/json/IndicatorJsonText.h"

#include "engine/base/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <limits>

namespace F2::json {
namespace {

TEST(IndicatorJsonTextTest, ReadingReportsTheBareReasonAndNeverLogs) {
    struct Case {
        std::string text;
        bool ok;
        std::string error;
        bool valueIsNull;
    };
    const Case cases[] = {
        {R"({"a":1 "b":2})", false, "Missing a comma or '}' after an object member.", true},
        {"[1] [2]", false, "The document root must not be followed by other values.", false},
        {"", false, "The document is empty.", true},
        {"[NaN]", false, "Invalid value.", true},
        {"[Infinity]", false, "Invalid value.", true},
        {"[1.8e308]", false, "Number too big to be stored in double.", true},
        {R"({"a" 1})", false, "Missing a colon after a name of object member.", true},
        {std::string(100000, '['), false, "The document is nested too deeply.", true},
        {R"({"period":14})", true, "untouched", false},
    };
    F2::test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        bool ok = !c.ok;
        std::string error = "untouched";
        JsonValue value = jsonFromString(c.text, &ok, &error);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(value.isNull(), c.valueIsNull);
    }
    EXPECT_TRUE(log.errors().empty());

    JsonValue first = jsonFromText("[1] [2]", 0);
    ASSERT_TRUE(first.isArray());
    EXPECT_EQ(first.at(0).asInt(), 1);

    bool ok = false;
    EXPECT_TRUE(jsonFromText(nullptr, 3, &ok).isNull());
    EXPECT_FALSE(ok); // untouched
}

TEST(IndicatorJsonTextTest, NumbersKeepTheirKinds) {
    JsonValue value = jsonFromString(R"({"u":3,"i":-3,"d":3.5})");
    EXPECT_EQ(value.get("u").type(), JsonValue::UInt64);
    EXPECT_EQ(value.get("i").type(), JsonValue::Int64);
    EXPECT_EQ(value.get("d").type(), JsonValue::Double);
}

TEST(IndicatorJsonTextTest, WritingCompactAndPretty) {
    JsonValue value = {{"a", 1}, {"b", JsonValue::makeArray({true})}};
    EXPECT_EQ(jsonToText(value, false), R"({"a":1,"b":[true]})");
    EXPECT_EQ(jsonToText(value, true), "{\n    \"a\": 1,\n    \"b\": [\n        true\n    ]\n}");

    // Non-finite doubles become null, so the text still reads back.
    JsonValue special = {{"x", std::numeric_limits<double>::quiet_NaN()},
                         {"y", -std::numeric_limits<double>::infinity()},
                         {"z", 0.25}};
    const std::string compact = jsonToText(special, false);
    EXPECT_EQ(compact, R"({"x":null,"y":null,"z":0.25})");
    bool ok = false;
    jsonFromString(jsonToText(special, true), &ok);
    EXPECT_TRUE(ok);

    JsonValue big(JsonValue::Array);
    for (int i = 0; i < 3000; ++i)
        big.append(i);
    EXPECT_EQ(jsonFromString(jsonToText(big, false)), big);
}

} // namespace
} // namespace F2::json

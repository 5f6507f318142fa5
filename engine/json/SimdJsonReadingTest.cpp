#include "engine/json/SimdJsonReading.h"

#include "engine/json/JsonValueSaxHandler.h"
#include "engine/json/testing/SameJsonTree.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace F2::json {
namespace {

bool readsWithSimdjson(const std::string& text) {
    JsonValue value;
    return readWithSimdjson(text.data(), text.size(), JsonValueSaxHandler::kMaxDepth, value);
}

template <unsigned Flags> void expectAsRapidJson(const std::string& text) {
    const SaxParseOutcome used = parseWithFlags<Flags>(text.data(), text.size());
    const SaxParseOutcome rapid = parseWithRapidJson<Flags>(text.data(), text.size());
    EXPECT_TRUE(sameReadingAsRapidJson(used, rapid)) << used.error << " / " << rapid.error;
}

void expectBothReadingsAsRapidJson(const std::string& text) {
    expectAsRapidJson<rapidjson::kParseNanAndInfFlag>(text);
    expectAsRapidJson<rapidjson::kParseNoFlags>(text);
}

std::string nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(SimdJsonReadingTest, TextsSimdjsonTakesOrLeavesReadAsRapidJsonReadsThem) {
    std::string large = "[";
    while (large.size() < 200 * 1024)
        large += R"({"id":7340001,"bid":-1.08339,"phase":"T","volume":0},)";
    large.back() = ']';
    const std::pair<std::string, bool> cases[] = {
        {R"({"name":"quotes","msg":{"quotes":[{"id":1,"ask":1.08352,"bid":-1.08339,"volume":0}]}})", true},
        {R"([5,0,-5,5.0,-0.0,1e-400,-1e-400,18446744073709551615,-9223372036854775808,1.5e300,true,null])",
         true},
        {R"({"k":1,"j":{},"k":[2],"i":[],"k":"last"})", true}, // repeated names
        {R"(["","a\u0000b","\u00e9\ud83d\ude00","\"\\\/\b\f\n\r\t","2024-01-05"])", true},
        {nested(JsonValueSaxHandler::kMaxDepth), true},
        {large, true}, // above the kept parser's size
        // Left to RapidJSON: the integer -0, which simdjson reads as 0 ...
        {"-0", false},
        {"[1,-0]", false},
        {R"({"a":-0})", false},
        {R"(["a-0",0])", false}, // ... or seems to hold it
        // ... integers beyond 64 bits, overflowing doubles, NaN and Infinity ...
        {"18446744073709551616", false},
        {"-9223372036854775809", false},
        {"[1e400]", false},
        {"[NaN,-Infinity]", false},
        // ... what RapidJSON takes and simdjson refuses ...
        {"[\"\xFF\xFE\"]", false},
        {R"(["\uD800"])", false},
        {R"(["\uDC00x"])", false},
        {std::string("[1]\0garbage", 11), false},
        // ... and every error.
        {"", false},
        {" \t", false},
        {"\xEF\xBB\xBF[1]", false},
        {"[1,]", false},
        {R"({"a":1} x)", false},
        {R"({"a" 1})", false},
        {"[\"a\x01\"]", false},
        {nested(JsonValueSaxHandler::kMaxDepth + 1), false},
    };
    for (const auto& [text, simdjsonReads] : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_EQ(readsWithSimdjson(text), simdjsonReads);
        expectBothReadingsAsRapidJson(text);
    }
}

// Documents made of the literals where the two readers could part: signed and unsigned zeros, the
// edges of the integer kinds, exponents, long fractions, escapes, repeated names.
TEST(SimdJsonReadingTest, ANumberWhoseExponentAlonePasses308IsReadByItsValue) {
    // RapidJSON refuses these; they are numbers in range all the same.
    const SaxParseOutcome read = parseWithFlags<rapidjson::kParseNoFlags>("[0e+343,0.001e310,-0.0e999]", 27);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value.at(0).asDouble(), 0.0);
    EXPECT_EQ(read.value.at(1).asDouble(), 1e307);
    EXPECT_TRUE(std::signbit(read.value.at(2).asDouble()));
    // Out of range stays refused.
    EXPECT_FALSE((parseWithFlags<rapidjson::kParseNoFlags>("[1e309]", 7).ok));
}

TEST(SimdJsonReadingTest, GeneratedDocumentsReadAsRapidJsonReadsThem) {
    const char* atoms[] = {"0",
                           "-0",
                           "-0.0",
                           "0e5",
                           "-0E-2",
                           "1",
                           "-1",
                           "4294967295",
                           "4294967296",
                           "-2147483648",
                           "-2147483649",
                           "9223372036854775807",
                           "9223372036854775808",
                           "18446744073709551615",
                           "18446744073709551616",
                           "-9223372036854775808",
                           "-9223372036854775809",
                           "1.08342",
                           "-1.08339",
                           "6666.447001",
                           "0.1e1",
                           "1E+2",
                           "2.2250738585072011e-308",
                           "4.9e-324",
                           "1e-400",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "123456789012345678901234567890",
                           "0.30000000000000004",
                           "1.00000000000000011102230246251565404236316680908203125",
                           "true",
                           "false",
                           "null",
                           R"("")",
                           R"("x-0")",
                           R"("\u0041\n")",
                           R"("\ud83d\ude00")"};
    std::mt19937 random(21);
    auto atom = [&] { return std::string(atoms[random() % std::size(atoms)]); };
    std::function<std::string(int)> value = [&](int depth) -> std::string {
        const unsigned kind = depth > 3 ? 0 : random() % 4;
        if (kind < 2)
            return atom();
        std::string text(1, kind == 2 ? '[' : '{');
        const unsigned count = random() % 5;
        for (unsigned i = 0; i < count; ++i) {
            if (i)
                text += ',';
            if (kind == 3)
                text += "\"k" + std::to_string(random() % 3) + "\":";
            text += value(depth + 1);
        }
        text += kind == 2 ? ']' : '}';
        return text;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string text = value(0);
        SCOPED_TRACE(text);
        expectBothReadingsAsRapidJson(text);
    }
}

} // namespace
} // namespace F2::json

#include "engine/json/JsonStringBuilder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace F2::json;

TEST(JsonStringBuilderTest, EscapingKeepsEverythingButQuotesBackslashesAndControls) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"say \"hi\"\n", "say \\\"hi\\\"\\n"},
        {"back\\slash/solidus", "back\\\\slash/solidus"},
        {std::string("\b\t\f\r\x01\x1f", 6), "\\b\\t\\f\\r\\u0001\\u001F"},
        {"caf\xC3\xA9 \x7F", "caf\xC3\xA9 \x7F"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(escapeJsonString(text), escaped);
        EXPECT_EQ(quoteJsonString(text), "\"" + escaped + "\"");
    }
}

TEST(JsonStringBuilderTest, DumpDoublesInGeneralNotationWithTenDigits) {
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},     {1.5, "1.5"},
        {1e-05, "1e-05"}, {12345678900.0, "1.23456789e+10"},
        {-5, "-5"},       {1.23456789012, "1.23456789"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatDoubleForJson(value), text);
}

TEST(JsonStringBuilderTest, CommasFollowTheItemsOfEachLevel) {
    JsonStringBuilder builder;
    builder.beginObject().beginArray("user_ids").addRawValue("5").addRawValue("7").endArray();
    builder.addString("na\"me", "EUR")
        .addRaw("raw\"key", "{\"a\":1}")
        .addInt("n", -3)
        .addInt64("big", 1LL << 40);
    builder.beginObject("o").addBool("t", true).endObject().beginArray("empty").endArray().endObject();
    EXPECT_EQ(builder.text(),
              R"({"user_ids":[5,7],"na\"me":"EUR","raw"key":{"a":1},"n":-3,"big":1099511627776,)"
              R"("o":{"t":true},"empty":[]})");
    EXPECT_EQ(builder.depth(), 0u);
}

TEST(JsonStringBuilderTest, UnsignedFloatAndTextMembersOfInspectionDumps) {
    JsonStringBuilder builder;
    builder.beginObject().addBool("visible", true).addUInt("zero", 0).addUInt("parent", 4294967295u);
    builder.addFloat("half", 0.5f)
        .addFloat("x", -12.25f)
        .addCString("name", "row")
        .addCString("none", nullptr);
    builder.endObject();
    EXPECT_EQ(builder.text(),
              R"({"visible":true,"zero":0,"parent":4294967295,"half":0.500000,"x":-12.250000,)"
              R"("name":"row","none":""})");
}

} // namespace

#include "app/chart/indicators/ScriptInput.h"

#include "engine/json/IndicatorJsonText.h"

#include <gtest/gtest.h>

using vizevod::ScriptInput;

namespace {

ScriptInput fromText(const char* text) {
    return ScriptInput(F2::json::jsonFromString(text));
}

} // namespace

TEST(ScriptInputTest, SettersClampToTheBounds) {
    ScriptInput input(ScriptInput::Integer);
    input.setIntegerMin(10);
    input.setIntegerMax(5);
    EXPECT_EQ(input.maxInt64(), 10);
    input.setIntegerMin(0);
    input.setIntegerMax(50);
    input.setIntegerValue(100);
    EXPECT_EQ(input.valueInt64(), 50);

    ScriptInput width(ScriptInput::None);
    width.setLineWidth(7);
    EXPECT_EQ(width.type(), ScriptInput::LineWidth);
    EXPECT_EQ(width.valueInt64(), 4);
    width.setLineWidth(0);
    EXPECT_EQ(width.valueInt64(), 1);

    ScriptInput number(ScriptInput::String);
    number.setDoubleMax(2.5);
    number.setDoubleValue(9.0);
    EXPECT_EQ(number.type(), ScriptInput::Double);
    EXPECT_DOUBLE_EQ(number.valueDouble(), 2.5);

    ScriptInput colour(ScriptInput::Color);
    colour.setColour(0x44332211u); // red 0x11 in the lowest byte
    EXPECT_EQ(colour.colourText(), "11223344");
    EXPECT_EQ(colour.colour(), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
}

TEST(ScriptInputTest, ReadsDeclarations) {
    ScriptInput selection = fromText(R"({"type":"string_selection","name":"mode","value":1,
        "options":["a","b"],"loc_options":["A","B","C"]})");
    EXPECT_EQ(selection.type(), ScriptInput::StringSelection);
    EXPECT_EQ(selection.maxInt64(), 2);
    EXPECT_EQ(selection.displayText(), "b");
    selection.selectLocalisedText("C");
    EXPECT_EQ(selection.valueInt64(), 2);
    EXPECT_EQ(selection.displayText(), std::nullopt); // no text option at index 2

    ScriptInput unknown = fromText(R"({"type":"matrix","name":"m"})");
    EXPECT_EQ(unknown.type(), ScriptInput::None);
    EXPECT_FALSE(unknown.fromJson(F2::json::jsonFromString(R"({"type":"matrix"})")));
    EXPECT_FALSE(unknown.valueFromJson(F2::json::JsonValue(3)));

    ScriptInput integer =
        fromText(R"({"type":"integer","name":"count","value":14,"min":1,"max":500,"important":false})");
    EXPECT_EQ(integer.valueInt64(), 14);
    EXPECT_EQ(integer.minInt64(), 1);
    EXPECT_FALSE(integer.important());
    EXPECT_TRUE(integer.valueFromJson(F2::json::JsonValue(900))); // stored unchanged, not clamped
    EXPECT_EQ(integer.valueInt64(), 900);
    EXPECT_EQ(F2::json::jsonToText(integer.valueToJson(), false), "900");
    EXPECT_TRUE(integer.valueFromJson(F2::json::JsonValue("text")));
    EXPECT_EQ(integer.valueInt64(), 900);

    ScriptInput style = fromText(R"({"type":"plot_shape_style","name":"s","value":40})");
    EXPECT_EQ(style.displayText(), std::nullopt); // out of the word list, never read past it
}

TEST(ScriptInputTest, DisplayTextsAndEquality) {
    struct Case {
        const char* declaration;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {R"({"type":"plot_shape_size","name":"s","value":3})", "Normal"},
        {R"({"type":"boolean","name":"b","value":true})", "true"},
        {R"({"type":"double","name":"d","value":0.25})", "0.25"},
        {R"({"type":"integer_selection","name":"i","value":1,"options":[5,7]})", "7"},
        {R"({"type":"color","name":"c","value":255})", std::nullopt},
        {R"({"type":"plot_shape_location","name":"l","value":2})", "Below bar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromText(c.declaration).displayText(), c.text) << c.declaration;

    const char* active = R"({"type":"active","name":"asset","value":76})";
    EXPECT_FALSE(fromText(active).equals(fromText(active)));
    const char* style = R"({"type":"plot_shape_style","name":"s","value":4})";
    EXPECT_TRUE(fromText(style).equals(fromText(style)));
    // Selections compare the selected options, not the indices.
    EXPECT_TRUE(
        fromText(R"({"type":"integer_selection","name":"i","value":0,"options":[7,5]})")
            .equals(fromText(R"({"type":"integer_selection","name":"i","value":1,"options":[5,7]})")));
}

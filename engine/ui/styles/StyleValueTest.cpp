#include "engine/ui/styles/StyleValue.h"

#include "engine/ui/styles/KatanaParser.h"
#include "engine/ui/styles/RuleSet.h"
#include "engine/ui/styles/StyleContext.h"
#include "engine/ui/styles/StyleSheet.h"

#include <gtest/gtest.h>
#include <string>

using namespace F2::ui::styles;

namespace {

// The text a declaration value gives, with the variables of `variables` (a sheet of :root rules) in force.
std::string textOf(const std::string& value, const std::string& variables = "") {
    StyleSheet store;
    RuleSet* scope = variables.empty() ? nullptr : store.loadFromData("vars.css", variables);
    const std::string text = "a: " + value;
    katana_output* output = katana_parse_text(text.data(), text.size(), KatanaParserModeDeclarationList);
    EXPECT_TRUE(output && output->declarations && output->declarations->length == 1) << value;
    std::string result;
    if (output && output->declarations && output->declarations->length == 1) {
        StyleValue compiled;
        compiled.compile(static_cast<katana_declaration*>(output->declarations->data[0])->values);
        StyleContext context;
        context.pushScope(scope);
        result = compiled.evaluate(&context);
    }
    katana_release_output(output);
    return result;
}

} // namespace

// Every kind of term and the text it reaches the element as.
TEST(StyleValue, EveryTermKindBecomesText) {
    struct Case {
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {"3,0,3,0", "3, 0, 3, 0"},
        {"-13", "-13"},
        {"1.0", "1"},
        {"0.7", "0.7"},
        {"0", "0"},
        {"12px", "12"},
        {"-2.5px", "-2.5"},
        {"0.00005", "5e-05"},
        {"12345678901234567.5", "1.2345678901234568e+16"},
        {"99999999999999999999", "9223372036854775807"},
        {"1in", "96"},
        {"2.54cm", "96"},
        {"72pt", "96"},
        {"6pc", "96"},
        {"50%", "50%"},
        {"-2%", "-2%"},
        {"90deg 1rad 10grad 0.5turn", "90deg 1rad 10grad 0.5turn"},
        {"alpha 20ms, angle 50ms", "alpha 20ms, angle 50ms"},
        {"1.5s", "1.5s"},
        {"2em 1ex 3rem 2ch 1vw 1vh 1vmin 1vmax 2dppx 96dpi 3dpcm 1fr 5Hz 1kHz 3foo", ""},
        {"center", "center"},
        {"to bottom", "to bottom"},
        {"'btn_hollow 9patch:16,16,16,16 scale:2x'", "btn_hollow 9patch:16,16,16,16 scale:2x"},
        {"#ffffff66", "#ffffff66"},
        {"url(a/b.png)", "a/b.png"},
        {"U+0025-00FF", "U+0025-00FF"},
        {"10px / 2", "10/ 2"},
        {"linear-gradient(to bottom, #ff0000ff, #000000ff)",
         "linear-gradient(to bottom, #ff0000ff, #000000ff)"},
        {"pen(rgba(255, 255, 255, 0.5), 2px)", "pen(rgba(255, 255, 255, 0.5), 2)"},
        {"f()", "f()"},
        {"cat('a', \"b\", 1)", "ab1"},
        {"VAR(x)", "VAR(x)"},
        {"var()", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c.value), c.text) << c.value;
    EXPECT_NEAR(std::stod(textOf("25.4mm")), 96, 1e-9);
}

TEST(StyleValue, VariablesResolveThroughTheSheetsInForce) {
    const std::string palette =
        ":root { background_inverse: #ffffff; white: var(background_inverse); "
        "five: var(\"inner\"); inner: 5; panelColorValue: #101010; }\n"
        ":root { five: var('inner'); loop: var(loop); twice: cat(var(twice), var(twice)); }";
    struct Case {
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {"cat(var(\"white\"), \"0C\")", "#ffffff0C"},
        {"var(five)", "5"},
        {"var(missing)", ""},
        {"var(missing, fallback)", "fallback"},
        {"20 linear-gradient(to bottom, var(panelColorValue), cat(var(panelColorValue), '00'))",
         "20 linear-gradient(to bottom, #101010, #10101000)"},
        {"var(loop)", ""},
        {"var(twice)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c.value, palette), c.text) << c.value;
    EXPECT_EQ(textOf("var(five)"), "") << "without a sheet no variable is known";
}

TEST(StyleValue, AValueWithoutVarIsEvaluatedOnce) {
    StyleSheet store;
    RuleSet* first = store.loadFromData("a.css", ":root { x: 1; }");
    RuleSet* second = store.loadFromData("b.css", ":root { x: 2; }");
    const std::string declarations = "a: var(x); b: 7";
    katana_output* output =
        katana_parse_text(declarations.data(), declarations.size(), KatanaParserModeDeclarationList);
    ASSERT_TRUE(output);
    StyleValue withVar;
    withVar.compile(static_cast<katana_declaration*>(output->declarations->data[0])->values);
    StyleValue plain;
    plain.compile(static_cast<katana_declaration*>(output->declarations->data[1])->values);
    katana_release_output(output);
    EXPECT_TRUE(withVar.hasVar());
    EXPECT_FALSE(plain.hasVar());
    StyleContext context;
    context.pushScope(first);
    EXPECT_EQ(withVar.evaluate(&context), "1");
    context.popScope();
    context.pushScope(second);
    EXPECT_EQ(withVar.evaluate(&context), "2") << "var( is evaluated at every use";
    EXPECT_EQ(plain.evaluate(nullptr), "7");
    EXPECT_EQ(withVar.evaluate(nullptr), "") << "no context, no variables";
}

#include "engine/ui/styles/KatanaParser.h"

#include "engine/ui/markup/MonotonicArena.h"
#include "engine/ui/styles/KatanaScanner.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct OutputDeleter {
    void operator()(katana_output* output) const { katana_release_output(output); }
};
using Output = std::unique_ptr<katana_output, OutputDeleter>;

Output parse(const std::string& text, KatanaParserMode mode = KatanaParserModeStylesheet) {
    return Output(katana_parse_text(text.data(), text.size(), mode));
}

template <typename T> T* at(const katana_array* array, unsigned int index) {
    return static_cast<T*>(array->data[index]);
}

// A selector chain written back from its records: compounds right to left, each simple selector by its
// match kind, relations as numbers.
std::string describe(const katana_selector* selector) {
    std::string text;
    for (; selector; selector = selector->tagHistory) {
        switch (selector->match) {
        case KatanaSelectorMatchTag:
            text += selector->tag->local;
            break;
        case KatanaSelectorMatchId:
            text += std::string("#") + selector->data->value;
            break;
        case KatanaSelectorMatchClass:
            text += std::string(".") + selector->data->value;
            break;
        case KatanaSelectorMatchPseudoClass:
        case KatanaSelectorMatchPseudoElement:
            text += std::string(selector->match == KatanaSelectorMatchPseudoClass ? ":" : "::") +
                    selector->data->value;
            if (selector->data->argument)
                text += std::string(selector->data->argument) + ")";
            if (selector->data->selectors)
                text += describe(at<katana_selector>(selector->data->selectors, 0)) + ")";
            break;
        default:
            text += "[" + std::string(selector->data->attribute->local) + "/" +
                    std::to_string(selector->match) + "/" +
                    (selector->data->value ? selector->data->value : "") + "]";
            break;
        }
        if (selector->relation != KatanaSelectorRelationSubSelector)
            text += " <" + std::to_string(selector->relation) + "< ";
    }
    return text;
}

// Each style rule as "selector, selector { name: raw; ... }".
std::vector<std::string> describeRules(const katana_array& rules) {
    std::vector<std::string> result;
    for (unsigned int i = 0; i < rules.length; ++i) {
        const auto* rule = at<katana_rule>(&rules, i);
        if (rule->type == KatanaRuleMedia) {
            const auto* media = reinterpret_cast<const katana_media_rule*>(rule);
            for (const std::string& inner : describeRules(*media->rules))
                result.push_back("@media " + inner);
            continue;
        }
        if (rule->type != KatanaRuleStyle) {
            result.push_back(std::string("@") + rule->name);
            continue;
        }
        const auto* style = reinterpret_cast<const katana_style_rule*>(rule);
        std::string text;
        for (unsigned int s = 0; s < style->selectors->length; ++s)
            text += (s ? ", " : "") + describe(at<katana_selector>(style->selectors, s));
        text += " {";
        for (unsigned int d = 0; d < style->declarations->length; ++d) {
            const auto* declaration = at<katana_declaration>(style->declarations, d);
            text += std::string(" ") + declaration->property + ": " +
                    (declaration->raw ? declaration->raw : "") +
                    (declaration->important ? " !important" : "") + ";";
        }
        result.push_back(text + " }");
    }
    return result;
}

std::vector<std::string> errorsOf(const katana_output& output) {
    std::vector<std::string> errors;
    for (unsigned int i = 0; i < output.errors.length; ++i) {
        const auto* error = at<katana_error>(&output.errors, i);
        errors.push_back(std::to_string(error->line) + ": " + error->message);
    }
    return errors;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(KatanaParser, SheetsBecomeRulesWithSelectorsAndDeclarations) {
    const Output output =
        parse("@charset \"utf-8\";\n"
              "@import 'palette_black.css';\n"
              ".start_trading_btn { includeRule: '.btn_accent'; cursor: default; alpha: 1.0 }\n"
              "ViewItemsTree > view_tree_row:nth-child(1), #tbValue:focus { fontScale: -13 }\n"
              ".mainMenuItem button:disabled + panel > .btn_icon { margin: 3,0,3,0 }\n"
              "code_editor[isVisible=\"true\"] ~ .hint:NOT(.x) { w: fill !important; }\n"
              "@media (theme: white) { .a { bg: url(x.png) } }\n"
              "@font-face { font-family: x }\n"
              "@page :first { margin: 1 }\n"
              "*.a.b::before { x: -5px 50% -2% }");
    ASSERT_TRUE(output);
    EXPECT_STREQ(output->stylesheet->encoding, "utf-8");
    ASSERT_EQ(output->stylesheet->imports.length, 1u);
    EXPECT_STREQ(at<katana_import_rule>(&output->stylesheet->imports, 0)->href, "palette_black.css");
    EXPECT_EQ(describeRules(output->stylesheet->rules),
              (Lines{".start_trading_btn { includeRule: .btn_accent; cursor: default; alpha: 1.0; }",
                     "view_tree_row:nth-child(1) <2< ViewItemsTree, #tbValue:focus { fontScale: -13; }",
                     ".btn_icon <2< panel <3< button:disabled <1< .mainMenuItem { margin: 3 , 0 , 3 , 0; }",
                     ".hint:not(.x) <4< code_editor[isVisible/7/true] { w: fill !important; }",
                     "@media .a { bg: url(x.png); }", "@font-face", "*.a.b::before { x: -5px 50% -2%; }"}));
    EXPECT_TRUE(errorsOf(*output).empty());
    const auto* first = at<katana_style_rule>(&output->stylesheet->rules, 1);
    EXPECT_EQ(at<katana_selector>(first->selectors, 0)->specificity, 0x102u);
    EXPECT_EQ(at<katana_selector>(first->selectors, 1)->specificity, 0x10100u);
}

// Malformed and cut-off sheets: the faulty part goes, with a line in the errors, and the rest stays.
TEST(KatanaParser, ErrorsSkipTheSmallestConstructAndTheRestStays) {
    struct Case {
        const char* what;
        std::string text;
        Lines rules;
        Lines errors;
    };
    const Case cases[] = {
        {"an empty value",
         ".a { focusBg: ; alpha: 0.5 }",
         {".a { alpha: 0.5; }"},
         {"1: Invalid declaration"}},
        {"a declaration without colon and one with a stray block",
         ".a {\n x 1; y: {z}; alpha: 1 }\n.b { c: d }",
         {".a { alpha: 1; }", ".b { c: d; }"},
         {"2: Invalid declaration", "2: Invalid declaration"}},
        {"a selector starting with a digit hex token",
         "#1a { x: y }\n.b { c: d }",
         {".b { c: d; }"},
         {"1: Invalid selector"}},
        {"a stray closing brace eats the next statement",
         ".a { x: 1 } } .b { y: 2 }\n.c { z: 3 }",
         {".a { x: 1; }", ".c { z: 3; }"},
         {"1: Invalid selector"}},
        {"unknown at-rules are skipped",
         "@foo bar;\n@bar { .x { y: z } }\n.a { b: c }",
         {".a { b: c; }"},
         {}},
        {"a truncated rule keeps what it read",
         ".a { x: 1; y: rgba(1, 2",
         {".a { x: 1; y: rgba(1 , 2); }"},
         {"1: Unexpected end of style sheet", "1: Unexpected end of style sheet"}},
        {"a truncated selector gives nothing",
         ".a { x: 1 }\n.b .c",
         {".a { x: 1; }"},
         {"2: Invalid selector"}},
        {"a string cut by a line break",
         ".a { x: 'abc\n; y: 2 }",
         {".a { y: 2; }"},
         {"1: Invalid declaration"}},
        {"an unclosed comment",
         ".a { x: 1 } /* to the end",
         {".a { x: 1; }"},
         {"1: Unexpected end of style sheet"}},
        {"an invalid media query never matches but its block is read",
         "@media screen foo, (x: 1) { .a { b: c } }",
         {"@media .a { b: c; }"},
         {"1: Invalid media query"}},
        {"a bad declaration inside a media block",
         "@media (x) { .a { b c; d: e } .f { g: h } }",
         {"@media .a { d: e; }", "@media .f { g: h; }"},
         {"1: Invalid declaration"}},
        {"unbalanced parentheses are skipped as a block",
         ".a { x: f(1 ; y: 2 } ) ; z: 3 }",
         {".a { z: 3; }"},
         {"1: Invalid declaration"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Output output = parse(c.text);
        ASSERT_TRUE(output);
        EXPECT_EQ(describeRules(output->stylesheet->rules), c.rules);
        EXPECT_EQ(errorsOf(*output), c.errors);
    }
}

TEST(KatanaParser, ModesParseTheirPartBehindAPrefix) {
    const Output selectors = parse("a > b", KatanaParserModeSelector);
    ASSERT_TRUE(selectors && selectors->selectors);
    ASSERT_EQ(selectors->selectors->length, 1u);
    EXPECT_EQ(describe(at<katana_selector>(selectors->selectors, 0)), "b <2< a");
    EXPECT_FALSE(parse("a >", KatanaParserModeSelector)->selectors);

    const Output values = parse("10px/2px, x", KatanaParserModeValue);
    ASSERT_TRUE(values && values->values);
    EXPECT_EQ(values->values->length, 5u);

    const Output declarations = parse("a: 1; b: 2", KatanaParserModeDeclarationList);
    ASSERT_TRUE(declarations && declarations->declarations);
    EXPECT_EQ(declarations->declarations->length, 2u);

    const Output medias = parse("(theme: grey) and (brand: dvex), print", KatanaParserModeMediaList);
    ASSERT_TRUE(medias && medias->medias);
    ASSERT_EQ(medias->medias->length, 2u);
    const auto* query = at<katana_media_query>(medias->medias, 0);
    ASSERT_EQ(query->expressions->length, 2u);
    EXPECT_STREQ(at<katana_media_query_exp>(query->expressions, 0)->feature, "theme");
    EXPECT_STREQ(at<katana_media_query_exp>(query->expressions, 1)->raw, "dvex");
    EXPECT_STREQ(at<katana_media_query>(medias->medias, 1)->type, "print");

    const Output rule = parse(".a { b: c }", KatanaParserModeRule);
    ASSERT_TRUE(rule && rule->rule);
    EXPECT_EQ(rule->rule->type, KatanaRuleStyle);

    testing::internal::CaptureStdout();
    EXPECT_EQ(katana_parse_text("a", 1, static_cast<KatanaParserMode>(8)), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Whoops, not support yet!\n");
}

namespace {

std::string repeated(const char* piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST(KatanaParser, NestingBeyondTheLimitSkipsOnlyTheConstructHoldingIt) {
    constexpr int tooDeep = 1500;
    const std::string deepValue = repeated("f(", tooDeep) + "1" + repeated(")", tooDeep);
    const std::string deepSelector = ".x" + repeated(":not(", tooDeep) + ".y" + repeated(")", tooDeep);
    const std::string deepMedia =
        repeated("@media (theme: a) {\n", tooDeep) + ".m { z: 9 }" + repeated("}", tooDeep);
    struct Case {
        const char* what;
        std::string text;
        Lines rules;
        const char* error;
    };
    const Case cases[] = {
        {"a value",
         ".a { p: 1 }\n.b { q: 2; v: " + deepValue + "; r: 3 }\n.c { s: 4 }",
         {".a { p: 1; }", ".b { q: 2; r: 3; }", ".c { s: 4; }"},
         "2: Nesting deeper than 1000 levels"},
        {"a selector",
         ".a { p: 1 }\n" + deepSelector + " { q: 2 }\n.c { s: 4 }",
         {".a { p: 1; }", ".c { s: 4; }"},
         "2: Nesting deeper than 1000 levels"},
        {"a function in a media query",
         "@media (width: " + deepValue + ") { .a { p: 1 } }\n.c { s: 4 }",
         {"@media .a { p: 1; }", ".c { s: 4; }"},
         "1: Nesting deeper than 1000 levels"},
        {"media blocks",
         ".a { p: 1 }\n" + deepMedia + "\n.c { s: 4 }",
         {".a { p: 1; }", ".c { s: 4; }"},
         nullptr},
        {"an unclosed value at the end",
         ".a { p: 1 }\n.b { v: " + repeated("f(", tooDeep),
         {".a { p: 1; }", ".b { }"},
         "2: Nesting deeper than 1000 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Output output = parse(c.text);
        ASSERT_TRUE(output);
        EXPECT_EQ(describeRules(output->stylesheet->rules), c.rules);
        const Lines errors = errorsOf(*output);
        const std::string tooDeepError = "Nesting deeper than 1000 levels";
        EXPECT_EQ(
            std::count_if(errors.begin(), errors.end(),
                          [&](const std::string& e) { return e.find(tooDeepError) != std::string::npos; }),
            1);
        if (c.error) {
            EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end())
                << ::testing::PrintToString(errors);
        }
    }

    // The single-construct modes give an output with the error and no result.
    const Output value = parse(deepValue, KatanaParserModeValue);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->values, nullptr);
    EXPECT_EQ(errorsOf(*value), Lines{"1: Nesting deeper than 1000 levels"});
    const Output selector = parse(deepSelector, KatanaParserModeSelector);
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->selectors, nullptr);
    EXPECT_EQ(errorsOf(*selector), Lines{"1: Nesting deeper than 1000 levels"});

    // At the limit everything is kept.
    const Output fine = parse(".a { x: " + repeated("f(", 999) + "1" + repeated(")", 999) + " }");
    ASSERT_TRUE(fine);
    EXPECT_TRUE(errorsOf(*fine).empty());
    EXPECT_EQ(at<katana_style_rule>(&fine->stylesheet->rules, 0)->declarations->length, 1u);
}

TEST(KatanaParser, ValuesPrintBackWithTheirSourceText) {
    F2::MonotonicArena arena;
    katana_output output{};
    KatanaParser parser{&arena, &output, nullptr, nullptr, nullptr, "*"};
    const std::string text = "5px";
    KatanaToken token;
    token.text = text.data();
    token.length = text.size();
    token.number = 5;

    katana_value* negative = katana_new_signed_number_value(&parser, -1, &token, KATANA_VALUE_PX);
    EXPECT_STREQ(negative->raw, "-5px");
    EXPECT_EQ(negative->fValue, -5);

    katana_array* list = katana_new_array(&parser);
    const std::string ten = "10px";
    KatanaToken tenToken{KATANA_CSS_PXS, ten.data(), ten.size(), 10};
    katana_array_add(&parser, katana_new_number_value(&parser, &tenToken, KATANA_VALUE_PX), list);
    katana_array_add(&parser, katana_new_operator_value(&parser, '/'), list);
    katana_array_add(&parser, katana_new_number_value(&parser, &token, KATANA_VALUE_PX), list);
    EXPECT_STREQ(katana_print_values(&parser, list), "10px / 5px");

    const Output function = parse(".a { x: rgba(1,2); y: f(); z: url( \"a.png\" ) }");
    const auto* rule = at<katana_style_rule>(&function->stylesheet->rules, 0);
    EXPECT_STREQ(at<katana_declaration>(rule->declarations, 0)->raw, "rgba(1 , 2)");
    const auto* empty = at<katana_declaration>(rule->declarations, 1);
    EXPECT_EQ(at<katana_value>(empty->values, 0)->function->args, nullptr);
    EXPECT_STREQ(at<katana_value>(at<katana_declaration>(rule->declarations, 2)->values, 0)->string, "a.png");

    testing::internal::CaptureStdout();
    const Output unknown = parse(".a { x: 3vw }");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "KATANA: Unknown Value unit.\n");
}

TEST(KatanaParser, AContentPseudoElementStaysFirstInItsCompound) {
    F2::MonotonicArena arena;
    katana_output output{};
    KatanaParser parser{&arena, &output, nullptr, nullptr, nullptr, "*"};
    auto pseudo = [&](const char* name, KatanaSelectorMatch match) {
        katana_selector* selector = katana_new_selector(&parser);
        selector->match = match;
        selector->data->value = name;
        katana_classify_pseudo(&parser, selector);
        return selector;
    };
    katana_selector* content = pseudo("content", KatanaSelectorMatchPseudoElement);
    ASSERT_TRUE(katana_is_content_pseudo_element(content));
    katana_selector* hover = pseudo("hover", KatanaSelectorMatchPseudoClass);
    katana_selector* chain = katana_rewrite_specifiers(&parser, content, hover);
    EXPECT_EQ(chain, content);
    EXPECT_EQ(content->tagHistory, hover);
    EXPECT_EQ(content->relation, KatanaSelectorRelationSubSelector);

    // Pseudo-class names outside the tables keep their name; "before" written with one colon is an element.
    EXPECT_EQ(pseudo("down", KatanaSelectorMatchPseudoClass)->pseudo, KatanaPseudoUnknown);
    EXPECT_EQ(pseudo("before", KatanaSelectorMatchPseudoClass)->match, KatanaSelectorMatchPseudoElement);
    EXPECT_EQ(pseudo("selection", KatanaSelectorMatchPseudoClass)->pseudo, KatanaPseudoUnknown);
}

#include "engine/ui/markup/VUIParser.h"

#include "engine/ui/markup/ParseArena.h"
#include "engine/ui/markup/VUIGrammar.h"
#include "engine/ui/markup/VUIScannerState.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace F2;

namespace {

struct Parsed {
    std::int32_t kind = 0;
    bool error = false;
    std::string message;
    // One line per command: its name, then its text in quotes when it has one.
    std::vector<std::string> commands;
};

std::string describe(const VUICommand& command) {
    std::string line = vuiCommandName(command.kind);
    if (command.text)
        line += std::string(" \"") + command.text + "\"";
    return line;
}

Parsed parse(const std::string& text) {
    ParseArena arena;
    VUIParseResult result = VUIParser::parseDocument(arena, text.data(), text.size());
    Parsed parsed{result.documentKind(), result.hasError(), result.message(), {}};
    const auto events = result.takeEvents();
    for (const VUICommand& command : events->commands())
        parsed.commands.push_back(describe(command));
    EXPECT_EQ(events->kind(), parsed.kind);
    EXPECT_EQ(arena.liveCount(), 0) << "the arena is torn down after the parse";
    return parsed;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(VUIGrammar, TablesHaveNoConflicts) {
    const VUIGrammar& grammar = VUIGrammar::instance();
    EXPECT_TRUE(grammar.conflicts().empty()) << grammar.conflicts().front();
    EXPECT_GT(grammar.stateCount(), 40);
}

TEST(VUIParser, EmptyInputIsNoDocumentWithoutError) {
    ParseArena arena;
    VUIParseResult result = VUIParser::parseDocument(arena, nullptr, 0);
    EXPECT_EQ(result.documentKind(), 0);
    EXPECT_FALSE(result.hasError());
    EXPECT_EQ(result.events()->size(), 0u);
    const std::string text = "x";
    VUIParseResult empty = VUIParser::parseDocument(arena, text.data(), 0);
    EXPECT_EQ(empty.documentKind(), 0);
    EXPECT_FALSE(empty.hasError());
}

// Documents that parse, each with the commands it gives.
TEST(VUIParser, DocumentsBecomeCommandLists) {
    struct Case {
        const char* what;
        std::string text;
        std::int32_t kind;
        Lines commands;
    };
    const Case cases[] = {
        {"blanks and comments only", "  // note\n /* block */ ", 1, {}},
        {"attributes with an empty one between semicolons",
         "w=fill; h=auto;",
         1,
         {"START_ATTRIBUTE \"w\"", "ADD_ATTRIBUTE_TEXT_VALUE \"fill\"", "END_ATTRIBUTE",
          "START_ATTRIBUTE \"h\"", "ADD_ATTRIBUTE_TEXT_VALUE \"auto\"", "END_ATTRIBUTE"}},
        {"a name, = and nothing else", "separator=", 1, {"START_ATTRIBUTE \"separator\"", "END_ATTRIBUTE"}},
        {"element without anything", "panel() {}", 2, {"START_ELEMENT \"panel\"", "END_ELEMENT"}},
        {"unknown tags and attribute names are only identifiers",
         "noSuchTag(bName) fooBar=1; x_y2=a b; { otherTag() {} }",
         2,
         {"START_ELEMENT \"noSuchTag\"", "SET_ELEMENT_NAME \"bName\"", "START_ATTRIBUTE \"fooBar\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"1\"", "END_ATTRIBUTE", "START_ATTRIBUTE \"x_y2\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"a b\"", "END_ATTRIBUTE", "START_ELEMENT \"otherTag\"", "END_ELEMENT",
          "END_ELEMENT"}},
        {"five attributes, one empty, and a value that ends at {",
         "button() label=desktop.exp;; w=stretch 1; fullscreen=true {}",
         2,
         {"START_ELEMENT \"button\"", "START_ATTRIBUTE \"label\"", "ADD_ATTRIBUTE_TEXT_VALUE \"desktop.exp\"",
          "END_ATTRIBUTE", "START_ATTRIBUTE \"w\"", "ADD_ATTRIBUTE_TEXT_VALUE \"stretch 1\"", "END_ATTRIBUTE",
          "START_ATTRIBUTE \"fullscreen\"", "ADD_ATTRIBUTE_TEXT_VALUE \"true\"", "END_ATTRIBUTE",
          "END_ELEMENT"}},
        {"template collection",
         "#template settings_panel_separator() {\n    panel(%0) separator=; w=fill; margin=0,29,0,30; {}\n}",
         3,
         {"START_TEMPLATE \"settings_panel_separator\"", "START_ELEMENT \"panel\"",
          "SET_ELEMENT_NAME_PLACEHOLDER \"%0\"", "START_ATTRIBUTE \"separator\"", "END_ATTRIBUTE",
          "START_ATTRIBUTE \"w\"", "ADD_ATTRIBUTE_TEXT_VALUE \"fill\"", "END_ATTRIBUTE",
          "START_ATTRIBUTE \"margin\"", "ADD_ATTRIBUTE_TEXT_VALUE \"0,29,0,30\"", "END_ATTRIBUTE",
          "END_ELEMENT", "END_TEMPLATE"}},
        {"template header, %params and %content",
         "#template t() w=fill; {\n button(%0) x=1; %params { %content }\n}",
         3,
         {"START_TEMPLATE \"t\"", "START_ATTRIBUTE \"w\"", "ADD_ATTRIBUTE_TEXT_VALUE \"fill\"",
          "END_ATTRIBUTE", "START_ELEMENT \"button\"", "SET_ELEMENT_NAME_PLACEHOLDER \"%0\"",
          "START_ATTRIBUTE \"x\"", "ADD_ATTRIBUTE_TEXT_VALUE \"1\"", "END_ATTRIBUTE",
          "ADD_PARAMS_PLACEHOLDER \"%params\"", "ADD_CONTENT_PLACEHOLDER \"%content\"", "END_ELEMENT",
          "END_TEMPLATE"}},
        {"instance with four arguments",
         "~settings_user_data(pUserIdentity|identity|desktop.settings.identity|desktop.settings.identity_"
         "desc) {}",
         2,
         {"START_TEMPLATE_INSTANTIATION \"settings_user_data\"", "ADD_TEMPLATE_PLACEHOLDER \"pUserIdentity\"",
          "ADD_TEMPLATE_PLACEHOLDER \"identity\"", "ADD_TEMPLATE_PLACEHOLDER \"desktop.settings.identity\"",
          "ADD_TEMPLATE_PLACEHOLDER \"desktop.settings.identity_desc\"", "END_TEMPLATE_INSTANTIATION"}},
        {"empty arguments before a vertical line, and none in empty parentheses",
         "~onlytextbutton(||true) {} ~x() w=1; { panel() {} }",
         2,
         {"START_TEMPLATE_INSTANTIATION \"onlytextbutton\"", "ADD_TEMPLATE_PLACEHOLDER",
          "ADD_TEMPLATE_PLACEHOLDER", "ADD_TEMPLATE_PLACEHOLDER \"true\"", "END_TEMPLATE_INSTANTIATION",
          "START_TEMPLATE_INSTANTIATION \"x\"", "START_ATTRIBUTE \"w\"", "ADD_ATTRIBUTE_TEXT_VALUE \"1\"",
          "END_ATTRIBUTE", "START_ELEMENT \"panel\"", "END_ELEMENT", "END_TEMPLATE_INSTANTIATION"}},
        {"quoted argument with a vertical line and a trailing empty argument",
         "~t(\"a|b;{\"|) {}",
         2,
         {"START_TEMPLATE_INSTANTIATION \"t\"", "ADD_TEMPLATE_PLACEHOLDER \"a|b;{\"",
          "ADD_TEMPLATE_PLACEHOLDER", "END_TEMPLATE_INSTANTIATION"}},
        {"bindings",
         "isVisible=!${web_mobile}; a=${[0]name}; b=${%1}; c=${[%0]visible}; d=${['col_1']}; e=${[2]%3}",
         1,
         {"START_ATTRIBUTE \"isVisible\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"!\"",
          "START_BINDING",
          "SET_BINDING_ROLE \"web_mobile\"",
          "END_BINDING",
          "END_ATTRIBUTE",
          "START_ATTRIBUTE \"a\"",
          "START_BINDING",
          "SET_BINDING_COL_INDEX \"0\"",
          "SET_BINDING_ROLE \"name\"",
          "END_BINDING",
          "END_ATTRIBUTE",
          "START_ATTRIBUTE \"b\"",
          "START_BINDING",
          "SET_BINDING_ROLE_PLACEHOLDER \"%1\"",
          "END_BINDING",
          "END_ATTRIBUTE",
          "START_ATTRIBUTE \"c\"",
          "START_BINDING",
          "SET_BINDING_COL_INDEX_PLACEHOLDER \"%0\"",
          "SET_BINDING_ROLE \"visible\"",
          "END_BINDING",
          "END_ATTRIBUTE",
          "START_ATTRIBUTE \"d\"",
          "START_BINDING",
          "SET_BINDING_COL_NAME \"col_1\"",
          "END_BINDING",
          "END_ATTRIBUTE",
          "START_ATTRIBUTE \"e\"",
          "START_BINDING",
          "SET_BINDING_COL_INDEX \"2\"",
          "SET_BINDING_ROLE_PLACEHOLDER \"%3\"",
          "END_BINDING",
          "END_ATTRIBUTE"}},
        {"placeholders in a value; %0 is complete before a following digit",
         "bg=icons:%0; w=%07;",
         1,
         {"START_ATTRIBUTE \"bg\"", "ADD_ATTRIBUTE_TEXT_VALUE \"icons:\"",
          "ADD_ATTRIBUTE_PLACEHOLDER_VALUE \"%0\"", "END_ATTRIBUTE", "START_ATTRIBUTE \"w\"",
          "ADD_ATTRIBUTE_PLACEHOLDER_VALUE \"%0\"", "ADD_ATTRIBUTE_TEXT_VALUE \"7\"", "END_ATTRIBUTE"}},
        {"quotes open a quoted text only right after =",
         "specialValue=\" \"; a= \"x\"; b=\"; {}\"",
         1,
         {"START_ATTRIBUTE \"specialValue\"", "ADD_ATTRIBUTE_TEXT_VALUE \" \"", "END_ATTRIBUTE",
          "START_ATTRIBUTE \"a\"", "ADD_ATTRIBUTE_TEXT_VALUE", "ADD_ATTRIBUTE_TEXT_VALUE \"\"\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"x\"", "ADD_ATTRIBUTE_TEXT_VALUE \"\"\"", "END_ATTRIBUTE",
          "START_ATTRIBUTE \"b\"", "ADD_ATTRIBUTE_TEXT_VALUE \"; {}\"", "END_ATTRIBUTE"}},
        {"escapes: \\; continues the value, \\t is never trimmed",
         "a=x\\;y; b=\\tz",
         1,
         {"START_ATTRIBUTE \"a\"", "ADD_ATTRIBUTE_TEXT_VALUE \"x\"", "ADD_ATTRIBUTE_TEXT_VALUE \";\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"y\"", "END_ATTRIBUTE", "START_ATTRIBUTE \"b\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"\t\"", "ADD_ATTRIBUTE_TEXT_VALUE \"z\"", "END_ATTRIBUTE"}},
        {"a URL keeps its slashes; // after ; is a comment",
         "src=http://a.b/c; w=22;//halftexture;",
         1,
         {"START_ATTRIBUTE \"src\"", "ADD_ATTRIBUTE_TEXT_VALUE \"http:\"", "ADD_ATTRIBUTE_TEXT_VALUE \"/\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"/\"", "ADD_ATTRIBUTE_TEXT_VALUE \"a.b\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"/\"", "ADD_ATTRIBUTE_TEXT_VALUE \"c\"", "END_ATTRIBUTE",
          "START_ATTRIBUTE \"w\"", "ADD_ATTRIBUTE_TEXT_VALUE \"22\"", "END_ATTRIBUTE"}},
        {"a line break inside a value joins the pieces; the continuation's blanks stay",
         "text=abc\n  def;",
         1,
         {"START_ATTRIBUTE \"text\"", "ADD_ATTRIBUTE_TEXT_VALUE \"abc\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"  def\"", "END_ATTRIBUTE"}},
        {"blanks around an unquoted value go, inside quotes they stay",
         "a=  x  ; b=\"  x  \"",
         1,
         {"START_ATTRIBUTE \"a\"", "ADD_ATTRIBUTE_TEXT_VALUE \"x\"", "END_ATTRIBUTE", "START_ATTRIBUTE \"b\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"  x  \"", "END_ATTRIBUTE"}},
        {"trailing blanks after a binding are trimmed",
         "a=${x}  ;",
         1,
         {"START_ATTRIBUTE \"a\"", "START_BINDING", "SET_BINDING_ROLE \"x\"", "END_BINDING",
          "ADD_ATTRIBUTE_TEXT_VALUE", "END_ATTRIBUTE"}},
        {"HTML text keeps its quotes",
         "button() text=<div class=\"label\">Or use</div>; {}",
         2,
         {"START_ELEMENT \"button\"", "START_ATTRIBUTE \"text\"", "ADD_ATTRIBUTE_TEXT_VALUE \"<div class=\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"\"\"", "ADD_ATTRIBUTE_TEXT_VALUE \"label\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"\"\"", "ADD_ATTRIBUTE_TEXT_VALUE \">Or use<\"",
          "ADD_ATTRIBUTE_TEXT_VALUE \"/\"", "ADD_ATTRIBUTE_TEXT_VALUE \"div>\"", "END_ATTRIBUTE",
          "END_ELEMENT"}},
        {"nested comment levels: /* at the start of a piece opens one more",
         "/* a\n/* b */ c */ panel() {}",
         2,
         {"START_ELEMENT \"panel\"", "END_ELEMENT"}},
        {"UTF-8 passes through values",
         "text=\xd0\x9f\xd1\x80\xd0\xb8;",
         1,
         {"START_ATTRIBUTE \"text\"", "ADD_ATTRIBUTE_TEXT_VALUE \"\xd0\x9f\xd1\x80\xd0\xb8\"",
          "END_ATTRIBUTE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(c.text);
        EXPECT_FALSE(parsed.error) << parsed.message;
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.commands, c.commands);
    }
}

// Documents that are refused, each with its exact message; no command survives an error.
TEST(VUIParser, ErrorsNameTheTokenThePositionAndTheStack) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"attributes inside the braces", "panel() {\n w=1; }",
         "Unexpected token '=' at (2,4). Stack: IDENTIFIER; LPAREN; ui_element_name; RPAREN; "
         "attributes_list; "
         "LBRACE; ui_element_list; IDENTIFIER; "},
        {"unclosed element", "panel() {",
         "Unexpected token 'EOF' at (1,10). Stack: IDENTIFIER; LPAREN; ui_element_name; RPAREN; "
         "attributes_list; "
         "LBRACE; ui_element_list; "},
        {"a bundle block given to the grammar", "btn_icon {\n bg=icons:%0;\n}",
         "Unexpected token '{' at (1,11). Stack: IDENTIFIER; "},
        {"an element followed by a template", "panel() {}\n#template t() {}",
         "Unexpected token '#template' at (2,10). Stack: vui; "},
        {"a placeholder passed on as an argument", "~t(%0) {}", "Unexpected symbol '%' at (1,5)."},
        {"a column number with a leading zero", "a=${[01]}",
         "Unexpected token '1' at (1,8). Stack: IDENTIFIER; EQUALS; attribute_value; BINDING_START; "
         "LBRACKET; "
         "COL_INDEX; "},
        {"a byte no rule of main mode takes", "panel() {}\n  ?", "Unexpected symbol '?' at (2,4)."},
        {"a second */ after a comment that ended early", "/* x /* y */ */ panel() {}",
         "Unexpected symbol '*' at (1,15)."},
        {"UTF-8 at element level", "\xc3\xa9", "Unexpected symbol '\xc3' at (1,2)."},
        {"a backslash before a line feed", "a=b\\\n", "Unexpected symbol '\\' at (1,5)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(c.text);
        EXPECT_TRUE(parsed.error);
        EXPECT_EQ(parsed.message, c.message);
        EXPECT_EQ(parsed.kind, 0);
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST(VUIParser, NestingIsBoundedByTheParserStack) {
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "panel() {";
        for (int i = 0; i < levels; ++i)
            text += "}";
        return text;
    };
    const Parsed deep = parse(nested(36));
    EXPECT_FALSE(deep.error) << deep.message;
    EXPECT_EQ(deep.commands.size(), 72u);
    const Parsed tooDeep = parse(nested(37));
    EXPECT_TRUE(tooDeep.error);
    EXPECT_EQ(tooDeep.message, "Parser stack overflow at (1,332), consuming ')'.");
}

TEST(VUIScannerState, ContextStackHoldsThirtyTwoEntriesAndCountsTokens) {
    ParseArena arena;
    VUIScannerState state(arena, "", 0);
    for (int i = 0; i < VUIScannerState::contextCapacity - 1; ++i)
        ASSERT_TRUE(state.pushContext(VUIScannerState::Value)) << i;
    EXPECT_FALSE(state.pushContext(VUIScannerState::Value)) << "all 32 entries are in use";
    state.setToken(VUI_TOKEN_TEXT, "x");
    state.setToken(VUI_TOKEN_SKIP, nullptr);
    EXPECT_EQ(state.currentContext().tokenCount, 1) << "only tokens of kind > 0 count";
    for (int i = 0; i < VUIScannerState::contextCapacity - 1; ++i)
        ASSERT_TRUE(state.popContext());
    EXPECT_FALSE(state.popContext()) << "the bottom entry stays";
    EXPECT_EQ(state.nextToken(), VUI_TOKEN_EOF);
}

#include "engine/text/MessageParser.h"

#include "engine/base/Logger.h"
#include "engine/text/FormatString.h"
#include "engine/text/MemoryPool.h"
#include "engine/text/MessageLexer.h"

#include <gtest/gtest.h>
#include <string>

namespace F2::l10n::details {
namespace {

std::string describe(const MessagePart* part);

std::string describeCases(const CaseList& cases) {
    std::string text;
    if (cases.offset)
        text += "offset " + std::to_string(cases.offset) + " ";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CaseList::Entry& entry = cases.at(i);
        text += entry.keyword ? std::string(entry.keyword) : "=" + std::to_string(entry.number);
        text += "{" + describe(entry.message) + "} ";
    }
    if (cases.other)
        text += "other{" + describe(cases.other) + "}";
    return text;
}

std::string describeId(const ArgumentId& id) {
    return id.name ? std::string(id.name) : "#" + std::to_string(id.index);
}

// A compact picture of a part list: text in quotes, arguments by kind and id.
std::string describe(const MessagePart* part) {
    std::string text;
    for (; part; part = part->next) {
        if (!text.empty())
            text += " ";
        if (const auto* t = dynamic_cast<const TextMessagePart*>(part)) {
            text += "'" + std::string(t->text, t->length) + "'";
        } else if (const auto* n = dynamic_cast<const NoneArg*>(part)) {
            text +=
                "arg(" + describeId(n->id) + (n->placeholder ? std::string(",") + n->placeholder : "") + ")";
        } else if (const auto* s = dynamic_cast<const SimpleArg*>(part)) {
            text += "simple(" + describeId(s->id) + "," + std::to_string(int(s->type)) + "," +
                    std::to_string(int(s->style)) + (s->pattern ? std::string(",") + s->pattern : "") + ")";
        } else if (const auto* p = dynamic_cast<const PluralArg*>(part)) {
            text += "plural(" + describeId(p->id) + ": " + describeCases(p->cases) + ")";
        } else if (const auto* sel = dynamic_cast<const SelectArg*>(part)) {
            text += "select(" + describeId(sel->id) + ": " + describeCases(sel->cases) + ")";
        }
    }
    return text;
}

struct ParseCase {
    const char* text;
    const char* parts;
};

class MessageParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MessageParseTest, BuildsParts) {
    MemoryPool pool;
    MessageParser parser(pool);
    const std::string text = GetParam().text;
    parser.parse(text.data(), text.size());
    ASSERT_FALSE(parser.failed()) << parser.error();
    EXPECT_EQ(describe(parser.root()), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageParseTest,
    ::testing::Values(
        ParseCase{"", ""}, ParseCase{"plain text", "'plain text'"}, ParseCase{"a``b", "'a`b'"},
        ParseCase{"a`{b}`c", "'a' '{b}' 'c'"}, ParseCase{"{}{}{3}{}", "arg(#0) arg(#1) arg(#3) arg(#4)"},
        ParseCase{"%5{}", "arg(#5,%5) arg(#0)"}, ParseCase{"%0 and %-2", "arg(#0,%0) ' and ' arg(#-2,%-2)"},
        ParseCase{"{n}", "arg(#0)"}, ParseCase{"{ab}", "arg(ab)"}, ParseCase{"{#}", "arg(#)"},
        ParseCase{"%percent%", "arg(percent,%percent) '%'"}, ParseCase{"% 5", "'%' ' 5'"},
        ParseCase{"%ticker rose", "arg(ticker,%ticker) ' rose'"},
        ParseCase{"{0,number,integer}", "simple(#0,0,1)"},
        ParseCase{"{0,number,0.00}", "simple(#0,0,6,0.00)"},
        ParseCase{"{0,number,`#,##0.00`}", "simple(#0,0,6,#,##0.00)"},
        ParseCase{"{2,number,`02`}", "simple(#2,0,6,02)"},
        ParseCase{"{amount,money,short}", "simple(amount,1,2)"},
        ParseCase{"{at, time ,\n numeric_short}", "simple(at,3,4)"},
        ParseCase{"{0,date,`%d/%m/%Y`}", "simple(#0,2,6,%d/%m/%Y)"},
        ParseCase{"{left,duration}", "simple(left,4,0)"},
        ParseCase{"{0,plural,offset:1 =0 {none} one {{#} item} other {many}}",
                  "plural(#0: offset 1 =0{'none'} one{arg(#) ' item'} other{'many'})"},
        ParseCase{"{count,plural,one {# item} other {# items}}",
                  "plural(count: one{'# item'} other{'# items'})"},
        ParseCase{"{gg,select,male {he} 7 {seven} other {they}}",
                  "select(gg: male{'he'} =7{'seven'} other{'they'})"},
        ParseCase{"{kk,select,aa {x} other {1} other {2}}", "select(kk: aa{'x'} other{'2'})"},
        ParseCase{"{kk,select,aa {{nn,plural,one {{kk,select,bb {deep} other {}}} other {x}}} other {y}}",
                  "select(kk: aa{plural(nn: one{select(kk: bb{'deep'} )} other{'x'})} other{'y'})"}));

struct FailureCase {
    const char* text;
    const char* error;
};

class MessageParseFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MessageParseFailureTest, ReportsWhereAndWhy) {
    MemoryPool pool;
    MessageParser parser(pool);
    const std::string text = GetParam().text;
    parser.parse(text.data(), text.size());
    EXPECT_TRUE(parser.failed());
    EXPECT_EQ(parser.root(), nullptr);
    EXPECT_EQ(parser.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, MessageParseFailureTest,
    ::testing::Values(
        FailureCase{
            "{xy,select,short {a} other {b}}",
            "Unexpected token 'short' at (1,17). Stack: message; LBRACE; arg_name_or_number; COMMA; SELECT; "
            "COMMA; "},
        FailureCase{"a}b",
                    "Unexpected token 'Lexing error: stack underflow' at (1,3). Stack: Lexing error: stack "
                    "underflow"},
        FailureCase{"{0,",
                    "Unexpected token '' at (1,4). Stack: message; LBRACE; arg_name_or_number; COMMA; "},
        FailureCase{"{0,foo}",
                    "Unexpected token 'Lexing error: unknown specifier for the second argument' at "
                    "(1,7). Stack: message; LBRACE; arg_name_or_number; COMMA; "},
        FailureCase{"{0,number,=1}",
                    "Unexpected token 'Lexing error: explicit value should be passed as a third "
                    "argument' at (1,12). Stack: message; LBRACE; arg_name_or_number; COMMA; "
                    "ARG_TYPE; COMMA; "},
        FailureCase{"{0,number,integer,=1}", "Unexpected token 'integer' at (1,19). Stack: message; LBRACE; "
                                             "arg_name_or_number; COMMA; ARG_TYPE; COMMA; arg_style; "},
        FailureCase{"{0,plural,one {a} offset:1 other {b}}",
                    "Unexpected token 'offset:' at (1,26). Stack: "
                    "message; LBRACE; arg_name_or_number; COMMA; PLURAL; COMMA; plural_style; "},
        FailureCase{
            "{0,plural,\none {a}\n bad {b}}",
            "Unexpected token 'bad' at (3,5). Stack: message; LBRACE; arg_name_or_number; COMMA; PLURAL; "
            "COMMA; plural_style; "},
        FailureCase{"{0,select,aa {b}", "Unexpected token 'b' at (1,17). Stack: message; LBRACE; "
                                        "arg_name_or_number; COMMA; SELECT; COMMA; select_style; "},
        FailureCase{"{0,number,integer,=1}x", "Unexpected token 'integer' at (1,19). Stack: message; LBRACE; "
                                              "arg_name_or_number; COMMA; ARG_TYPE; COMMA; arg_style; "},
        FailureCase{"{0,one}",
                    "Unexpected token 'Lexing error: unknown specifier for the second argument' at "
                    "(1,7). Stack: message; LBRACE; arg_name_or_number; COMMA; "}));

TEST(MessageParserLimits, BraceDepthAndParserStackAreBounded) {
    // The lexer keeps 31 open braces; the 32nd fails.
    const std::string braces(32, '{');
    MessageLexer lexer(braces.data(), braces.size());
    int opened = 0;
    int token = 0;
    while ((token = lexer.next()) == TokenLBrace)
        ++opened;
    EXPECT_EQ(opened, 31);
    EXPECT_EQ(token, TokenError);
    EXPECT_EQ(lexer.tokenText(), "Lexing error: stack overflow");

    // Every nested select level takes eight parser stack entries; thirteen levels pass the limit of 100.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "{kk,select,aa {";
        text += "x";
        for (int i = 0; i < levels; ++i)
            text += "} other {}}";
        return text;
    };
    MemoryPool pool;
    MessageParser parser(pool);
    const std::string tooDeep = nested(13);
    parser.parse(tooDeep.data(), tooDeep.size());
    EXPECT_TRUE(parser.failed());
    EXPECT_NE(parser.error().find("Parser stack overflow"), std::string::npos) << parser.error();

    const std::string deep = nested(12);
    parser.parse(deep.data(), deep.size());
    EXPECT_FALSE(parser.failed()) << parser.error();
}

TEST(FormatStringParse, MalformedMessageIsLoggedAndLeavesAnEmptyHandle) {
    const FormatString broken("{0,foo}");
    EXPECT_TRUE(broken.isEmpty());
    EXPECT_NE(
        recentLogText().find("Failed to parse message '{0,foo}': Unexpected token 'Lexing error: unknown "
                             "specifier for the second argument' at (1,7)"),
        std::string::npos);

    EXPECT_FALSE(FormatString("").isEmpty());
    EXPECT_FALSE(FormatString(nullptr, 0).isEmpty());
    EXPECT_EQ(FormatString("").root(), nullptr);
}

TEST(MessageLexerTokens, KeywordsDependOnTheirPlaceInTheHeader) {
    const std::string text = "{select,select,other {x}}";
    MessageLexer lexer(text.data(), text.size());
    std::vector<int> tokens;
    for (int token = lexer.next(); token > 0; token = lexer.next())
        tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<int>{TokenLBrace, TokenArgName, TokenComma, TokenSelect, TokenComma,
                                        TokenOther, TokenLBrace, TokenText, TokenRBrace, TokenRBrace}));
}

} // namespace
} // namespace F2::l10n::details

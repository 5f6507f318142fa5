#pragma once

#include "engine/ui/styles/KatanaScanner.h"
#include "engine/ui/styles/KatanaTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct KatanaParser;

// The CSS grammar as a recursive-descent parser over the scanner's tokens, building the parse tree through
// the constructors of KatanaParser.h. It follows the CSS 2.1 rules for parse errors: a declaration that
// does not parse is dropped up to its ";" or the closing "}", a rule whose selector does not parse is
// dropped with its block, an unknown at-rule is skipped to its ";" or through its block, and the end of the
// text closes every open block and function. Each recovery records an error with its line.
class KatanaGrammar {
public:
    // Nesting of functions, blocks and nested selectors beyond this fails the construct that holds it: the
    // declaration, the rule or the media query is skipped with one error, and the parse goes on.
    static constexpr std::int32_t maximumDepth = 1000;

    explicit KatanaGrammar(KatanaParser& parser);

    void parse(KatanaParserMode mode);

private:
    const KatanaToken& token() const { return m_tokens[m_position]; }
    std::int32_t type() const { return token().type; }
    const KatanaToken& peek(std::size_t ahead) const;
    void advance() {
        if (m_position + 1 < m_tokens.size())
            ++m_position;
    }
    bool skipWhitespace();
    // One level deeper; false (with the error recorded) when that passes the limit, which fails the caller.
    bool enter();
    void leave() { --m_depth; }
    void error(const char* message);
    // The error of a construct that did not parse, unless running too deep already gave its error.
    void failed(const char* message);

    void stylesheet();
    katana_rule* rule(bool inBlock);
    katana_rule* styleRule(bool inBlock);
    katana_rule* importRule(bool inBlock);
    katana_rule* mediaRule(bool inBlock);
    katana_rule* fontFaceRule(bool inBlock);
    katana_rule* keyframesRule(bool inBlock);
    katana_keyframe* keyframe();
    katana_array* keyList();
    katana_array* blockRules();

    katana_array* selectorList();
    katana_selector* selector();
    katana_selector* compound();
    katana_selector* attributeSelector();
    katana_selector* pseudoSelector();
    bool startsCompound() const;

    void declarationList();
    bool declaration();
    katana_array* expression();
    katana_value* term();
    katana_value* function();
    bool startsTerm() const;

    katana_array* mediaList();
    katana_media_query* mediaQuery();
    katana_array* mediaExpressionList();
    katana_media_query_exp* mediaExpression();

    katana_rule* failAtRule(const char* message, std::size_t start, bool inBlock);
    void closeBlock();
    // Skipping after errors; brackets, parentheses and blocks are skipped as wholes.
    void skipDeclaration();
    void skipStatement(bool inBlock, bool atRule);
    void skipBlock();
    void skipToMediaQueryEnd();
    bool atBlockEnd(bool inBlock) const;

    KatanaParser& m_parser;
    std::vector<KatanaToken> m_tokens;
    std::size_t m_position = 0;
    std::int32_t m_depth = 0;
    bool m_tooDeep = false;
};

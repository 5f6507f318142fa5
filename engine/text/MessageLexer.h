#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace F2::l10n::details {

enum TokenCode : int {
    TokenError = -1,
    TokenEnd = 0,
    TokenText = 1,
    TokenLBrace = 2,
    TokenRBrace = 3,
    TokenComma = 4,
    TokenArgType = 5,
    TokenPlural = 6,
    TokenSelect = 7,
    TokenOffset = 8,
    TokenNumber = 9,
    TokenKeyword = 10,
    TokenOther = 11,
    TokenEquals = 12,
    TokenArgName = 13,
    TokenArgStyle = 14,
    TokenExplicitArgStyle = 15,
    TokenPercentArgNumbered = 16,
    TokenPercentArgNamed = 17,
};

struct BraceFrame {
    std::int32_t commas = 0;
    bool inArgument = false;
    bool styleAllowed = false;
    bool plural = false;
};

// Cuts a message into tokens. The same word is a keyword or a name depending on how many commas of
// the enclosing argument header precede it, so the lexer tracks open braces itself.
class MessageLexer {
public:
    static constexpr int maxDepth = 31;

    MessageLexer(const char* text, std::size_t length);

    // The next token code, TokenEnd at the end, or TokenError with the message in tokenText().
    int next();

    const std::string& tokenText() const { return m_tokenText; }
    std::int32_t tokenNumber() const { return m_tokenNumber; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    int lastToken() const { return m_lastToken; }

private:
    enum class State { Text, Argument, Quoted };

    int scan();
    int scanText();
    int scanArgument();
    int scanQuoted();
    int error(const char* message);
    bool push(bool inArgument, State next);
    bool pop();
    void enter(State next);
    void leave();
    // Copies a run up to a single backtick (and "%", "{" or "}" in message text), turning doubled
    // backticks into one.
    std::size_t takeRun(bool stopAtBraces);
    int word(std::size_t length);
    int generic(std::size_t length);
    std::int32_t parseNumber(const char* begin, const char* end) const;

    const char* m_pos;
    const char* m_end;
    int m_lastToken = -1;
    int m_line = 1;
    int m_column = 1;
    std::string m_tokenText;
    std::int32_t m_tokenNumber = 0;
    BraceFrame m_frames[maxDepth + 1];
    int m_depth = 0;
    State m_state = State::Text;
    // Every open brace and one quoted stretch save a state, so the depth is bounded.
    State m_savedStates[maxDepth + 2];
    int m_savedCount = 0;
    bool m_finished = false;
};

} // namespace F2::l10n::details

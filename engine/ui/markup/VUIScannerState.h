#pragma once

#include <cstddef>
#include <cstdint>

namespace F2 {

class ParseArena;
class VUIScanner;

// Token kinds of the layout grammar, as the scanner returns them.
enum VUIToken : std::int32_t {
    VUI_TOKEN_ERROR = -2,
    VUI_TOKEN_SKIP = -1,
    VUI_TOKEN_EOF = 0,
    VUI_TOKEN_PARAMS = 1,
    VUI_TOKEN_SEMICOLON = 2,
    VUI_TOKEN_IDENTIFIER = 3,
    VUI_TOKEN_EQUALS = 4,
    VUI_TOKEN_TEXT = 5,
    VUI_TOKEN_TEMPLATE_PLACEHOLDER = 6,
    VUI_TOKEN_BINDING_START = 7,
    VUI_TOKEN_BINDING_END = 8,
    VUI_TOKEN_LBRACKET = 9,
    VUI_TOKEN_COL_INDEX = 10,
    VUI_TOKEN_RBRACKET = 11,
    VUI_TOKEN_COL_NAME = 12,
    VUI_TOKEN_LPAREN = 13,
    VUI_TOKEN_RPAREN = 14,
    VUI_TOKEN_LBRACE = 15,
    VUI_TOKEN_RBRACE = 16,
    VUI_TOKEN_CONTENT = 17,
    VUI_TOKEN_INSTANTIATION_IDENTIFIER = 18,
    VUI_TOKEN_VERTICAL_LINE = 19,
    VUI_TOKEN_TEMPLATE = 20,
};
inline constexpr std::int32_t vuiTerminalCount = 21;

// Display text of a token kind (-2 "Error" ... 20 "#template") for messages about tokens without text.
const char* vuiTokenDisplayText(std::int32_t kind);

// What the scanner shares with the parser during one parse: the current token, the position after it and
// the stack of scanner contexts (value, quoted text, binding, instance arguments).
class VUIScannerState {
public:
    enum ContextKind : std::int32_t { Base = 0, Value = 1, Quoted = 2, Binding = 3, Instantiation = 4 };
    static constexpr std::int32_t contextCapacity = 32;

    struct Context {
        std::int32_t kind = Base;
        // Tokens of kind > 0 returned while this context was the innermost.
        std::int32_t tokenCount = 0;
    };

    // Starts the scanner on the bytes; its memory comes from the arena.
    VUIScannerState(ParseArena& arena, const char* bytes, std::size_t length);
    ~VUIScannerState();
    VUIScannerState(const VUIScannerState&) = delete;
    VUIScannerState& operator=(const VUIScannerState&) = delete;

    // Stores the token; a token of kind > 0 is counted in the current context. Returns the kind.
    std::int32_t setToken(std::int32_t kind, const char* text);
    // False when all 32 entries are in use.
    bool pushContext(std::int32_t kind);
    // False at the bottom entry.
    bool popContext();
    const Context& currentContext() const { return m_contexts[m_depth]; }
    std::int32_t depth() const { return m_depth; }

    // 0 once the input has ended or after a lexical error; otherwise the next scanner result.
    std::int32_t nextToken();

    // An escaped character counts as quoted text: it is never trimmed.
    void markEscaped() { m_escaped = true; }
    bool tokenQuoted() const { return m_escaped || currentContext().kind == Quoted; }

    std::int32_t tokenKind() const { return m_tokenKind; }
    // NUL-terminated; valid until the next token. Null when the token has none.
    const char* tokenText() const { return m_tokenText; }
    std::int32_t line() const { return m_line; }
    std::int32_t column() const { return m_column; }
    void advanceColumn(std::int32_t count) { m_column += count; }
    void newLine() {
        ++m_line;
        m_column = 1;
    }
    ParseArena& arena() const { return m_arena; }

private:
    void releaseScanner();

    std::int32_t m_tokenKind = 0;
    std::int32_t m_line = 1;
    std::int32_t m_column = 1;
    const char* m_tokenText = nullptr;
    Context m_contexts[contextCapacity];
    std::int32_t m_depth = 0;
    ParseArena& m_arena;
    VUIScanner* m_scanner = nullptr;
    bool m_done = false;
    bool m_escaped = false;
};

} // namespace F2

#include "engine/ui/markup/VUIScanner.h"

#include "engine/ui/markup/ParseArena.h"
#include "engine/ui/markup/VUIScannerState.h"

#include <cstring>

namespace F2 {

namespace {

bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// A NUL byte is an ordinary byte of a run, never one of the stop characters.
bool isOneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

VUIScanner::VUIScanner(VUIScannerState& state, const char* bytes, std::size_t length)
    : m_state(state)
    , m_bytes(bytes)
    , m_length(length) {}

std::int32_t VUIScanner::scan() {
    if (m_position >= m_length)
        return VUI_TOKEN_EOF;
    switch (m_mode) {
    case Main:
        return scanMain();
    case Value:
        return scanValue();
    case Quoted:
        return scanQuoted();
    case Binding:
        return scanBinding();
    case Arguments:
        return scanArguments();
    case Comment:
        return scanComment();
    }
    return VUI_TOKEN_EOF;
}

std::int32_t VUIScanner::tokenWithText(std::int32_t kind, const char* text, std::size_t textLength,
                                       std::size_t length) {
    if (textLength + 1 > m_textCapacity) {
        m_textCapacity = textLength + 1 > 64 ? textLength + 1 : 64;
        m_text = static_cast<char*>(m_state.arena().reallocate(m_text, m_textCapacity));
    }
    std::memcpy(m_text, text, textLength);
    m_text[textLength] = '\0';
    m_position += length;
    m_state.advanceColumn(static_cast<std::int32_t>(length));
    return m_state.setToken(kind, m_text);
}

std::int32_t VUIScanner::textUntil(const char* stops) {
    std::size_t end = m_position;
    while (end < m_length && !isOneOf(m_bytes[end], stops))
        ++end;
    return token(VUI_TOKEN_TEXT, end - m_position);
}

std::int32_t VUIScanner::token(std::int32_t kind, std::size_t length) {
    return tokenWithText(kind, m_bytes + m_position, length, length);
}

std::int32_t VUIScanner::skip(std::size_t length) {
    m_position += length;
    m_state.advanceColumn(static_cast<std::int32_t>(length));
    return VUI_TOKEN_SKIP;
}

std::int32_t VUIScanner::skipLineFeed() {
    ++m_position;
    m_state.newLine();
    return VUI_TOKEN_SKIP;
}

// Outside comments a carriage return takes no column.
std::int32_t VUIScanner::skipCarriageReturn() {
    ++m_position;
    return VUI_TOKEN_SKIP;
}

std::int32_t VUIScanner::error(std::size_t length) {
    tokenWithText(VUI_TOKEN_ERROR, m_bytes + m_position, length, length);
    return VUI_TOKEN_ERROR;
}

std::int32_t VUIScanner::lexicalError(const char* message) {
    tokenWithText(VUI_TOKEN_ERROR, message, std::strlen(message), 0);
    return VUI_TOKEN_ERROR;
}

// A backslash and any byte but a line feed: one character of text (\t a tab, \n a line feed).
std::int32_t VUIScanner::escape() {
    if (m_position + 1 >= m_length || m_bytes[m_position + 1] == '\n')
        return error(1);
    char c = m_bytes[m_position + 1];
    if (c == 't')
        c = '\t';
    else if (c == 'n')
        c = '\n';
    tokenWithText(VUI_TOKEN_TEXT, &c, 1, 2);
    m_state.markEscaped();
    return VUI_TOKEN_TEXT;
}

void VUIScanner::pushMode(Mode mode) {
    if (m_modeDepth == m_modeCapacity) {
        m_modeCapacity = m_modeCapacity ? m_modeCapacity * 2 : 8;
        m_modeStack =
            static_cast<Mode*>(m_state.arena().reallocate(m_modeStack, m_modeCapacity * sizeof(Mode)));
    }
    m_modeStack[m_modeDepth++] = m_mode;
    m_mode = mode;
}

void VUIScanner::popMode() {
    if (m_modeDepth > 0)
        m_mode = m_modeStack[--m_modeDepth];
}

bool VUIScanner::openContext(std::int32_t kind, Mode mode) {
    if (!m_state.pushContext(kind))
        return false;
    pushMode(mode);
    return true;
}

bool VUIScanner::closeContext() {
    if (!m_state.popContext())
        return false;
    popMode();
    return true;
}

std::size_t VUIScanner::placeholderLength() const {
    if (!at(0, '%') || m_position + 1 >= m_length)
        return 0;
    const char first = m_bytes[m_position + 1];
    if (first == '0')
        return 2;
    if (first < '1' || first > '9')
        return 0;
    std::size_t end = m_position + 2;
    while (end < m_length && isDigit(m_bytes[end]))
        ++end;
    return end - m_position;
}

std::size_t VUIScanner::identifierLength(std::size_t offset) const {
    std::size_t start = m_position + offset;
    if (start >= m_length || !isLetter(m_bytes[start]))
        return 0;
    std::size_t end = start + 1;
    while (end < m_length && (isLetter(m_bytes[end]) || isDigit(m_bytes[end])))
        ++end;
    return end - start;
}

bool VUIScanner::startsWith(const char* text) const {
    const std::size_t length = std::strlen(text);
    return m_length - m_position >= length && std::memcmp(m_bytes + m_position, text, length) == 0;
}

// "${" opens a binding; a lone "$" is text.
std::int32_t VUIScanner::bindingOrText() {
    if (!at(1, '{'))
        return token(VUI_TOKEN_TEXT, 1);
    if (!openContext(VUIScannerState::Binding, Binding))
        return lexicalError("Lexing error: stack overflow");
    return token(VUI_TOKEN_BINDING_START, 2);
}

// A placeholder, or a lone "%" as text (or as an error where text is not allowed).
std::int32_t VUIScanner::placeholderOr(std::int32_t otherwise) {
    if (std::size_t length = placeholderLength())
        return token(VUI_TOKEN_TEMPLATE_PLACEHOLDER, length);
    return otherwise == VUI_TOKEN_ERROR ? error(1) : token(otherwise, 1);
}

// "/*" enters a comment; a lone "/" is text or an error.
std::int32_t VUIScanner::commentOr(std::int32_t otherwise) {
    if (at(1, '*')) {
        pushMode(Comment);
        return skip(2);
    }
    return otherwise == VUI_TOKEN_ERROR ? error(1) : token(otherwise, 1);
}

std::int32_t VUIScanner::scanMain() {
    const unsigned char c = m_bytes[m_position];
    if (std::size_t length = identifierLength(0))
        return token(VUI_TOKEN_IDENTIFIER, length);
    switch (c) {
    case ';':
        return token(VUI_TOKEN_SEMICOLON, 1);
    case '=':
        // The value context is opened first, so that EQUALS is counted in it.
        if (!openContext(VUIScannerState::Value, Value))
            return lexicalError("Lexing error: stack overflow");
        return token(VUI_TOKEN_EQUALS, 1);
    case '{':
        return token(VUI_TOKEN_LBRACE, 1);
    case '}':
        return token(VUI_TOKEN_RBRACE, 1);
    case '(':
        return token(VUI_TOKEN_LPAREN, 1);
    case ')':
        return token(VUI_TOKEN_RPAREN, 1);
    case '%':
        if (startsWith("%params"))
            return token(VUI_TOKEN_PARAMS, 7);
        if (startsWith("%content"))
            return token(VUI_TOKEN_CONTENT, 8);
        return placeholderOr(VUI_TOKEN_ERROR);
    case '#':
        if (startsWith("#template"))
            return token(VUI_TOKEN_TEMPLATE, 9);
        return error(1);
    case '~':
        if (std::size_t length = identifierLength(1)) {
            if (!openContext(VUIScannerState::Instantiation, Arguments))
                return lexicalError("Lexing error: stack overflow");
            return tokenWithText(VUI_TOKEN_INSTANTIATION_IDENTIFIER, m_bytes + m_position + 1, length,
                                 length + 1);
        }
        return error(1);
    case '/':
        if (at(1, '/')) {
            std::size_t end = m_position;
            while (end < m_length && m_bytes[end] != '\n')
                ++end;
            return skip(end - m_position);
        }
        return commentOr(VUI_TOKEN_ERROR);
    case ' ':
    case '\t':
        return skip(1);
    case '\r':
        return skipCarriageReturn();
    case '\n':
        return skipLineFeed();
    default:
        return error(1);
    }
}

std::int32_t VUIScanner::scanValue() {
    const char c = m_bytes[m_position];
    switch (c) {
    case ';':
    case '{':
        if (!closeContext())
            return lexicalError("Lexing error: stack underflow");
        return token(c == ';' ? VUI_TOKEN_SEMICOLON : VUI_TOKEN_LBRACE, 1);
    case '"':
        // Quotes open a quoted text only right after "=".
        if (m_state.currentContext().tokenCount == 1) {
            if (!openContext(VUIScannerState::Quoted, Quoted))
                return lexicalError("Lexing error: stack overflow");
            return skip(1);
        }
        return token(VUI_TOKEN_TEXT, 1);
    case '$':
        return bindingOrText();
    case '%':
        return placeholderOr(VUI_TOKEN_TEXT);
    case '/':
        return commentOr(VUI_TOKEN_TEXT);
    case '\\':
        return escape();
    case '\r':
        return skipCarriageReturn();
    case '\n':
        return skipLineFeed();
    default:
        return textUntil("\n\r\"$%/;\\{");
    }
}

std::int32_t VUIScanner::scanQuoted() {
    const char c = m_bytes[m_position];
    switch (c) {
    case '"':
        if (!closeContext())
            return lexicalError("Lexing error: stack underflow");
        return skip(1);
    case '$':
        return bindingOrText();
    case '%':
        return placeholderOr(VUI_TOKEN_TEXT);
    case '\\':
        return escape();
    case '\r':
        return skipCarriageReturn();
    case '\n':
        return skipLineFeed();
    default:
        return textUntil("\n\r\"$%\\");
    }
}

std::int32_t VUIScanner::scanBinding() {
    const unsigned char c = m_bytes[m_position];
    if (std::size_t length = identifierLength(0))
        return token(VUI_TOKEN_IDENTIFIER, length);
    if (c == '0')
        return token(VUI_TOKEN_COL_INDEX, 1);
    if (c >= '1' && c <= '9') {
        std::size_t end = m_position + 1;
        while (end < m_length && isDigit(m_bytes[end]))
            ++end;
        return token(VUI_TOKEN_COL_INDEX, end - m_position);
    }
    switch (c) {
    case '}':
        if (!closeContext())
            return lexicalError("Lexing error: stack underflow");
        return token(VUI_TOKEN_BINDING_END, 1);
    case '[':
        return token(VUI_TOKEN_LBRACKET, 1);
    case ']':
        return token(VUI_TOKEN_RBRACKET, 1);
    case '\'': {
        std::size_t end = m_position + 1;
        while (end < m_length && (isLetter(m_bytes[end]) || isDigit(m_bytes[end])))
            ++end;
        if (end > m_position + 1 && end < m_length && m_bytes[end] == '\'')
            return token(VUI_TOKEN_COL_NAME, end + 1 - m_position);
        return error(1);
    }
    case '%':
        return placeholderOr(VUI_TOKEN_ERROR);
    case '/':
        return commentOr(VUI_TOKEN_ERROR);
    case ' ':
    case '\t':
        return skip(1);
    case '\r':
        return skipCarriageReturn();
    case '\n':
        return skipLineFeed();
    default:
        return error(1);
    }
}

std::int32_t VUIScanner::scanArguments() {
    const char c = m_bytes[m_position];
    switch (c) {
    case '(':
        return token(VUI_TOKEN_LPAREN, 1);
    case ')':
        if (!closeContext())
            return lexicalError("Lexing error: stack underflow");
        return token(VUI_TOKEN_RPAREN, 1);
    case '|':
        return token(VUI_TOKEN_VERTICAL_LINE, 1);
    case '"':
        if (!openContext(VUIScannerState::Quoted, Quoted))
            return lexicalError("Lexing error: stack overflow");
        return skip(1);
    case '/':
        return commentOr(VUI_TOKEN_ERROR);
    case '\\':
        return escape();
    case '$':
    case '%':
    case ';':
    case '{':
        return error(1);
    case '\r':
        return skipCarriageReturn();
    case '\n':
        return skipLineFeed();
    default:
        return textUntil("\n\r\"|$%()/;\\{");
    }
}

// A "/*" is seen only where a piece starts with it: the run of plain bytes swallows a "/" that follows
// other text on its line.
std::int32_t VUIScanner::scanComment() {
    const char c = m_bytes[m_position];
    if (c == '*') {
        if (at(1, '/')) {
            popMode();
            return skip(2);
        }
        return skip(1);
    }
    if (c == '/' && at(1, '*')) {
        pushMode(Comment);
        return skip(2);
    }
    if (c == '\n')
        return skipLineFeed();
    std::size_t end = m_position;
    while (end < m_length && m_bytes[end] != '\n' && m_bytes[end] != '*')
        ++end;
    return skip(end - m_position);
}

} // namespace F2

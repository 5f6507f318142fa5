#include "engine/text/MessageLexer.h"

#include <cstring>
#include <string_view>

namespace F2::l10n::details {

namespace {

constexpr const char* stackOverflow = "Lexing error: stack overflow";
constexpr const char* stackUnderflow = "Lexing error: stack underflow";
constexpr const char* explicitValueMisplaced =
    "Lexing error: explicit value should be passed as a third argument";
constexpr const char* offsetMisplaced = "Lexing error: offset should be passed as a third argument";
constexpr const char* unknownSpecifier = "Lexing error: unknown specifier for the second argument";

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

MessageLexer::MessageLexer(const char* text, std::size_t length)
    : m_pos(text)
    , m_end(text ? text + length : text) {
    m_finished = !text || length == 0;
}

int MessageLexer::next() {
    m_lastToken = scan();
    return m_lastToken;
}

int MessageLexer::error(const char* message) {
    m_tokenText = message;
    return TokenError;
}

void MessageLexer::enter(State next) {
    if (m_savedCount < maxDepth + 2)
        m_savedStates[m_savedCount++] = m_state;
    m_state = next;
}

void MessageLexer::leave() {
    if (m_savedCount > 0)
        m_state = m_savedStates[--m_savedCount];
}

bool MessageLexer::push(bool inArgument, State next) {
    if (m_depth >= maxDepth)
        return false;
    BraceFrame& frame = m_frames[++m_depth];
    frame.commas = 0;
    frame.inArgument = inArgument;
    enter(next);
    return true;
}

bool MessageLexer::pop() {
    if (m_depth == 0)
        return false;
    --m_depth;
    leave();
    return true;
}

int MessageLexer::scan() {
    for (;;) {
        if (m_finished || m_pos >= m_end) {
            m_finished = true;
            return TokenEnd;
        }
        int token = TokenEnd;
        switch (m_state) {
        case State::Text:
            token = scanText();
            break;
        case State::Argument:
            token = scanArgument();
            break;
        case State::Quoted:
            token = scanQuoted();
            break;
        }
        if (token != TokenEnd)
            return token;
    }
}

std::size_t MessageLexer::takeRun(bool stopAtBraces) {
    const char* start = m_pos;
    m_tokenText.clear();
    const char* chunk = m_pos;
    while (m_pos < m_end) {
        const char c = *m_pos;
        if (c == '`') {
            if (m_pos + 1 < m_end && m_pos[1] == '`') {
                m_tokenText.append(chunk, m_pos + 1);
                m_pos += 2;
                chunk = m_pos;
                continue;
            }
            break;
        }
        if (stopAtBraces && (c == '%' || c == '{' || c == '}'))
            break;
        ++m_pos;
    }
    m_tokenText.append(chunk, m_pos);
    return static_cast<std::size_t>(m_pos - start);
}

std::int32_t MessageLexer::parseNumber(const char* begin, const char* end) const {
    bool negative = false;
    if (begin < end && *begin == '-') {
        negative = true;
        ++begin;
    }
    std::uint64_t value = 0;
    for (; begin < end; ++begin)
        value = value * 10 + static_cast<std::uint64_t>(*begin - '0');
    if (negative)
        value = 0 - value;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

int MessageLexer::scanText() {
    const char c = *m_pos;
    const std::size_t left = static_cast<std::size_t>(m_end - m_pos);
    if (c == '%') {
        const char* p = m_pos + 1;
        if (p < m_end && *p == '0') {
            m_tokenNumber = 0;
            m_pos += 2;
            m_column += 2;
            return TokenPercentArgNumbered;
        }
        const char* digits = p;
        if (digits < m_end && *digits == '-')
            ++digits;
        if (digits < m_end && *digits >= '1' && *digits <= '9') {
            const char* q = digits + 1;
            while (q < m_end && isDigit(*q))
                ++q;
            m_tokenNumber = parseNumber(p, q);
            m_column += static_cast<int>(q - m_pos);
            m_pos = q;
            return TokenPercentArgNumbered;
        }
        if (p < m_end && (isLetter(*p) || *p == '_')) {
            const char* q = p + 1;
            while (q < m_end && (isLetter(*q) || isDigit(*q) || *q == '_' || *q == '-'))
                ++q;
            m_tokenText.assign(p, q);
            m_column += static_cast<int>(q - m_pos);
            m_pos = q;
            return TokenPercentArgNamed;
        }
        m_tokenText = "%";
        ++m_pos;
        ++m_column;
        return TokenText;
    }
    if (c == '`' && !(left > 1 && m_pos[1] == '`')) {
        ++m_pos;
        ++m_column;
        enter(State::Quoted);
        return TokenEnd;
    }
    if (c == '{') {
        ++m_pos;
        ++m_column;
        if (!push(true, State::Argument))
            return error(stackOverflow);
        return TokenLBrace;
    }
    if (c == '}') {
        ++m_pos;
        ++m_column;
        if (!pop())
            return error(stackUnderflow);
        return TokenRBrace;
    }
    m_column += static_cast<int>(takeRun(true));
    return TokenText;
}

int MessageLexer::scanQuoted() {
    if (*m_pos == '`' && !(m_pos + 1 < m_end && m_pos[1] == '`')) {
        ++m_pos;
        ++m_column;
        leave();
        return TokenEnd;
    }
    m_column += static_cast<int>(takeRun(false));
    const BraceFrame& frame = m_frames[m_depth];
    return frame.inArgument && frame.commas == 2 ? TokenExplicitArgStyle : TokenText;
}

int MessageLexer::generic(std::size_t length) {
    BraceFrame& frame = m_frames[m_depth];
    m_tokenText.assign(m_pos, length);
    m_pos += length;
    m_column += static_cast<int>(length);
    if (frame.commas == 1)
        return error(unknownSpecifier);
    return frame.styleAllowed && frame.commas == 2 ? TokenExplicitArgStyle : TokenArgName;
}

int MessageLexer::word(std::size_t length) {
    BraceFrame& frame = m_frames[m_depth];
    const std::string_view text(m_pos, length);
    const int n = frame.commas;

    enum Kind { Select, Plural, Type, Style, PluralKeyword, Other, Plain };
    Kind kind = Plain;
    if (text == "select")
        kind = Select;
    else if (text == "plural")
        kind = Plural;
    else if (text == "number" || text == "money" || text == "date" || text == "time" || text == "duration")
        kind = Type;
    else if (text == "integer" || text == "short" || text == "long" || text == "numeric_short" ||
             text == "numeric_long")
        kind = Style;
    else if (text == "zero" || text == "one" || text == "two" || text == "few" || text == "many")
        kind = PluralKeyword;
    else if (text == "other")
        kind = Other;
    if (kind == Plain)
        return generic(length);

    m_tokenText.assign(text);
    m_pos += length;
    m_column += static_cast<int>(length);
    switch (kind) {
    case Select:
    case Plural:
        if (n != 1)
            return TokenArgName;
        frame.styleAllowed = false;
        frame.plural = kind == Plural;
        return kind == Plural ? TokenPlural : TokenSelect;
    case Type:
        if (n != 1)
            return TokenArgName;
        frame.styleAllowed = true;
        return TokenArgType;
    case Style:
        if (n == 2)
            return TokenArgStyle;
        return n == 0 ? TokenArgName : error(unknownSpecifier);
    case PluralKeyword:
        if (n == 2)
            return frame.plural ? TokenKeyword : TokenArgName;
        return n == 0 ? TokenArgName : error(unknownSpecifier);
    case Other:
        if (n == 2)
            return TokenOther;
        return n == 0 ? TokenArgName : error(unknownSpecifier);
    case Plain:
        break;
    }
    return TokenArgName;
}

int MessageLexer::scanArgument() {
    const char c = *m_pos;
    BraceFrame& frame = m_frames[m_depth];
    switch (c) {
    case ' ':
    case '\t':
        ++m_pos;
        ++m_column;
        return TokenEnd;
    case '\n':
        ++m_pos;
        ++m_line;
        m_column = 1;
        return TokenEnd;
    case ',':
        ++m_pos;
        ++m_column;
        ++frame.commas;
        return TokenComma;
    case '{':
        ++m_pos;
        ++m_column;
        if (!push(false, State::Text))
            return error(stackOverflow);
        return TokenLBrace;
    case '}':
        ++m_pos;
        ++m_column;
        if (!pop())
            return error(stackUnderflow);
        return TokenRBrace;
    case '`':
        ++m_pos;
        ++m_column;
        enter(State::Quoted);
        return TokenEnd;
    case '=':
        ++m_pos;
        ++m_column;
        if (frame.commas == 2 && !frame.styleAllowed)
            return TokenEquals;
        return error(explicitValueMisplaced);
    case '#':
        return generic(1);
    default:
        break;
    }

    if (isLetter(c)) {
        const char* q = m_pos + 1;
        while (q < m_end && (isLetter(*q) || isDigit(*q) || *q == '_'))
            ++q;
        const std::size_t length = static_cast<std::size_t>(q - m_pos);
        if (length == 6 && q < m_end && *q == ':' && std::string_view(m_pos, 6) == "offset") {
            m_tokenText.assign("offset:");
            m_pos += 7;
            m_column += 7;
            if (frame.commas == 2 && !frame.styleAllowed)
                return TokenOffset;
            return error(offsetMisplaced);
        }
        if (length >= 2)
            return word(length);
        ++m_pos; // a lone letter is skipped without moving the column
        return TokenEnd;
    }

    if (isDigit(c) || c == '-' || c == '+') {
        // The integer form: "0" or an optional minus, 1-9 and more digits.
        std::size_t numberLength = 0;
        if (c == '0') {
            numberLength = 1;
        } else {
            const char* p = m_pos + (c == '-' ? 1 : 0);
            if (c != '+' && p < m_end && *p >= '1' && *p <= '9') {
                ++p;
                while (p < m_end && isDigit(*p))
                    ++p;
                numberLength = static_cast<std::size_t>(p - m_pos);
            }
        }
        // The decimal form of a style: optional sign, digits, a point, optional digits.
        std::size_t decimalLength = 0;
        {
            const char* p = m_pos + ((c == '-' || c == '+') ? 1 : 0);
            const char* digits = p;
            while (p < m_end && isDigit(*p))
                ++p;
            if (p > digits && p < m_end && *p == '.') {
                ++p;
                while (p < m_end && isDigit(*p))
                    ++p;
                decimalLength = static_cast<std::size_t>(p - m_pos);
            }
        }
        if (decimalLength > numberLength)
            return generic(decimalLength);
        if (numberLength > 0) {
            m_tokenNumber = parseNumber(m_pos, m_pos + numberLength);
            m_pos += numberLength;
            m_column += static_cast<int>(numberLength);
            return TokenNumber;
        }
    }
    ++m_pos; // any other single character is skipped without moving the column
    return TokenEnd;
}

} // namespace F2::l10n::details

#include "engine/text/MessageParser.h"

#include "engine/text/MemoryPool.h"
#include "engine/text/MessageLexer.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace F2::l10n::details {

namespace {

// Nonterminals follow the token codes.
enum Symbol : int {
    SymFormatString = 18,
    SymMessage,
    SymArgument,
    SymNoneArg,
    SymSimpleArg,
    SymSelectArg,
    SymSSelector,
    SymSelectStyle,
    SymExplicitValue,
    SymOffsetValue,
    SymPSelector,
    SymPluralStyle,
    SymPluralArg,
    SymArgNameOrNumber,
    SymArgStyle,
    SymbolCount
};

constexpr const char* symbolNames[SymbolCount] = {
    "$",
    "TEXT",
    "LBRACE",
    "RBRACE",
    "COMMA",
    "ARG_TYPE",
    "PLURAL",
    "SELECT",
    "OFFSET",
    "NUMBER",
    "KEYWORD",
    "OTHER",
    "EQUALS",
    "ARG_NAME",
    "ARG_STYLE",
    "EXPLICIT_ARG_STYLE",
    "PERCENT_ARG_NUMBERED",
    "PERCENT_ARG_NAMED",
    "format_string",
    "message",
    "argument",
    "none_arg",
    "simple_arg",
    "select_arg",
    "sselector",
    "select_style",
    "explicit_value",
    "offset_value",
    "pselector",
    "plural_style",
    "plural_arg",
    "arg_name_or_number",
    "arg_style",
};

struct Rule {
    int lhs;
    int length;
};

constexpr Rule rules[] = {
    {SymFormatString, 1}, {SymMessage, 2},       {SymMessage, 2},         {SymMessage, 0},
    {SymArgument, 1},     {SymArgument, 1},      {SymArgument, 1},        {SymArgument, 1},
    {SymNoneArg, 2},      {SymNoneArg, 3},       {SymSimpleArg, 7},       {SymSimpleArg, 5},
    {SymPluralArg, 7},    {SymSelectArg, 7},     {SymPluralStyle, 5},     {SymPluralStyle, 4},
    {SymPluralStyle, 5},  {SymOffsetValue, 2},   {SymPSelector, 1},       {SymPSelector, 1},
    {SymPSelector, 1},    {SymExplicitValue, 2}, {SymSelectStyle, 4},     {SymSelectStyle, 5},
    {SymSSelector, 1},    {SymSSelector, 1},     {SymArgNameOrNumber, 1}, {SymArgNameOrNumber, 1},
    {SymArgStyle, 1},     {SymArgStyle, 1},      {SymNoneArg, 1},         {SymNoneArg, 1},
};

// States of the automaton. The message states differ only in what their closing brace ends.
enum State : int {
    Start,
    TopMessage,
    AfterText,
    AfterArgument,
    ArgOpen,
    AfterPercentNumbered,
    AfterPercentNamed,
    AfterNoneArg,
    AfterSimpleArg,
    AfterPluralArg,
    AfterSelectArg,
    EmptyArg,
    AfterArgName,
    AfterNumber,
    ArgId,
    ArgIdClosed,
    ArgComma,
    AfterType,
    TypeComma,
    TypeClosed,
    AfterStyleWord,
    AfterStylePattern,
    AfterStyle,
    StyleClosed,
    AfterPlural,
    PluralComma,
    AfterOffset,
    AfterKeyword,
    AfterPluralOther,
    AfterEquals,
    AfterOffsetValue,
    FirstPSelector,
    AfterExplicitValue,
    PluralStyle,
    OffsetNumber,
    EqualsNumber,
    OffsetPSelector,
    FirstCaseOpen,
    OffsetCaseOpen,
    PluralClosed,
    NextPSelector,
    NextCaseOpen,
    AfterSelect,
    SelectComma,
    AfterSelectOther,
    SelectKey,
    FirstSSelector,
    SelectStyle,
    FirstSelectCaseOpen,
    SelectClosed,
    NextSSelector,
    NextSelectCaseOpen,
    // Message states inside cases, and the states after their closing brace.
    FirstCaseMessage,
    OffsetCaseMessage,
    NextCaseMessage,
    FirstSelectCaseMessage,
    NextSelectCaseMessage,
    FirstCaseClosed,
    OffsetCaseClosed,
    NextCaseClosed,
    FirstSelectCaseClosed,
    NextSelectCaseClosed,
};

constexpr int noAction = -1;
constexpr int acceptAction = -2;

// The rule a state reduces by whatever comes next, or noAction.
int defaultReduce(int state) {
    switch (state) {
    case Start:
    case FirstCaseOpen:
    case OffsetCaseOpen:
    case NextCaseOpen:
    case FirstSelectCaseOpen:
    case NextSelectCaseOpen:
        return 3;
    case AfterText:
        return 1;
    case AfterArgument:
        return 2;
    case AfterNoneArg:
        return 4;
    case AfterSimpleArg:
        return 5;
    case AfterPluralArg:
        return 6;
    case AfterSelectArg:
        return 7;
    case EmptyArg:
        return 8;
    case ArgIdClosed:
        return 9;
    case StyleClosed:
        return 10;
    case TypeClosed:
        return 11;
    case PluralClosed:
        return 12;
    case SelectClosed:
        return 13;
    case OffsetCaseClosed:
        return 14;
    case FirstCaseClosed:
        return 15;
    case NextCaseClosed:
        return 16;
    case OffsetNumber:
        return 17;
    case AfterExplicitValue:
        return 18;
    case AfterKeyword:
        return 19;
    case AfterPluralOther:
        return 20;
    case EqualsNumber:
        return 21;
    case FirstSelectCaseClosed:
        return 22;
    case NextSelectCaseClosed:
        return 23;
    case SelectKey:
        return 24;
    case AfterSelectOther:
        return 25;
    case AfterArgName:
        return 26;
    case AfterNumber:
        return 27;
    case AfterStyleWord:
        return 28;
    case AfterStylePattern:
        return 29;
    case AfterPercentNumbered:
        return 30;
    case AfterPercentNamed:
        return 31;
    default:
        return noAction;
    }
}

bool isMessageState(int state) {
    return state == TopMessage || (state >= FirstCaseMessage && state <= NextSelectCaseMessage);
}

int shiftAction(int state, int token) {
    if (isMessageState(state)) {
        switch (token) {
        case TokenText:
            return AfterText;
        case TokenLBrace:
            return ArgOpen;
        case TokenPercentArgNumbered:
            return AfterPercentNumbered;
        case TokenPercentArgNamed:
            return AfterPercentNamed;
        case TokenEnd:
            return state == TopMessage ? acceptAction : noAction;
        case TokenRBrace:
            if (state == TopMessage)
                return noAction;
            return FirstCaseClosed + (state - FirstCaseMessage);
        default:
            return noAction;
        }
    }
    auto pselectorTokens = [token]() {
        switch (token) {
        case TokenKeyword:
            return int(AfterKeyword);
        case TokenOther:
            return int(AfterPluralOther);
        case TokenEquals:
            return int(AfterEquals);
        default:
            return noAction;
        }
    };
    auto sselectorTokens = [token]() {
        switch (token) {
        case TokenArgName:
            return int(AfterArgName);
        case TokenNumber:
            return int(AfterNumber);
        case TokenOther:
            return int(AfterSelectOther);
        default:
            return noAction;
        }
    };
    switch (state) {
    case ArgOpen:
        if (token == TokenRBrace)
            return EmptyArg;
        if (token == TokenArgName)
            return AfterArgName;
        return token == TokenNumber ? AfterNumber : noAction;
    case ArgId:
        if (token == TokenRBrace)
            return ArgIdClosed;
        return token == TokenComma ? ArgComma : noAction;
    case ArgComma:
        if (token == TokenArgType)
            return AfterType;
        if (token == TokenPlural)
            return AfterPlural;
        return token == TokenSelect ? AfterSelect : noAction;
    case AfterType:
        if (token == TokenComma)
            return TypeComma;
        return token == TokenRBrace ? TypeClosed : noAction;
    case TypeComma:
        if (token == TokenArgStyle)
            return AfterStyleWord;
        return token == TokenExplicitArgStyle ? AfterStylePattern : noAction;
    case AfterStyle:
        return token == TokenRBrace ? StyleClosed : noAction;
    case AfterPlural:
        return token == TokenComma ? PluralComma : noAction;
    case PluralComma:
        return token == TokenOffset ? AfterOffset : pselectorTokens();
    case AfterOffset:
        return token == TokenNumber ? OffsetNumber : noAction;
    case AfterEquals:
        return token == TokenNumber ? EqualsNumber : noAction;
    case AfterOffsetValue:
        return pselectorTokens();
    case FirstPSelector:
        return token == TokenLBrace ? FirstCaseOpen : noAction;
    case OffsetPSelector:
        return token == TokenLBrace ? OffsetCaseOpen : noAction;
    case PluralStyle:
        return token == TokenRBrace ? PluralClosed : pselectorTokens();
    case NextPSelector:
        return token == TokenLBrace ? NextCaseOpen : noAction;
    case AfterSelect:
        return token == TokenComma ? SelectComma : noAction;
    case SelectComma:
        return sselectorTokens();
    case FirstSSelector:
        return token == TokenLBrace ? FirstSelectCaseOpen : noAction;
    case SelectStyle:
        return token == TokenRBrace ? SelectClosed : sselectorTokens();
    case NextSSelector:
        return token == TokenLBrace ? NextSelectCaseOpen : noAction;
    default:
        return noAction;
    }
}

int gotoState(int state, int symbol) {
    if (isMessageState(state)) {
        switch (symbol) {
        case SymArgument:
            return AfterArgument;
        case SymNoneArg:
            return AfterNoneArg;
        case SymSimpleArg:
            return AfterSimpleArg;
        case SymPluralArg:
            return AfterPluralArg;
        case SymSelectArg:
            return AfterSelectArg;
        default:
            return noAction;
        }
    }
    switch (state) {
    case Start:
        return symbol == SymMessage ? TopMessage : noAction;
    case FirstCaseOpen:
        return FirstCaseMessage;
    case OffsetCaseOpen:
        return OffsetCaseMessage;
    case NextCaseOpen:
        return NextCaseMessage;
    case FirstSelectCaseOpen:
        return FirstSelectCaseMessage;
    case NextSelectCaseOpen:
        return NextSelectCaseMessage;
    case ArgOpen:
        return ArgId;
    case TypeComma:
        return AfterStyle;
    case PluralComma:
        switch (symbol) {
        case SymOffsetValue:
            return AfterOffsetValue;
        case SymPSelector:
            return FirstPSelector;
        case SymExplicitValue:
            return AfterExplicitValue;
        default:
            return PluralStyle;
        }
    case AfterOffsetValue:
        return symbol == SymPSelector ? OffsetPSelector : AfterExplicitValue;
    case PluralStyle:
        return symbol == SymPSelector ? NextPSelector : AfterExplicitValue;
    case SelectComma:
        switch (symbol) {
        case SymArgNameOrNumber:
            return SelectKey;
        case SymSSelector:
            return FirstSSelector;
        default:
            return SelectStyle;
        }
    case SelectStyle:
        return symbol == SymArgNameOrNumber ? SelectKey : NextSSelector;
    default:
        return noAction;
    }
}

ArgType argTypeOf(const char* word) {
    switch (word ? word[0] : 'n') {
    case 'm':
        return ArgType::Money;
    case 'd':
        return word[1] == 'a' ? ArgType::Date : ArgType::Duration;
    case 't':
        return ArgType::Time;
    default:
        return ArgType::Number;
    }
}

ArgStyle argStyleOf(const char* word) {
    const std::string_view text(word ? word : "");
    if (text == "integer")
        return ArgStyle::Integer;
    if (text == "short")
        return ArgStyle::Short;
    if (text == "long")
        return ArgStyle::Long;
    if (text == "numeric_short")
        return ArgStyle::NumericShort;
    if (text == "numeric_long")
        return ArgStyle::NumericLong;
    return ArgStyle::None;
}

MessagePart* append(MessagePart* head, MessagePart* part) {
    if (!head) {
        part->last = part;
        return part;
    }
    MessagePart* tail = head->last ? head->last : head;
    while (tail->next)
        tail = tail->next;
    tail->next = part;
    head->last = part;
    return head;
}

} // namespace

struct MessageParser::Entry {
    int state;
    int symbol;
    TokenValue token;
    MessagePart* part;
    CaseList* cases;
    CaseSelector selector;
    ArgumentId id;
    ArgStyle style;
    const char* pattern;
    std::int32_t number;
};

bool MessageParser::push(int state, int symbol) {
    if (m_top + 1 >= maxStack) {
        m_failed = true;
        m_error = "Parser stack overflow";
        return false;
    }
    ++m_top;
    Entry& entry = m_stack[m_top];
    entry.state = state;
    entry.symbol = symbol;
    entry.token = TokenValue();
    entry.part = nullptr;
    entry.cases = nullptr;
    entry.selector = CaseSelector();
    entry.id = ArgumentId();
    entry.style = ArgStyle::None;
    entry.pattern = nullptr;
    entry.number = 0;
    return true;
}

void MessageParser::syntaxError() {
    std::string text;
    for (int i = 1; i <= m_top; ++i) {
        const char* name = symbolNames[m_stack[i].symbol];
        const std::size_t room = maxStackText - text.size();
        const std::size_t wanted = std::strlen(name) + 2;
        if (wanted > room) {
            text.append(name, std::min(room, std::strlen(name)));
            text.append("; ", std::min<std::size_t>(2, maxStackText - text.size()));
            break;
        }
        text.append(name).append("; ");
    }
    m_error = std::move(text);
    m_failed = true;
}

void MessageParser::reduce(int rule) {
    const int length = rules[rule].length;
    const int lhs = rules[rule].lhs;
    if (rule == 0) {
        m_root = m_stack[m_top].part;
        return;
    }
    // The result is written in place over the first symbol it replaces (fields are read before they
    // are overwritten), which avoids copying whole entries on every reduction.
    const int base = m_top - length;
    const int next = gotoState(m_stack[base].state, lhs);
    if (length == 0 && !push(next, lhs))
        return;
    Entry* rhs = &m_stack[base + 1];
    Entry& result = m_stack[base + 1];
    MemoryPool& pool = m_pool;

    switch (rule) {
    case 1:
        result.part = append(rhs[0].part, pool.make<TextMessagePart>(rhs[1].token.text, rhs[1].token.length));
        break;
    case 2:
        result.part = append(rhs[0].part, rhs[1].part);
        break;
    case 3:
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        result.part = rhs[0].part;
        break;
    case 8:
        result.part = pool.make<NoneArg>(ArgumentId{nullptr, ++m_autoIndex}, nullptr);
        break;
    case 9:
        result.part = pool.make<NoneArg>(rhs[1].id, nullptr);
        break;
    case 10:
        result.part =
            pool.make<SimpleArg>(rhs[1].id, argTypeOf(rhs[3].token.text), rhs[5].style, rhs[5].pattern);
        break;
    case 11:
        result.part = pool.make<SimpleArg>(rhs[1].id, argTypeOf(rhs[3].token.text), ArgStyle::None, nullptr);
        break;
    case 12:
        result.part = pool.make<PluralArg>(rhs[1].id, *rhs[5].cases);
        break;
    case 13:
        result.part = pool.make<SelectArg>(rhs[1].id, *rhs[5].cases);
        break;
    case 14:
        result.cases = pool.make<CaseList>(&pool);
        result.cases->offset = rhs[0].number;
        result.cases->add(rhs[1].selector, rhs[3].part);
        break;
    case 15:
    case 22:
        result.cases = pool.make<CaseList>(&pool);
        result.cases->add(rhs[0].selector, rhs[2].part);
        break;
    case 16:
    case 23:
        result.cases = rhs[0].cases;
        result.cases->add(rhs[1].selector, rhs[3].part);
        break;
    case 17:
    case 21:
        result.number = rhs[1].token.number;
        break;
    case 18:
        result.selector = CaseSelector{nullptr, rhs[0].number, false};
        break;
    case 19:
        result.selector = CaseSelector{rhs[0].token.text, 0, false};
        break;
    case 20:
    case 25:
        result.selector = CaseSelector{nullptr, 0, true};
        break;
    case 24:
        result.selector = CaseSelector{rhs[0].id.name, rhs[0].id.index, false};
        break;
    case 26:
        result.id = ArgumentId{rhs[0].token.text, 0};
        break;
    case 27:
        result.id = ArgumentId{nullptr, rhs[0].token.number};
        m_autoIndex = std::max(m_autoIndex, rhs[0].token.number);
        break;
    case 28:
        result.style = argStyleOf(rhs[0].token.text);
        break;
    case 29:
        result.style = ArgStyle::Pattern;
        result.pattern = rhs[0].token.text ? rhs[0].token.text : pool.copyText("", 0);
        break;
    case 30: {
        const std::string placeholder = fmt::format("%{}", rhs[0].token.number);
        result.part = pool.make<NoneArg>(ArgumentId{nullptr, rhs[0].token.number},
                                         pool.copyText(placeholder.data(), placeholder.size()));
        break;
    }
    case 31: {
        const char* name = rhs[0].token.text ? rhs[0].token.text : pool.copyText("", 0);
        const std::size_t nameLength = std::strlen(name);
        auto* placeholder = static_cast<char*>(pool.allocateSmall(nameLength + 2));
        placeholder[0] = '%';
        std::memcpy(placeholder + 1, name, nameLength + 1);
        result.part = pool.make<NoneArg>(ArgumentId{name, 0}, placeholder);
        break;
    }
    default:
        break;
    }

    result.state = next;
    result.symbol = lhs;
    m_top = base + 1;
}

MessageParser::Step MessageParser::feed(int token, const TokenValue& value) {
    for (;;) {
        const int state = m_stack[m_top].state;
        const int rule = defaultReduce(state);
        if (rule != noAction) {
            reduce(rule);
            if (m_failed)
                return Step::Failed;
            continue;
        }
        const int next = shiftAction(state, token);
        if (next == acceptAction) {
            reduce(0);
            return Step::Accepted;
        }
        if (next == noAction) {
            syntaxError();
            return Step::Failed;
        }
        if (!push(next, token))
            return Step::Failed;
        m_stack[m_top].token = value;
        return Step::Shifted;
    }
}

void MessageParser::parse(const char* text, std::size_t length) {
    m_root = nullptr;
    m_failed = false;
    m_error.clear();
    m_autoIndex = -1;
    if (!text || length == 0)
        return;

    // Raw storage: entries are written when pushed, never read before.
    alignas(Entry) unsigned char storage[sizeof(Entry) * maxStack];
    m_stack = reinterpret_cast<Entry*>(storage);
    m_top = 0;
    m_stack[0] = Entry{Start, 0, {}, nullptr, nullptr, {}, {}, ArgStyle::None, nullptr, 0};

    MessageLexer lexer(text, length);
    bool lexingFailed = false;
    bool syntaxFailed = false;
    for (;;) {
        const int token = lexer.next();
        if (token == TokenEnd)
            break;
        if (token == TokenError) {
            m_failed = true;
            m_error = lexer.tokenText();
            lexingFailed = true;
            break;
        }
        TokenValue value;
        value.number = lexer.tokenNumber();
        switch (token) {
        case TokenText:
        case TokenArgName:
        case TokenArgType:
        case TokenArgStyle:
        case TokenExplicitArgStyle:
        case TokenKeyword:
        case TokenPercentArgNamed:
            if (!lexer.tokenText().empty()) {
                value.text = m_pool.copyText(lexer.tokenText().data(), lexer.tokenText().size());
                value.length = lexer.tokenText().size();
            }
            break;
        default:
            break;
        }
        if (feed(token, value) == Step::Failed) {
            syntaxFailed = true;
            break;
        }
    }
    if (!syntaxFailed) {
        const bool hadLexingError = lexingFailed;
        const Step step = feed(TokenEnd, TokenValue());
        if (step != Step::Accepted)
            m_failed = true;
        else if (hadLexingError)
            m_root = nullptr;
    }
    if (m_failed) {
        m_root = nullptr;
        m_error = fmt::format("Unexpected token '{}' at ({},{}). Stack: {}", lexer.tokenText(), lexer.line(),
                              lexer.column(), m_error);
    }
    m_stack = nullptr;
}

} // namespace F2::l10n::details

#include "engine/ui/markup/VUIParser.h"

#include "engine/ui/markup/ParseArena.h"
#include "engine/ui/markup/VUIGrammar.h"
#include "engine/ui/markup/VUIScannerState.h"
#include "engine/ui/markup/VUISyntaxNode.h"

#include <cstring>
#include <fmt/format.h>

namespace F2 {

namespace {

using Kind = VUICommandKind;

constexpr std::int32_t k(Kind kind) {
    return static_cast<std::int32_t>(kind);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Blanks and tabs go from the start of an unquoted first text piece and from the end of an unquoted last
// one; quoted pieces, placeholders and bindings are never trimmed.
void trimValue(VUISyntaxNode* value) {
    if (!value)
        return;
    auto trimmable = [](const VUISyntaxNode* node) {
        return node->kind == k(Kind::ADD_ATTRIBUTE_TEXT_VALUE) && !node->quoted && node->text;
    };
    if (trimmable(value)) {
        while (isBlank(*value->text))
            ++value->text;
    }
    VUISyntaxNode* last = value->last ? value->last : value;
    if (trimmable(last)) {
        std::size_t length = std::strlen(last->text);
        while (length > 0 && isBlank(last->text[length - 1]))
            --length;
        last->text[length] = '\0';
    }
}

} // namespace

// The LALR(1) automaton of the layout grammar with a stack of 256 entries and the tree actions.
class VUIParserEngine {
public:
    static constexpr std::int32_t stackCapacity = 256;
    static constexpr std::size_t stackTextCapacity = 512;

    VUIParserEngine(ParseArena& arena, VUIParseResult& result)
        : m_arena(arena)
        , m_result(result)
        , m_grammar(VUIGrammar::instance()) {
        m_stack = static_cast<Entry*>(arena.allocate(sizeof(Entry) * stackCapacity));
        m_stack[0] = Entry{0, 0, nullptr};
    }
    ~VUIParserEngine() { release(); }
    VUIParserEngine(const VUIParserEngine&) = delete;
    VUIParserEngine& operator=(const VUIParserEngine&) = delete;

    void feed(std::int32_t token, VUISyntaxNode* node);
    void release() {
        if (m_stack) {
            m_top = 0;
            m_arena.release(m_stack);
            m_stack = nullptr;
        }
    }

private:
    struct Entry {
        std::int32_t state;
        std::int32_t symbol;
        VUISyntaxNode* node;
    };

    VUISyntaxNode* reduce(std::int32_t rule, VUISyntaxNode** values);
    VUISyntaxNode* newNode(std::int32_t kind, std::int32_t endKind = 0) {
        auto* node = m_arena.make<VUISyntaxNode>();
        node->kind = kind;
        node->endKind = endKind;
        return node;
    }
    void overflow();
    void syntaxError();
    void emit(VUISyntaxNode* root);

    ParseArena& m_arena;
    VUIParseResult& m_result;
    const VUIGrammar& m_grammar;
    Entry* m_stack = nullptr;
    std::int32_t m_top = 0;
    std::int32_t m_acceptedKind = VUIDocument::None;
    VUISyntaxNode* m_acceptedRoot = nullptr;
};

void VUIParserEngine::feed(std::int32_t token, VUISyntaxNode* node) {
    while (m_stack) {
        const VUIGrammar::Action action = m_grammar.action(m_stack[m_top].state, token);
        switch (action.kind) {
        case VUIGrammar::ActionKind::Shift:
            if (m_top + 1 >= stackCapacity) {
                overflow();
                return;
            }
            m_stack[++m_top] = Entry{action.value, token, node};
            return;
        case VUIGrammar::ActionKind::Reduce: {
            const VUIGrammar::Rule& rule = VUIGrammar::rule(action.value);
            if (rule.length == 0 && m_top + 1 >= stackCapacity) {
                overflow();
                return;
            }
            VUISyntaxNode* values[8] = {};
            for (std::int32_t i = 0; i < rule.length; ++i)
                values[i] = m_stack[m_top - rule.length + 1 + i].node;
            VUISyntaxNode* reduced = reduce(action.value, values);
            m_top -= rule.length;
            const std::int32_t next = m_grammar.gotoState(m_stack[m_top].state, rule.lhs);
            m_stack[++m_top] = Entry{next, rule.lhs, reduced};
            break;
        }
        case VUIGrammar::ActionKind::Accept:
            emit(m_acceptedRoot);
            release();
            return;
        case VUIGrammar::ActionKind::Error:
            syntaxError();
            return;
        }
    }
}

VUISyntaxNode* VUIParserEngine::reduce(std::int32_t rule, VUISyntaxNode** v) {
    auto append = VUISyntaxNode::append;
    switch (rule) {
    case 0:
    case 1:
    case 2:
        // The document kind is fixed here; it is handed out only when the end of the input is accepted.
        m_acceptedKind = rule + 1;
        m_acceptedRoot = v[0];
        return v[0];
    case 4:
        v[0]->kind = k(Kind::ADD_PARAMS_PLACEHOLDER);
        return v[0];
    case 5:
        return append(v[0], v[2]);
    case 6:
        v[2]->kind = k(Kind::ADD_PARAMS_PLACEHOLDER);
        return append(v[0], v[2]);
    case 7:
        trimValue(v[2]);
        v[0]->kind = k(Kind::START_ATTRIBUTE);
        v[0]->endKind = k(Kind::END_ATTRIBUTE);
        v[0]->children = v[2];
        return v[0];
    case 8:
    case 12:
    case 27:
    case 32:
    case 37:
        return nullptr;
    case 9:
        v[1]->kind = k(Kind::ADD_ATTRIBUTE_TEXT_VALUE);
        return append(v[0], v[1]);
    case 10:
        return append(v[0], v[1]);
    case 11:
        v[1]->kind = k(Kind::ADD_ATTRIBUTE_PLACEHOLDER_VALUE);
        return append(v[0], v[1]);
    case 13:
    case 18: {
        auto* binding = newNode(k(Kind::START_BINDING), k(Kind::END_BINDING));
        v[1]->kind = k(rule == 13 ? Kind::SET_BINDING_ROLE : Kind::SET_BINDING_ROLE_PLACEHOLDER);
        binding->children = v[1];
        return binding;
    }
    case 14:
    case 15:
    case 19: {
        auto* binding = newNode(k(Kind::START_BINDING), k(Kind::END_BINDING));
        v[2]->kind = k(rule == 14   ? Kind::SET_BINDING_COL_INDEX
                       : rule == 15 ? Kind::SET_BINDING_COL_NAME
                                    : Kind::SET_BINDING_COL_INDEX_PLACEHOLDER);
        binding->children = v[2];
        return binding;
    }
    case 16:
    case 17:
    case 20:
    case 21:
    case 22:
    case 23: {
        auto* binding = newNode(k(Kind::START_BINDING), k(Kind::END_BINDING));
        v[2]->kind = k(rule == 16 || rule == 22   ? Kind::SET_BINDING_COL_INDEX
                       : rule == 17 || rule == 23 ? Kind::SET_BINDING_COL_NAME
                                                  : Kind::SET_BINDING_COL_INDEX_PLACEHOLDER);
        const bool rolePlaceholder = rule == 21 || rule == 22 || rule == 23;
        v[4]->kind = k(rolePlaceholder ? Kind::SET_BINDING_ROLE_PLACEHOLDER : Kind::SET_BINDING_ROLE);
        binding->children = append(v[2], v[4]);
        return binding;
    }
    case 24:
        v[0]->kind = k(Kind::START_ELEMENT);
        v[0]->endKind = k(Kind::END_ELEMENT);
        v[0]->children = append(append(v[2], v[4]), v[6]);
        return v[0];
    case 25:
        v[0]->kind = k(Kind::SET_ELEMENT_NAME);
        return v[0];
    case 26:
        v[0]->kind = k(Kind::SET_ELEMENT_NAME_PLACEHOLDER);
        return v[0];
    case 28:
    case 29:
    case 38:
    case 43:
    case 44:
        return append(v[0], v[1]);
    case 30:
        v[1]->kind = k(Kind::ADD_CONTENT_PLACEHOLDER);
        return append(v[0], v[1]);
    case 31:
    case 45:
        return v[0];
    case 33:
        v[0]->kind = k(Kind::START_TEMPLATE_INSTANTIATION);
        v[0]->endKind = k(Kind::END_TEMPLATE_INSTANTIATION);
        v[0]->children = append(append(v[2], v[4]), v[6]);
        return v[0];
    case 34:
        v[0]->kind = k(Kind::ADD_TEMPLATE_PLACEHOLDER);
        return v[0];
    case 35: {
        // A list that starts with a vertical line starts with an empty argument.
        VUISyntaxNode* list = v[0] ? v[0] : newNode(k(Kind::ADD_TEMPLATE_PLACEHOLDER));
        v[2]->kind = k(Kind::ADD_TEMPLATE_PLACEHOLDER);
        return append(list, v[2]);
    }
    case 36: {
        VUISyntaxNode* list = v[0] ? v[0] : newNode(k(Kind::ADD_TEMPLATE_PLACEHOLDER));
        return append(list, newNode(k(Kind::ADD_TEMPLATE_PLACEHOLDER)));
    }
    case 40:
        v[1]->kind = k(Kind::START_TEMPLATE);
        v[1]->endKind = k(Kind::END_TEMPLATE);
        v[1]->children = append(v[4], v[6]);
        return v[1];
    default:
        // Rules with one symbol on the right pass it up.
        return v[0];
    }
}

void VUIParserEngine::overflow() {
    release();
    m_result.m_error = true;
    m_result.m_stackOverflow = true;
}

void VUIParserEngine::syntaxError() {
    std::string stack;
    for (std::int32_t i = 1; i <= m_top && stack.size() < stackTextCapacity - 1; ++i) {
        stack += VUIGrammar::symbolName(m_stack[i].symbol);
        stack += "; ";
    }
    if (stack.size() > stackTextCapacity - 1)
        stack.resize(stackTextCapacity - 1);
    release();
    m_result.m_message = std::move(stack);
    m_result.m_error = true;
}

void VUIParserEngine::emit(VUISyntaxNode* root) {
    m_result.m_documentKind = m_acceptedKind;
    VUIDocument& events = *m_result.m_events;
    events.setKind(m_acceptedKind);
    if (!root)
        return;
    std::size_t capacity = 32;
    std::size_t depth = 0;
    auto** walk = static_cast<VUISyntaxNode**>(m_arena.allocate(capacity * sizeof(VUISyntaxNode*)));
    walk[depth++] = root;
    while (depth > 0) {
        VUISyntaxNode* node = walk[depth - 1];
        if (node->kind) {
            events.append(static_cast<Kind>(node->kind), node->text);
            node->kind = 0;
        }
        if (node->children) {
            if (depth == capacity) {
                capacity *= 2;
                walk =
                    static_cast<VUISyntaxNode**>(m_arena.reallocate(walk, capacity * sizeof(VUISyntaxNode*)));
            }
            walk[depth++] = node->children;
            node->children = nullptr;
            continue;
        }
        if (node->endKind)
            events.append(static_cast<Kind>(node->endKind), node->text);
        if (node->next)
            walk[depth - 1] = node->next;
        else
            --depth;
    }
    m_arena.release(walk);
}

VUIParseResult VUIParser::parseDocument(ParseArena& arena, const char* text, std::size_t length) {
    VUIParseResult result(arena);
    if (!text || length == 0)
        return result;
    {
        VUIScannerState scanner(arena, text, length);
        VUIParserEngine engine(arena, result);
        while (!result.m_error) {
            const std::int32_t kind = scanner.nextToken();
            if (kind == VUI_TOKEN_EOF)
                break;
            if (kind == VUI_TOKEN_ERROR) {
                result.m_error = true;
                result.m_lexicalError = true;
                result.m_message = scanner.tokenText() ? scanner.tokenText() : "";
                break;
            }
            if (kind == VUI_TOKEN_SKIP)
                continue;
            auto* node = arena.make<VUISyntaxNode>();
            node->quoted = scanner.tokenQuoted();
            if (const char* tokenText = scanner.tokenText())
                node->text = arena.copyText(tokenText, std::strlen(tokenText));
            engine.feed(kind, node);
        }
        if (!result.m_error)
            engine.feed(VUI_TOKEN_EOF, nullptr);
        if (result.m_error) {
            const char* shown =
                scanner.tokenText() ? scanner.tokenText() : vuiTokenDisplayText(scanner.tokenKind());
            if (result.m_stackOverflow) {
                result.m_message = fmt::format("Parser stack overflow at ({1},{2}), consuming '{0}'.", shown,
                                               scanner.line(), scanner.column());
            } else if (result.m_lexicalError) {
                result.m_message = fmt::format("Unexpected symbol '{}' at ({},{}).", shown, scanner.line(),
                                               scanner.column());
            } else {
                result.m_message = fmt::format("Unexpected token '{}' at ({},{}). Stack: {}", shown,
                                               scanner.line(), scanner.column(), result.m_message);
            }
            result.m_documentKind = VUIDocument::None;
            result.m_events = std::make_unique<VUIDocument>();
        }
    }
    arena.tearDown();
    return result;
}

} // namespace F2

#include "engine/ui/styles/KatanaParser.h"

#include "engine/ui/markup/MonotonicArena.h"
#include "engine/ui/styles/KatanaGrammar.h"
#include "engine/ui/styles/KatanaScanner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <strings.h>

namespace {

// Reports of the parser go to standard output, a line each.
void report(const char* message) {
    std::fputs(message, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

template <typename T> T* make(KatanaParser* parser) {
    return new (parser->arena->allocate(sizeof(T))) T{};
}

constexpr const char* modePrefixes[] = {
    "",
    "@-internal-rule ",
    "@-internal-keyframe-rule ",
    "@-internal-keyframe-key-list ",
    "@-internal-media-list ",
    "@-internal-value ",
    "@-internal-selector ",
    "@-internal-decls ",
};

enum PseudoClass { PseudoClassPlain, PseudoClassElement, PseudoClassPage };

struct PseudoEntry {
    const char* name;
    PseudoClass kind;
};

// Sorted by name; the type code of an entry is its position plus 2 (1 is the unknown type).
constexpr PseudoEntry plainPseudos[] = {
    {"-internal-list-box", PseudoClassPlain},
    {"-internal-media-controls-cast-button", PseudoClassElement},
    {"-internal-media-controls-overlay-cast-button", PseudoClassElement},
    {"-internal-spatial-navigation-focus", PseudoClassPlain},
    {"-webkit-any-link", PseudoClassPlain},
    {"-webkit-autofill", PseudoClassPlain},
    {"-webkit-drag", PseudoClassPlain},
    {"-webkit-full-page-media", PseudoClassPlain},
    {"-webkit-full-screen", PseudoClassPlain},
    {"-webkit-full-screen-ancestor", PseudoClassPlain},
    {"-webkit-full-screen-document", PseudoClassPlain},
    {"-webkit-resizer", PseudoClassElement},
    {"-webkit-scrollbar", PseudoClassElement},
    {"-webkit-scrollbar-button", PseudoClassElement},
    {"-webkit-scrollbar-corner", PseudoClassElement},
    {"-webkit-scrollbar-thumb", PseudoClassElement},
    {"-webkit-scrollbar-track", PseudoClassElement},
    {"-webkit-scrollbar-track-piece", PseudoClassElement},
    {"active", PseudoClassPlain},
    {"after", PseudoClassElement},
    {"backdrop", PseudoClassElement},
    {"before", PseudoClassElement},
    {"checked", PseudoClassPlain},
    {"content", PseudoClassElement},
    {"corner-present", PseudoClassPlain},
    {"cue", PseudoClassElement},
    {"decrement", PseudoClassPlain},
    {"default", PseudoClassPlain},
    {"disabled", PseudoClassPlain},
    {"double-button", PseudoClassPlain},
    {"empty", PseudoClassPlain},
    {"enabled", PseudoClassPlain},
    {"end", PseudoClassPlain},
    {"first", PseudoClassPage},
    {"first-child", PseudoClassPlain},
    {"first-letter", PseudoClassElement},
    {"first-line", PseudoClassElement},
    {"first-of-type", PseudoClassPlain},
    {"focus", PseudoClassPlain},
    {"future", PseudoClassPlain},
    {"horizontal", PseudoClassPlain},
    {"host", PseudoClassPlain},
    {"hover", PseudoClassPlain},
    {"in-range", PseudoClassPlain},
    {"increment", PseudoClassPlain},
    {"indeterminate", PseudoClassPlain},
    {"invalid", PseudoClassPlain},
    {"last-child", PseudoClassPlain},
    {"last-of-type", PseudoClassPlain},
    {"left", PseudoClassPage},
    {"link", PseudoClassPlain},
    {"no-button", PseudoClassPlain},
    {"only-child", PseudoClassPlain},
    {"only-of-type", PseudoClassPlain},
    {"optional", PseudoClassPlain},
    {"out-of-range", PseudoClassPlain},
    {"past", PseudoClassPlain},
    {"read-only", PseudoClassPlain},
    {"read-write", PseudoClassPlain},
    {"required", PseudoClassPlain},
    {"right", PseudoClassPage},
    {"root", PseudoClassPlain},
    {"scope", PseudoClassPlain},
    {"selection", PseudoClassElement},
    {"shadow", PseudoClassElement},
    {"single-button", PseudoClassPlain},
    {"start", PseudoClassPlain},
    {"target", PseudoClassPlain},
    {"unresolved", PseudoClassPlain},
    {"valid", PseudoClassPlain},
    {"vertical", PseudoClassPlain},
    {"visited", PseudoClassPlain},
    {"window-inactive", PseudoClassPlain},
};
constexpr std::int32_t plainPseudoCount = sizeof(plainPseudos) / sizeof(plainPseudos[0]);

// Codes after the plain table.
constexpr PseudoEntry functionalPseudos[] = {
    {"-webkit-any(", PseudoClassPlain},
    {"cue(", PseudoClassElement},
    {"host(", PseudoClassPlain},
    {"host-context(", PseudoClassPlain},
    {"lang(", PseudoClassPlain},
    {"not(", PseudoClassPlain},
    {"nth-child(", PseudoClassPlain},
    {"nth-last-child(", PseudoClassPlain},
    {"nth-last-of-type(", PseudoClassPlain},
    {"nth-of-type(", PseudoClassPlain},
};

bool equalsNoCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

// Binary search over the length of the given name, confirmed by a comparison of the whole names.
template <std::size_t N> std::int32_t findPseudo(const PseudoEntry (&table)[N], const char* name) {
    const std::size_t length = std::strlen(name);
    std::size_t low = 0;
    std::size_t high = N;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const int order = std::strncmp(table[middle].name, name, length);
        if (order == 0) {
            return equalsNoCase(table[middle].name, name) ? static_cast<std::int32_t>(middle) : -1;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

constexpr std::int32_t contentPseudoType = 2 + 23;
constexpr std::int32_t castButtonPseudoType = 2 + 1;

static_assert(plainPseudoCount == 73);
static_assert(std::string_view(plainPseudos[contentPseudoType - 2].name) == "content");
static_assert(std::string_view(plainPseudos[castButtonPseudoType - 2].name) ==
              "-internal-media-controls-cast-button");

} // namespace

const char* katana_copy_text(KatanaParser* parser, const char* text, std::size_t length) {
    if (!text)
        return nullptr;
    auto* copy = static_cast<char*>(parser->arena->allocate(length + 1));
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

namespace {

const char* copyToken(KatanaParser* parser, const KatanaToken* token) {
    return token ? katana_copy_text(parser, token->text, token->length) : nullptr;
}

} // namespace

katana_array* katana_new_array(KatanaParser* parser) {
    return make<katana_array>(parser);
}

void katana_array_add(KatanaParser* parser, void* item, katana_array* array) {
    if (array->length == array->capacity) {
        const unsigned int capacity = array->capacity ? array->capacity * 2 : 2;
        array->data = static_cast<void**>(parser->arena->reallocate(array->data, capacity * sizeof(void*)));
        array->capacity = capacity;
    }
    array->data[array->length++] = item;
}

void katana_array_insert_at(KatanaParser* parser, void* item, unsigned int index, katana_array* array) {
    if (!item)
        return;
    katana_array_add(parser, item, array);
    if (index >= array->length)
        return;
    std::memmove(array->data + index + 1, array->data + index, (array->length - 1 - index) * sizeof(void*));
    array->data[index] = item;
}

void katana_add_error(KatanaParser* parser, std::int32_t line, const char* message) {
    auto* error = make<katana_error>(parser);
    error->line = line;
    error->message = katana_copy_text(parser, message, std::strlen(message));
    katana_array_add(parser, error, &parser->output->errors);
}

void katana_start_declarations(KatanaParser* parser) {
    parser->parsed_declarations = katana_new_array(parser);
}

void katana_drop_declarations(KatanaParser* parser) {
    katana_start_declarations(parser);
}

namespace {

katana_array* takeDeclarations(KatanaParser* parser) {
    katana_array* taken = parser->parsed_declarations;
    katana_start_declarations(parser);
    return taken;
}

} // namespace

katana_rule* katana_new_style_rule(KatanaParser* parser, katana_array* selectors) {
    if (!selectors)
        return nullptr;
    auto* rule = make<katana_style_rule>(parser);
    rule->base = {"style", KatanaRuleStyle};
    rule->selectors = selectors;
    rule->declarations = takeDeclarations(parser);
    return &rule->base;
}

katana_rule* katana_new_font_face_rule(KatanaParser* parser) {
    auto* rule = make<katana_font_face_rule>(parser);
    rule->base = {"font-face", KatanaRuleFontFace};
    rule->declarations = takeDeclarations(parser);
    return &rule->base;
}

katana_rule* katana_new_import_rule(KatanaParser* parser, const KatanaToken* href, katana_array* medias) {
    auto* rule = make<katana_import_rule>(parser);
    rule->base = {"import", KatanaRuleImport};
    rule->href = copyToken(parser, href);
    rule->medias = medias;
    return &rule->base;
}

katana_rule* katana_new_media_rule(KatanaParser* parser, katana_array* medias, katana_array* rules) {
    if (!medias || !rules)
        return nullptr;
    auto* rule = make<katana_media_rule>(parser);
    rule->base = {"media", KatanaRuleMedia};
    rule->medias = medias;
    rule->rules = rules;
    return &rule->base;
}

katana_rule* katana_new_keyframes_rule(KatanaParser* parser, const KatanaToken* name,
                                       katana_array* keyframes) {
    auto* rule = make<katana_keyframes_rule>(parser);
    rule->base = {"keyframes", KatanaRuleKeyframes};
    rule->name = copyToken(parser, name);
    rule->keyframes = keyframes;
    return &rule->base;
}

katana_keyframe* katana_new_keyframe(KatanaParser* parser, katana_array* keys) {
    auto* keyframe = make<katana_keyframe>(parser);
    keyframe->selectors = keys;
    keyframe->declarations = takeDeclarations(parser);
    return keyframe;
}

bool katana_add_declaration(KatanaParser* parser, const KatanaToken* property, katana_array* values,
                            bool important) {
    auto* declaration = make<katana_declaration>(parser);
    declaration->property = copyToken(parser, property);
    declaration->values = values;
    declaration->important = important;
    if (values && values->length)
        declaration->raw = katana_print_values(parser, values);
    katana_array_add(parser, declaration, parser->parsed_declarations);
    return true;
}

katana_media_query* katana_new_media_query(KatanaParser* parser, KatanaMediaQueryRestrictor restrictor,
                                           const KatanaToken* type, katana_array* expressions) {
    auto* query = make<katana_media_query>(parser);
    query->restrictor = restrictor;
    if (type) {
        const std::string lowered = katana_lowered(type->text, type->length);
        query->type = katana_copy_text(parser, lowered.data(), lowered.size());
    }
    query->expressions = expressions ? expressions : katana_new_array(parser);
    return query;
}

katana_media_query_exp* katana_new_media_query_exp(KatanaParser* parser, const KatanaToken* feature,
                                                   katana_array* values) {
    if (!feature)
        return nullptr;
    auto* expression = make<katana_media_query_exp>(parser);
    const std::string lowered = katana_lowered(feature->text, feature->length);
    expression->feature = katana_copy_text(parser, lowered.data(), lowered.size());
    expression->values = values;
    if (values && values->length)
        expression->raw = katana_print_values(parser, values);
    return expression;
}

katana_value* katana_new_value(KatanaParser* parser) {
    return make<katana_value>(parser);
}

katana_value* katana_new_number_value(KatanaParser* parser, const KatanaToken* token, KatanaValueUnit unit) {
    return katana_new_signed_number_value(parser, 1, token, unit);
}

katana_value* katana_new_signed_number_value(KatanaParser* parser, int sign, const KatanaToken* token,
                                             KatanaValueUnit unit) {
    auto* value = katana_new_value(parser);
    value->unit = unit;
    value->fValue = sign * token->number;
    if (sign == 1) {
        value->raw = copyToken(parser, token);
    } else {
        std::string raw = "-";
        raw.append(token->text, token->length);
        value->raw = katana_copy_text(parser, raw.data(), raw.size());
    }
    return value;
}

void katana_negate_value(KatanaParser* parser, katana_value* value, int sign) {
    value->fValue *= sign;
    value->iValue *= sign;
    if (sign < 0 && value->raw) {
        std::string raw = "-";
        raw += value->raw;
        value->raw = katana_copy_text(parser, raw.data(), raw.size());
    }
}

katana_value* katana_new_identifier_value(KatanaParser* parser, const KatanaToken* token) {
    auto* value = katana_new_value(parser);
    value->id = 0x100010;
    value->unit = KATANA_VALUE_IDENT;
    value->string = copyToken(parser, token);
    return value;
}

katana_value* katana_new_operator_value(KatanaParser* parser, char op) {
    auto* value = katana_new_value(parser);
    value->unit = KATANA_VALUE_PARSER_OPERATOR;
    value->op = op;
    return value;
}

katana_value* katana_new_function_value(KatanaParser* parser, const KatanaToken* name, katana_array* args) {
    auto* value = katana_new_value(parser);
    value->unit = KATANA_VALUE_PARSER_FUNCTION;
    value->function = make<katana_value_function>(parser);
    value->function->name = copyToken(parser, name);
    value->function->args = args;
    return value;
}

katana_value* katana_new_list_value(KatanaParser* parser, katana_array* values) {
    auto* value = katana_new_value(parser);
    value->unit = KATANA_VALUE_PARSER_LIST;
    value->list = values;
    return value;
}

void katana_set_value_string(KatanaParser* parser, katana_value* value, const KatanaToken* token) {
    value->string = copyToken(parser, token);
}

katana_selector* katana_new_selector(KatanaParser* parser) {
    auto* selector = make<katana_selector>(parser);
    selector->data = make<katana_selector_data>(parser);
    return selector;
}

katana_qualified_name* katana_new_qualified_name(KatanaParser* parser, const char* prefix, const char* local,
                                                 const char* uri) {
    auto* name = make<katana_qualified_name>(parser);
    name->prefix = prefix ? katana_copy_text(parser, prefix, std::strlen(prefix)) : nullptr;
    name->local = local ? katana_copy_text(parser, local, std::strlen(local)) : nullptr;
    name->uri = uri ? katana_copy_text(parser, uri, std::strlen(uri)) : nullptr;
    return name;
}

katana_selector* katana_new_tag_selector(KatanaParser* parser, const KatanaToken* name,
                                         katana_selector* tagHistory) {
    katana_selector* selector = katana_new_selector(parser);
    selector->match = KatanaSelectorMatchTag;
    const std::string local(name->text, name->length);
    selector->tag = katana_new_qualified_name(parser, nullptr, local.c_str(), parser->default_namespace);
    selector->tagHistory = tagHistory;
    return selector;
}

void katana_set_selector_value(KatanaParser* parser, katana_selector* selector, const KatanaToken* token) {
    selector->data->value = copyToken(parser, token);
}

void katana_set_selector_argument(KatanaParser* parser, katana_selector* selector, const KatanaToken* token,
                                  int sign) {
    std::string argument = sign == 1 ? "" : "-";
    argument.append(token->text, token->length);
    selector->data->argument = katana_copy_text(parser, argument.data(), argument.size());
}

void katana_set_selector_list(KatanaParser* parser, katana_selector* selector, katana_array* selectors) {
    selector->data->selectors = selectors;
}

bool katana_is_content_pseudo_element(const katana_selector* selector) {
    return selector && selector->match == KatanaSelectorMatchPseudoElement &&
           selector->pseudo == contentPseudoType;
}

katana_selector* katana_rewrite_specifiers(KatanaParser* parser, katana_selector* specifiers,
                                           katana_selector* newSpecifier) {
    if (katana_is_content_pseudo_element(newSpecifier)) {
        katana_selector* end = newSpecifier;
        while (end->tagHistory)
            end = end->tagHistory;
        end->relation = KatanaSelectorRelationSubSelector;
        end->tagHistory = specifiers;
        return newSpecifier;
    }
    if (katana_is_content_pseudo_element(specifiers)) {
        newSpecifier->tagHistory = specifiers->tagHistory;
        newSpecifier->relation = KatanaSelectorRelationSubSelector;
        specifiers->tagHistory = newSpecifier;
        specifiers->relation = KatanaSelectorRelationSubSelector;
        return specifiers;
    }
    katana_selector* end = specifiers;
    while (end->tagHistory)
        end = end->tagHistory;
    end->relation = KatanaSelectorRelationSubSelector;
    end->tagHistory = newSpecifier;
    return specifiers;
}

void katana_append_tag_history(KatanaParser*, katana_selector* chain, katana_selector* selector,
                               KatanaSelectorRelation relation) {
    katana_selector* end = chain;
    while (end->tagHistory)
        end = end->tagHistory;
    end->relation = relation;
    end->tagHistory = selector;
}

void katana_add_rule(KatanaParser* parser, katana_rule* rule) {
    if (!rule)
        return;
    katana_stylesheet* sheet = parser->output->stylesheet;
    katana_array_add(parser, rule, rule->type == KatanaRuleImport ? &sheet->imports : &sheet->rules);
}

void katana_classify_pseudo(KatanaParser*, katana_selector* selector) {
    const auto match = selector->match;
    if ((match != KatanaSelectorMatchPseudoClass && match != KatanaSelectorMatchPseudoElement &&
         match != KatanaSelectorMatchPagePseudoClass) ||
        !selector->data->value)
        return;
    const char* name = selector->data->value;
    const bool functional = selector->data->argument || selector->data->selectors;
    std::int32_t type = KatanaPseudoUnknown;
    PseudoClass kind = PseudoClassPlain;
    if (functional) {
        if (std::int32_t index = findPseudo(functionalPseudos, name); index >= 0) {
            type = 2 + plainPseudoCount + index;
            kind = functionalPseudos[index].kind;
        }
    } else if (std::int32_t index = findPseudo(plainPseudos, name); index >= 0) {
        type = 2 + index;
        kind = plainPseudos[index].kind;
    }
    if (type == KatanaPseudoUnknown && std::strlen(name) >= 8 && std::strncmp(name, "-webkit-", 8) == 0) {
        type = castButtonPseudoType;
        kind = PseudoClassElement;
    }
    selector->pseudo = type;
    if (type == KatanaPseudoUnknown)
        return;
    const bool page = kind == PseudoClassPage;
    if (page != (match == KatanaSelectorMatchPagePseudoClass)) {
        selector->pseudo = KatanaPseudoUnknown;
    } else if (match == KatanaSelectorMatchPseudoClass && kind == PseudoClassElement) {
        const bool legacy = std::strcmp(name, "before") == 0 || std::strcmp(name, "after") == 0 ||
                            std::strcmp(name, "first-line") == 0 || std::strcmp(name, "first-letter") == 0;
        if (legacy)
            selector->match = KatanaSelectorMatchPseudoElement;
        else
            selector->pseudo = KatanaPseudoUnknown;
    } else if (match == KatanaSelectorMatchPseudoElement && kind != PseudoClassElement) {
        selector->pseudo = KatanaPseudoUnknown;
    }
}

unsigned int katana_selector_specificity(const katana_selector* chain) {
    unsigned int total = 0;
    for (const katana_selector* selector = chain; selector; selector = selector->tagHistory) {
        unsigned int addend = 0;
        switch (selector->match) {
        case KatanaSelectorMatchId:
            addend = 0x10000;
            break;
        case KatanaSelectorMatchTag:
            addend =
                selector->tag && selector->tag->local && !equalsNoCase(selector->tag->local, "*") ? 1 : 0;
            break;
        case KatanaSelectorMatchUnknown:
            break;
        default:
            addend = 0x100;
            break;
        }
        const unsigned int sum = total + addend;
        if ((sum & 0xff0000) < (total & 0xff0000))
            total = (total & 0xffff) | 0xff0000;
        else if ((sum & 0xff00) < (total & 0xff00))
            total = (total & 0xff00ff) | 0xff00;
        else if ((sum & 0xff) < (total & 0xff))
            total = (total & 0xffff00) | 0xff;
        else
            total = sum;
    }
    return total;
}

const char* katana_print_values(KatanaParser* parser, katana_array* values) {
    std::string text;
    if (!values)
        return katana_copy_text(parser, "", 0);
    for (unsigned int i = 0; i < values->length; ++i) {
        const auto* value = static_cast<const katana_value*>(values->data[i]);
        char piece[256] = {};
        const KatanaValueUnit unit = value->unit;
        if ((unit >= KATANA_VALUE_NUMBER && unit <= KATANA_VALUE_KHZ) ||
            (unit >= KATANA_VALUE_DPPX && unit <= KATANA_VALUE_DPCM) ||
            (unit >= KATANA_VALUE_TURN && unit <= KATANA_VALUE_CHS)) {
            std::snprintf(piece, sizeof(piece), "%s", value->raw ? value->raw : "");
        } else if (unit == KATANA_VALUE_STRING || unit == KATANA_VALUE_IDENT) {
            std::snprintf(piece, sizeof(piece), "%s", value->string ? value->string : "");
        } else if (unit == KATANA_VALUE_URI) {
            std::snprintf(piece, sizeof(piece), "url(%s)", value->string ? value->string : "");
        } else if (unit == KATANA_VALUE_PARSER_OPERATOR) {
            std::snprintf(piece, sizeof(piece), value->op == '=' ? " %c" : " %c ", value->op);
        } else if (unit == KATANA_VALUE_PARSER_HEXCOLOR) {
            std::snprintf(piece, sizeof(piece), "#%s", value->string ? value->string : "");
        } else if (unit == KATANA_VALUE_PARSER_FUNCTION) {
            std::snprintf(piece, sizeof(piece), "%s%s)", value->function->name,
                          katana_print_values(parser, value->function->args));
        } else if (unit == KATANA_VALUE_PARSER_LIST) {
            std::snprintf(piece, sizeof(piece), "%s", katana_print_values(parser, value->list));
        } else {
            report("KATANA: Unknown Value unit.");
        }
        text += piece;
        const bool last = i + 1 == values->length;
        if (!last && unit != KATANA_VALUE_PARSER_OPERATOR) {
            const auto* following = static_cast<const katana_value*>(values->data[i + 1]);
            const bool beforeOperator = following->unit == KATANA_VALUE_PARSER_OPERATOR;
            if (!beforeOperator || i + 2 == values->length)
                text += ' ';
        }
    }
    return katana_copy_text(parser, text.data(), text.size());
}

katana_output* katana_parse_text(const char* text, std::size_t length, KatanaParserMode mode) {
    if (mode < KatanaParserModeStylesheet || mode > KatanaParserModeDeclarationList) {
        report("Whoops, not support yet!");
        return nullptr;
    }
    if (!text && mode == KatanaParserModeStylesheet)
        return nullptr;
    auto* arena = new F2::MonotonicArena;
    KatanaParser parser{};
    parser.arena = arena;
    parser.default_namespace = "*";
    std::string prefixed;
    const char* scanned = text;
    std::size_t scannedLength = length;
    if (mode != KatanaParserModeStylesheet) {
        prefixed = modePrefixes[mode];
        if (text)
            prefixed.append(text, length);
        scanned = prefixed.data();
        scannedLength = prefixed.size();
    }
    KatanaScanner scanner(*arena, scanned, scannedLength);
    KatanaSourcePosition position{1, 1};
    parser.scanner = &scanner;
    parser.position = &position;
    auto* output = make<katana_output>(&parser);
    output->mode = mode;
    output->stylesheet = make<katana_stylesheet>(&parser);
    output->arena = arena;
    parser.output = output;
    katana_start_declarations(&parser);
    KatanaGrammar(parser).parse(mode);
    if (mode == KatanaParserModeDeclarationList)
        output->declarations = parser.parsed_declarations;
    return output;
}

void katana_release_output(katana_output* output) {
    if (!output)
        return;
    // Every record of the output lives in its arena, the output included.
    delete output->arena;
}

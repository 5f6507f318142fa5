#include "engine/ui/styles/KatanaGrammar.h"

#include "engine/ui/styles/KatanaParser.h"

#include <cstring>
#include <string>

namespace {

bool equalsNoCase(const KatanaToken& token, const char* word) {
    return katana_equals_no_case(token.text, token.length, word);
}

// The value unit of a numeric token, or unknown for any other token.
KatanaValueUnit numericUnit(std::int32_t type) {
    switch (type) {
    case KATANA_CSS_INTEGER:
    case KATANA_CSS_FLOATTOKEN:
        return KATANA_VALUE_NUMBER;
    case KATANA_CSS_PERCENTAGE:
        return KATANA_VALUE_PERCENTAGE;
    case KATANA_CSS_EMS:
        return KATANA_VALUE_EMS;
    case KATANA_CSS_QEMS:
        return KATANA_VALUE_PARSER_Q_EMS;
    case KATANA_CSS_EXS:
        return KATANA_VALUE_EXS;
    case KATANA_CSS_REMS:
        return KATANA_VALUE_REMS;
    case KATANA_CSS_CHS:
        return KATANA_VALUE_CHS;
    case KATANA_CSS_PXS:
        return KATANA_VALUE_PX;
    case KATANA_CSS_CMS:
        return KATANA_VALUE_CM;
    case KATANA_CSS_MMS:
        return KATANA_VALUE_MM;
    case KATANA_CSS_INS:
        return KATANA_VALUE_IN;
    case KATANA_CSS_PTS:
        return KATANA_VALUE_PT;
    case KATANA_CSS_PCS:
        return KATANA_VALUE_PC;
    case KATANA_CSS_DEGS:
        return KATANA_VALUE_DEG;
    case KATANA_CSS_RADS:
        return KATANA_VALUE_RAD;
    case KATANA_CSS_GRADS:
        return KATANA_VALUE_GRAD;
    case KATANA_CSS_TURNS:
        return KATANA_VALUE_TURN;
    case KATANA_CSS_MSECS:
        return KATANA_VALUE_MS;
    case KATANA_CSS_SECS:
        return KATANA_VALUE_S;
    case KATANA_CSS_HERTZ:
        return KATANA_VALUE_HZ;
    case KATANA_CSS_KHERTZ:
        return KATANA_VALUE_KHZ;
    case KATANA_CSS_VW:
        return KATANA_VALUE_VW;
    case KATANA_CSS_VH:
        return KATANA_VALUE_VH;
    case KATANA_CSS_VMIN:
        return KATANA_VALUE_VMIN;
    case KATANA_CSS_VMAX:
        return KATANA_VALUE_VMAX;
    case KATANA_CSS_DPPX:
        return KATANA_VALUE_DPPX;
    case KATANA_CSS_DPI:
        return KATANA_VALUE_DPI;
    case KATANA_CSS_DPCM:
        return KATANA_VALUE_DPCM;
    case KATANA_CSS_FR:
        return KATANA_VALUE_FR;
    default:
        return KATANA_VALUE_UNKNOWN;
    }
}

bool isFunctionToken(std::int32_t type) {
    switch (type) {
    case KATANA_CSS_FUNCTION:
    case KATANA_CSS_ANYFUNCTION:
    case KATANA_CSS_CUEFUNCTION:
    case KATANA_CSS_NOTFUNCTION:
    case KATANA_CSS_CALCFUNCTION:
    case KATANA_CSS_MINFUNCTION:
    case KATANA_CSS_MAXFUNCTION:
    case KATANA_CSS_HOSTFUNCTION:
    case KATANA_CSS_HOSTCONTEXTFUNCTION:
        return true;
    default:
        return false;
    }
}

// Tokens that open something the skipping must pass as a whole, and what closes it.
char closerOf(std::int32_t type) {
    if (isFunctionToken(type) || type == '(')
        return ')';
    if (type == '[')
        return ']';
    if (type == '{')
        return '}';
    return 0;
}

} // namespace

KatanaGrammar::KatanaGrammar(KatanaParser& parser)
    : m_parser(parser) {
    for (;;) {
        m_tokens.push_back(parser.scanner->next());
        if (m_tokens.back().type == KATANA_CSS_END)
            break;
    }
}

const KatanaToken& KatanaGrammar::peek(std::size_t ahead) const {
    const std::size_t index = m_position + ahead;
    return m_tokens[index < m_tokens.size() ? index : m_tokens.size() - 1];
}

bool KatanaGrammar::skipWhitespace() {
    bool skipped = false;
    while (type() == KATANA_CSS_WHITESPACE) {
        advance();
        skipped = true;
    }
    return skipped;
}

bool KatanaGrammar::enter() {
    if (m_depth >= maximumDepth) {
        if (!m_tooDeep)
            error("Nesting deeper than 1000 levels");
        m_tooDeep = true;
        return false;
    }
    ++m_depth;
    return true;
}

void KatanaGrammar::error(const char* message) {
    katana_add_error(&m_parser, token().line, message);
}

void KatanaGrammar::failed(const char* message) {
    if (m_tooDeep)
        m_tooDeep = false;
    else
        error(message);
}

void KatanaGrammar::parse(KatanaParserMode mode) {
    katana_output* output = m_parser.output;
    if (mode == KatanaParserModeStylesheet) {
        stylesheet();
    } else {
        // The internal prefix selects the entry rule.
        advance();
        skipWhitespace();
        switch (mode) {
        case KatanaParserModeRule:
            output->rule = rule(false);
            break;
        case KatanaParserModeKeyframeRule:
            output->keyframe = keyframe();
            break;
        case KatanaParserModeKeyframeKeyList:
            output->values = keyList();
            break;
        case KatanaParserModeMediaList:
            output->medias = mediaList();
            break;
        case KatanaParserModeValue:
            output->values = expression();
            break;
        case KatanaParserModeSelector:
            output->selectors = selectorList();
            break;
        case KatanaParserModeDeclarationList:
            declarationList();
            break;
        default:
            break;
        }
        skipWhitespace();
        if (type() != KATANA_CSS_END) {
            failed("Unexpected content after the end");
            if (mode != KatanaParserModeDeclarationList)
                output->result = nullptr;
        } else if (!output->result && mode != KatanaParserModeDeclarationList && output->errors.length == 0) {
            error(mode == KatanaParserModeSelector    ? "Invalid selector"
                  : mode == KatanaParserModeValue     ? "Invalid value"
                  : mode == KatanaParserModeMediaList ? "Invalid media list"
                                                      : "Invalid rule");
        }
    }
    if (m_parser.scanner->sawUnterminated())
        error("Unexpected end of style sheet");
}

void KatanaGrammar::stylesheet() {
    skipWhitespace();
    if (type() == KATANA_CSS_CHARSET_SYM) {
        advance();
        skipWhitespace();
        if (type() == KATANA_CSS_STRING) {
            const KatanaToken encoding = token();
            advance();
            skipWhitespace();
            if (type() == ';') {
                advance();
                m_parser.output->stylesheet->encoding =
                    katana_copy_text(&m_parser, encoding.text, encoding.length);
            } else {
                error("Invalid @charset rule");
                skipStatement(false, true);
            }
        } else {
            error("Invalid @charset rule");
            skipStatement(false, true);
        }
    }
    for (;;) {
        while (type() == KATANA_CSS_WHITESPACE || type() == KATANA_CSS_SGML_CD)
            advance();
        if (type() == KATANA_CSS_END)
            return;
        katana_add_rule(&m_parser, rule(false));
    }
}

katana_rule* KatanaGrammar::rule(bool inBlock) {
    switch (type()) {
    case KATANA_CSS_IMPORT_SYM:
        return importRule(inBlock);
    case KATANA_CSS_MEDIA_SYM:
        return mediaRule(inBlock);
    case KATANA_CSS_FONT_FACE_SYM:
        return fontFaceRule(inBlock);
    case KATANA_CSS_KEYFRAMES_SYM:
        return keyframesRule(inBlock);
    case KATANA_CSS_PAGE_SYM:
    case KATANA_CSS_SUPPORTS_SYM:
    case KATANA_CSS_NAMESPACE_SYM:
    case KATANA_CSS_ATKEYWORD:
        skipStatement(inBlock, true);
        return nullptr;
    case KATANA_CSS_CHARSET_SYM:
    case KATANA_INTERNAL_DECLS_SYM:
    case KATANA_INTERNAL_MEDIALIST_SYM:
    case KATANA_INTERNAL_RULE_SYM:
    case KATANA_INTERNAL_SELECTOR_SYM:
    case KATANA_INTERNAL_VALUE_SYM:
    case KATANA_INTERNAL_KEYFRAME_RULE_SYM:
    case KATANA_INTERNAL_KEYFRAME_KEY_LIST_SYM:
    case KATANA_INTERNAL_SUPPORTS_CONDITION_SYM:
        error("Invalid rule");
        skipStatement(inBlock, true);
        return nullptr;
    default:
        return styleRule(inBlock);
    }
}

katana_rule* KatanaGrammar::styleRule(bool inBlock) {
    const std::size_t start = m_position;
    katana_array* selectors = selectorList();
    if (!selectors || type() != '{') {
        failed("Invalid selector");
        m_position = start;
        skipStatement(inBlock, false);
        return nullptr;
    }
    advance();
    declarationList();
    closeBlock();
    return katana_new_style_rule(&m_parser, selectors);
}

katana_rule* KatanaGrammar::importRule(bool inBlock) {
    const std::size_t start = m_position;
    advance();
    skipWhitespace();
    if (type() != KATANA_CSS_STRING && type() != KATANA_CSS_URI) {
        return failAtRule("Invalid @import rule", start, inBlock);
    }
    const KatanaToken href = token();
    advance();
    skipWhitespace();
    katana_array* medias = mediaList();
    if (type() == ';') {
        advance();
    } else if (type() != KATANA_CSS_END) {
        return failAtRule("Invalid @import rule", start, inBlock);
    }
    return katana_new_import_rule(&m_parser, &href, medias);
}

katana_rule* KatanaGrammar::mediaRule(bool inBlock) {
    const std::size_t start = m_position;
    advance();
    skipWhitespace();
    katana_array* medias = mediaList();
    if (type() != '{') {
        return failAtRule("Invalid @media rule", start, inBlock);
    }
    advance();
    if (!enter())
        return failAtRule("Invalid @media rule", start, inBlock);
    katana_array* rules = blockRules();
    leave();
    closeBlock();
    return katana_new_media_rule(&m_parser, medias, rules);
}

katana_rule* KatanaGrammar::fontFaceRule(bool inBlock) {
    const std::size_t start = m_position;
    advance();
    skipWhitespace();
    if (type() != '{') {
        return failAtRule("Invalid @font-face rule", start, inBlock);
    }
    advance();
    declarationList();
    closeBlock();
    return katana_new_font_face_rule(&m_parser);
}

katana_rule* KatanaGrammar::keyframesRule(bool inBlock) {
    const std::size_t start = m_position;
    advance();
    skipWhitespace();
    if (type() != KATANA_CSS_IDENT && type() != KATANA_CSS_STRING) {
        return failAtRule("Invalid @keyframes rule", start, inBlock);
    }
    const KatanaToken name = token();
    advance();
    skipWhitespace();
    if (type() != '{') {
        return failAtRule("Invalid @keyframes rule", start, inBlock);
    }
    advance();
    katana_array* keyframes = katana_new_array(&m_parser);
    for (;;) {
        skipWhitespace();
        if (type() == '}' || type() == KATANA_CSS_END)
            break;
        const std::size_t frameStart = m_position;
        if (katana_keyframe* frame = keyframe()) {
            katana_array_add(&m_parser, frame, keyframes);
        } else {
            failed("Invalid keyframe");
            m_position = frameStart;
            skipStatement(true, false);
        }
    }
    closeBlock();
    return katana_new_keyframes_rule(&m_parser, &name, keyframes);
}

katana_keyframe* KatanaGrammar::keyframe() {
    katana_array* keys = keyList();
    skipWhitespace();
    if (!keys || type() != '{')
        return nullptr;
    advance();
    declarationList();
    closeBlock();
    return katana_new_keyframe(&m_parser, keys);
}

katana_array* KatanaGrammar::keyList() {
    katana_array* keys = katana_new_array(&m_parser);
    for (;;) {
        skipWhitespace();
        const KatanaToken key = token();
        if (key.type == KATANA_CSS_IDENT) {
            katana_array_add(&m_parser, katana_new_identifier_value(&m_parser, &key), keys);
        } else if (key.type == KATANA_CSS_PERCENTAGE || key.type == KATANA_CSS_INTEGER ||
                   key.type == KATANA_CSS_FLOATTOKEN) {
            katana_array_add(&m_parser, katana_new_number_value(&m_parser, &key, numericUnit(key.type)),
                             keys);
        } else {
            return nullptr;
        }
        advance();
        skipWhitespace();
        if (type() != ',')
            return keys;
        advance();
    }
}

katana_array* KatanaGrammar::blockRules() {
    katana_array* rules = katana_new_array(&m_parser);
    for (;;) {
        while (type() == KATANA_CSS_WHITESPACE || type() == KATANA_CSS_SGML_CD)
            advance();
        if (type() == '}' || type() == KATANA_CSS_END)
            return rules;
        if (katana_rule* inner = rule(true))
            katana_array_add(&m_parser, inner, rules);
    }
}

// ---- Selectors ----

katana_array* KatanaGrammar::selectorList() {
    katana_array* selectors = katana_new_array(&m_parser);
    for (;;) {
        katana_selector* chain = selector();
        if (!chain)
            return nullptr;
        chain->specificity = katana_selector_specificity(chain);
        katana_array_add(&m_parser, chain, selectors);
        skipWhitespace();
        if (type() != ',')
            return selectors;
        advance();
        skipWhitespace();
    }
}

bool KatanaGrammar::startsCompound() const {
    switch (type()) {
    case KATANA_CSS_IDENT:
    case KATANA_CSS_IDSEL:
    case KATANA_CSS_HEX:
    case '*':
    case '|':
    case '.':
    case '[':
    case ':':
        return true;
    default:
        return false;
    }
}

katana_selector* KatanaGrammar::selector() {
    katana_selector* chain = compound();
    if (!chain)
        return nullptr;
    for (;;) {
        const bool blank = skipWhitespace();
        KatanaSelectorRelation relation = KatanaSelectorRelationDescendant;
        if (type() == '>' || type() == '+' || type() == '~') {
            relation = type() == '>'   ? KatanaSelectorRelationChild
                       : type() == '+' ? KatanaSelectorRelationDirectAdjacent
                                       : KatanaSelectorRelationIndirectAdjacent;
            advance();
            skipWhitespace();
        } else if (type() == '/' && peek(1).type == KATANA_CSS_IDENT && equalsNoCase(peek(1), "deep") &&
                   peek(2).type == '/') {
            relation = KatanaSelectorRelationShadowDeep;
            advance();
            advance();
            advance();
            skipWhitespace();
        } else if (!blank || !startsCompound()) {
            return chain;
        }
        katana_selector* left = chain;
        chain = compound();
        if (!chain)
            return nullptr;
        katana_append_tag_history(&m_parser, chain, left, relation);
    }
}

katana_selector* KatanaGrammar::compound() {
    katana_selector* tag = nullptr;
    bool hasTag = false;
    KatanaToken tagName;
    const char* prefix = nullptr;
    std::string prefixText;
    if (type() == KATANA_CSS_IDENT || type() == '*' || type() == '|') {
        hasTag = true;
        if (type() != '|' && peek(1).type == '|') {
            prefixText.assign(token().text, token().length);
            prefix = prefixText.c_str();
            advance();
        } else if (type() == '|') {
            prefix = "";
        }
        if (type() == '|') {
            advance();
            if (type() != KATANA_CSS_IDENT && type() != '*')
                return nullptr;
        }
        tagName = token();
        advance();
    }
    katana_selector* specifiers = nullptr;
    for (;;) {
        katana_selector* specifier = nullptr;
        const std::int32_t kind = type();
        if (kind == KATANA_CSS_IDSEL || kind == KATANA_CSS_HEX) {
            // An id may not start with a digit.
            if (token().length == 0 || (token().text[0] >= '0' && token().text[0] <= '9'))
                return nullptr;
            specifier = katana_new_selector(&m_parser);
            specifier->match = KatanaSelectorMatchId;
            katana_set_selector_value(&m_parser, specifier, &token());
            advance();
        } else if (kind == '.') {
            advance();
            if (type() != KATANA_CSS_IDENT)
                return nullptr;
            specifier = katana_new_selector(&m_parser);
            specifier->match = KatanaSelectorMatchClass;
            katana_set_selector_value(&m_parser, specifier, &token());
            advance();
        } else if (kind == '[') {
            specifier = attributeSelector();
            if (!specifier)
                return nullptr;
        } else if (kind == ':') {
            specifier = pseudoSelector();
            if (!specifier)
                return nullptr;
        } else {
            break;
        }
        specifiers = specifiers ? katana_rewrite_specifiers(&m_parser, specifiers, specifier) : specifier;
    }
    if (!hasTag)
        return specifiers;
    tag = katana_new_tag_selector(&m_parser, &tagName, specifiers);
    if (prefix)
        tag->tag->prefix = katana_copy_text(&m_parser, prefix, std::strlen(prefix));
    return tag;
}

katana_selector* KatanaGrammar::attributeSelector() {
    advance();
    skipWhitespace();
    const char* prefix = nullptr;
    std::string prefixText;
    if ((type() == KATANA_CSS_IDENT || type() == '*') && peek(1).type == '|') {
        prefixText.assign(token().text, token().length);
        prefix = prefixText.c_str();
        advance();
        advance();
    } else if (type() == '|') {
        prefix = "";
        advance();
    }
    if (type() != KATANA_CSS_IDENT)
        return nullptr;
    katana_selector* selector = katana_new_selector(&m_parser);
    const std::string name(token().text, token().length);
    selector->data->attribute = katana_new_qualified_name(&m_parser, prefix, name.c_str(), nullptr);
    advance();
    skipWhitespace();
    switch (type()) {
    case ']':
        selector->match = KatanaSelectorMatchAttributeSet;
        advance();
        return selector;
    case '=':
        selector->match = KatanaSelectorMatchAttributeExact;
        break;
    case KATANA_CSS_INCLUDES:
        selector->match = KatanaSelectorMatchAttributeList;
        break;
    case KATANA_CSS_DASHMATCH:
        selector->match = KatanaSelectorMatchAttributeHyphen;
        break;
    case KATANA_CSS_CONTAINS:
        selector->match = KatanaSelectorMatchAttributeContain;
        break;
    case KATANA_CSS_BEGINSWITH:
        selector->match = KatanaSelectorMatchAttributeBegin;
        break;
    case KATANA_CSS_ENDSWITH:
        selector->match = KatanaSelectorMatchAttributeEnd;
        break;
    default:
        return nullptr;
    }
    advance();
    skipWhitespace();
    if (type() != KATANA_CSS_IDENT && type() != KATANA_CSS_STRING)
        return nullptr;
    katana_set_selector_value(&m_parser, selector, &token());
    advance();
    skipWhitespace();
    if (type() != ']')
        return nullptr;
    advance();
    return selector;
}

katana_selector* KatanaGrammar::pseudoSelector() {
    advance();
    KatanaSelectorMatch match = KatanaSelectorMatchPseudoClass;
    if (type() == ':') {
        match = KatanaSelectorMatchPseudoElement;
        advance();
    }
    katana_selector* selector = katana_new_selector(&m_parser);
    selector->match = match;
    const KatanaToken name = token();
    const std::string lower = katana_lowered(name.text, name.length);
    selector->data->value = katana_copy_text(&m_parser, lower.data(), lower.size());
    if (name.type == KATANA_CSS_IDENT) {
        advance();
    } else if (name.type == KATANA_CSS_NOTFUNCTION || name.type == KATANA_CSS_ANYFUNCTION ||
               name.type == KATANA_CSS_CUEFUNCTION || name.type == KATANA_CSS_HOSTFUNCTION ||
               name.type == KATANA_CSS_HOSTCONTEXTFUNCTION) {
        // Nested selectors: one simple selector for not(, a list for the others.
        advance();
        skipWhitespace();
        if (!enter())
            return nullptr;
        katana_array* nested = nullptr;
        if (name.type == KATANA_CSS_NOTFUNCTION) {
            if (katana_selector* inner = compound()) {
                inner->specificity = katana_selector_specificity(inner);
                nested = katana_new_array(&m_parser);
                katana_array_add(&m_parser, inner, nested);
            }
        } else {
            nested = selectorList();
        }
        leave();
        skipWhitespace();
        if (!nested || type() != ')')
            return nullptr;
        advance();
        katana_set_selector_list(&m_parser, selector, nested);
    } else if (name.type == KATANA_CSS_FUNCTION) {
        // nth-child( and the like: an a·n+b expression, a (signed) number or a word.
        advance();
        skipWhitespace();
        int sign = 1;
        if (type() == '-' || type() == '+') {
            sign = type() == '-' ? -1 : 1;
            advance();
            if (type() != KATANA_CSS_INTEGER && type() != KATANA_CSS_NTH)
                return nullptr;
        }
        const std::int32_t kind = type();
        if (kind != KATANA_CSS_NTH && kind != KATANA_CSS_INTEGER && kind != KATANA_CSS_IDENT &&
            kind != KATANA_CSS_DIMEN)
            return nullptr;
        katana_set_selector_argument(&m_parser, selector, &token(), sign);
        advance();
        skipWhitespace();
        if (type() != ')')
            return nullptr;
        advance();
    } else {
        return nullptr;
    }
    katana_classify_pseudo(&m_parser, selector);
    return selector;
}

// ---- Declarations and values ----

void KatanaGrammar::declarationList() {
    for (;;) {
        skipWhitespace();
        if (type() == '}' || type() == KATANA_CSS_END)
            return;
        if (type() == ';') {
            advance();
            continue;
        }
        const std::size_t start = m_position;
        if (!declaration()) {
            failed("Invalid declaration");
            // Skipping starts over at the declaration, so that brackets opened in it are passed whole.
            m_position = start;
            skipDeclaration();
        }
    }
}

bool KatanaGrammar::declaration() {
    if (type() != KATANA_CSS_IDENT)
        return false;
    const KatanaToken property = token();
    advance();
    skipWhitespace();
    if (type() != ':')
        return false;
    advance();
    skipWhitespace();
    katana_array* values = expression();
    if (!values)
        return false;
    bool important = false;
    if (type() == KATANA_CSS_IMPORTANT_SYM) {
        important = true;
        advance();
        skipWhitespace();
    }
    if (type() != ';' && type() != '}' && type() != KATANA_CSS_END)
        return false;
    return katana_add_declaration(&m_parser, &property, values, important);
}

bool KatanaGrammar::startsTerm() const {
    const std::int32_t kind = type();
    if (numericUnit(kind) != KATANA_VALUE_UNKNOWN || isFunctionToken(kind))
        return true;
    switch (kind) {
    case '+':
    case '-':
    case KATANA_CSS_DIMEN:
    case KATANA_CSS_STRING:
    case KATANA_CSS_IDENT:
    case KATANA_CSS_URI:
    case KATANA_CSS_UNICODERANGE:
    case KATANA_CSS_HEX:
        return true;
    default:
        return false;
    }
}

katana_array* KatanaGrammar::expression() {
    katana_array* values = katana_new_array(&m_parser);
    katana_value* first = term();
    if (!first)
        return nullptr;
    katana_array_add(&m_parser, first, values);
    for (;;) {
        if (type() == '/' || type() == ',') {
            katana_array_add(&m_parser, katana_new_operator_value(&m_parser, static_cast<char>(type())),
                             values);
            advance();
            skipWhitespace();
            katana_value* next = term();
            if (!next)
                return nullptr;
            katana_array_add(&m_parser, next, values);
        } else if (startsTerm()) {
            katana_value* next = term();
            if (!next)
                return nullptr;
            katana_array_add(&m_parser, next, values);
        } else {
            return values;
        }
    }
}

katana_value* KatanaGrammar::term() {
    int sign = 1;
    if (type() == '+' || type() == '-') {
        sign = type() == '-' ? -1 : 1;
        advance();
        if (numericUnit(type()) == KATANA_VALUE_UNKNOWN && type() != KATANA_CSS_DIMEN)
            return nullptr;
    }
    const KatanaToken current = token();
    katana_value* value = nullptr;
    if (const KatanaValueUnit unit = numericUnit(current.type); unit != KATANA_VALUE_UNKNOWN) {
        value = katana_new_number_value(&m_parser, &current, unit);
        if (current.type == KATANA_CSS_INTEGER) {
            value->isInt = true;
            const double whole = current.number;
            value->iValue = whole >= 9.2e18 ? INT64_MAX : static_cast<std::int64_t>(whole);
        }
        katana_negate_value(&m_parser, value, sign);
    } else {
        switch (current.type) {
        case KATANA_CSS_DIMEN:
            value = katana_new_value(&m_parser);
            value->unit = KATANA_VALUE_DIMENSION;
            if (sign < 0) {
                std::string text = "-";
                text.append(current.text, current.length);
                value->string = katana_copy_text(&m_parser, text.data(), text.size());
            } else {
                katana_set_value_string(&m_parser, value, &current);
            }
            break;
        case KATANA_CSS_STRING:
        case KATANA_CSS_URI:
        case KATANA_CSS_UNICODERANGE:
        case KATANA_CSS_HEX:
            value = katana_new_value(&m_parser);
            value->unit = current.type == KATANA_CSS_STRING ? KATANA_VALUE_STRING
                          : current.type == KATANA_CSS_URI  ? KATANA_VALUE_URI
                          : current.type == KATANA_CSS_HEX  ? KATANA_VALUE_PARSER_HEXCOLOR
                                                            : KATANA_VALUE_UNICODE_RANGE;
            katana_set_value_string(&m_parser, value, &current);
            break;
        case KATANA_CSS_IDENT:
            value = katana_new_identifier_value(&m_parser, &current);
            break;
        default:
            if (isFunctionToken(current.type)) {
                value = function();
                if (!value)
                    return nullptr;
                skipWhitespace();
                return value;
            }
            return nullptr;
        }
    }
    advance();
    skipWhitespace();
    return value;
}

katana_value* KatanaGrammar::function() {
    const KatanaToken name = token();
    advance();
    skipWhitespace();
    if (!enter())
        return nullptr;
    katana_array* args = nullptr;
    if (type() != ')' && type() != KATANA_CSS_END) {
        args = expression();
        if (!args) {
            leave();
            return nullptr;
        }
    }
    leave();
    if (type() == ')') {
        advance();
    } else if (type() == KATANA_CSS_END) {
        error("Unexpected end of style sheet");
    } else {
        return nullptr;
    }
    return katana_new_function_value(&m_parser, &name, args);
}

// ---- Media queries ----

katana_array* KatanaGrammar::mediaList() {
    katana_array* medias = katana_new_array(&m_parser);
    skipWhitespace();
    if (type() == '{' || type() == ';' || type() == KATANA_CSS_END)
        return medias;
    for (;;) {
        katana_array_add(&m_parser, mediaQuery(), medias);
        skipWhitespace();
        if (type() != ',')
            return medias;
        advance();
        skipWhitespace();
    }
}

// An invalid query becomes one that never matches: "not all".
katana_media_query* KatanaGrammar::mediaQuery() {
    const std::size_t start = m_position;
    KatanaMediaQueryRestrictor restrictor = KatanaMediaQueryRestrictorNone;
    const KatanaToken* mediaType = nullptr;
    KatanaToken typeToken;
    katana_array* expressions = nullptr;
    bool valid = true;
    if (type() == '(') {
        expressions = mediaExpressionList();
        valid = expressions != nullptr;
    } else {
        if (type() == KATANA_CSS_MEDIA_ONLY || type() == KATANA_CSS_MEDIA_NOT) {
            restrictor = type() == KATANA_CSS_MEDIA_ONLY ? KatanaMediaQueryRestrictorOnly
                                                         : KatanaMediaQueryRestrictorNot;
            advance();
            skipWhitespace();
        }
        if (type() == KATANA_CSS_IDENT) {
            typeToken = token();
            mediaType = &typeToken;
            advance();
            skipWhitespace();
            if (type() == KATANA_CSS_MEDIA_AND) {
                advance();
                skipWhitespace();
                expressions = mediaExpressionList();
                valid = expressions != nullptr;
            }
        } else {
            valid = false;
        }
    }
    skipWhitespace();
    if (valid && type() != ',' && type() != '{' && type() != ';' && type() != KATANA_CSS_END)
        valid = false;
    if (valid)
        return katana_new_media_query(&m_parser, restrictor, mediaType, expressions);
    m_position = start;
    failed("Invalid media query");
    skipToMediaQueryEnd();
    KatanaToken all;
    all.text = "all";
    all.length = 3;
    return katana_new_media_query(&m_parser, KatanaMediaQueryRestrictorNot, &all, nullptr);
}

katana_array* KatanaGrammar::mediaExpressionList() {
    katana_array* expressions = katana_new_array(&m_parser);
    for (;;) {
        katana_media_query_exp* expression = mediaExpression();
        if (!expression)
            return nullptr;
        katana_array_add(&m_parser, expression, expressions);
        skipWhitespace();
        if (type() != KATANA_CSS_MEDIA_AND)
            return expressions;
        advance();
        skipWhitespace();
    }
}

katana_media_query_exp* KatanaGrammar::mediaExpression() {
    if (type() != '(')
        return nullptr;
    advance();
    skipWhitespace();
    if (type() != KATANA_CSS_IDENT)
        return nullptr;
    const KatanaToken feature = token();
    advance();
    skipWhitespace();
    katana_array* values = nullptr;
    if (type() == ':') {
        advance();
        skipWhitespace();
        values = expression();
        if (!values)
            return nullptr;
        skipWhitespace();
    }
    if (type() != ')')
        return nullptr;
    advance();
    return katana_new_media_query_exp(&m_parser, &feature, values);
}

// ---- Recovery ----

katana_rule* KatanaGrammar::failAtRule(const char* message, std::size_t start, bool inBlock) {
    failed(message);
    m_position = start;
    skipStatement(inBlock, true);
    return nullptr;
}

// The "}" of a block, or the end of the text, which closes it too.
void KatanaGrammar::closeBlock() {
    if (type() == '}')
        advance();
    else
        error("Unexpected end of style sheet");
}

bool KatanaGrammar::atBlockEnd(bool inBlock) const {
    return type() == KATANA_CSS_END || (inBlock && type() == '}');
}

void KatanaGrammar::skipBlock() {
    // At an opening token: skip to its closer, nested pairs included.
    std::vector<char> closers;
    closers.push_back(closerOf(type()));
    advance();
    while (!closers.empty()) {
        const std::int32_t kind = type();
        if (kind == KATANA_CSS_END) {
            error("Unexpected end of style sheet");
            return;
        }
        if (kind == closers.back()) {
            closers.pop_back();
        } else if (char closer = closerOf(kind)) {
            closers.push_back(closer);
        }
        advance();
    }
}

void KatanaGrammar::skipDeclaration() {
    for (;;) {
        const std::int32_t kind = type();
        if (kind == KATANA_CSS_END || kind == '}')
            return;
        if (kind == ';') {
            advance();
            return;
        }
        if (closerOf(kind))
            skipBlock();
        else
            advance();
    }
}

// To the end of a statement: through its first block, or, for an at-rule, also to a ";" (consumed). The end
// of the enclosing block is not passed.
void KatanaGrammar::skipStatement(bool inBlock, bool atRule) {
    for (;;) {
        if (atBlockEnd(inBlock))
            return;
        if (atRule && type() == ';') {
            advance();
            return;
        }
        if (type() == '{') {
            skipBlock();
            return;
        }
        if (closerOf(type()))
            skipBlock();
        else
            advance();
    }
}

void KatanaGrammar::skipToMediaQueryEnd() {
    for (;;) {
        const std::int32_t kind = type();
        if (kind == ',' || kind == '{' || kind == ';' || kind == KATANA_CSS_END)
            return;
        if (kind == '(' || kind == '[' || isFunctionToken(kind))
            skipBlock();
        else
            advance();
    }
}

#pragma once

// The records of one CSS parse: plain structures that the style-sheet loader, the value compiler and the
// selector compiler read and then release with the whole output (katana_release_output). Every record,
// text and item storage lives in the output's arena; texts are NUL-terminated copies.

#include <cstdint>

namespace F2 {
class MonotonicArena;
}

enum KatanaParserMode : std::int32_t {
    KatanaParserModeStylesheet = 0,
    KatanaParserModeRule = 1,
    KatanaParserModeKeyframeRule = 2,
    KatanaParserModeKeyframeKeyList = 3,
    KatanaParserModeMediaList = 4,
    KatanaParserModeValue = 5,
    KatanaParserModeSelector = 6,
    KatanaParserModeDeclarationList = 7,
};

enum KatanaRuleType : std::int32_t {
    KatanaRuleUnkown = 0,
    KatanaRuleStyle = 1,
    KatanaRuleImport = 2,
    KatanaRuleMedia = 3,
    KatanaRuleFontFace = 4,
    KatanaRuleKeyframes = 6,
};

enum KatanaValueUnit : std::int32_t {
    KATANA_VALUE_UNKNOWN = 0,
    KATANA_VALUE_NUMBER = 1,
    KATANA_VALUE_PERCENTAGE = 2,
    KATANA_VALUE_EMS = 3,
    KATANA_VALUE_EXS = 4,
    KATANA_VALUE_PX = 5,
    KATANA_VALUE_CM = 6,
    KATANA_VALUE_MM = 7,
    KATANA_VALUE_IN = 8,
    KATANA_VALUE_PT = 9,
    KATANA_VALUE_PC = 10,
    KATANA_VALUE_DEG = 11,
    KATANA_VALUE_RAD = 12,
    KATANA_VALUE_GRAD = 13,
    KATANA_VALUE_MS = 14,
    KATANA_VALUE_S = 15,
    KATANA_VALUE_HZ = 16,
    KATANA_VALUE_KHZ = 17,
    KATANA_VALUE_DIMENSION = 18,
    KATANA_VALUE_STRING = 19,
    KATANA_VALUE_URI = 20,
    KATANA_VALUE_IDENT = 21,
    KATANA_VALUE_VW = 26,
    KATANA_VALUE_VH = 27,
    KATANA_VALUE_VMIN = 28,
    KATANA_VALUE_VMAX = 29,
    KATANA_VALUE_DPPX = 30,
    KATANA_VALUE_DPI = 31,
    KATANA_VALUE_DPCM = 32,
    KATANA_VALUE_FR = 33,
    KATANA_VALUE_UNICODE_RANGE = 102,
    KATANA_VALUE_PARSER_OPERATOR = 103,
    KATANA_VALUE_PARSER_INTEGER = 104,
    KATANA_VALUE_PARSER_HEXCOLOR = 105,
    KATANA_VALUE_TURN = 107,
    KATANA_VALUE_REMS = 108,
    KATANA_VALUE_CHS = 109,
    KATANA_VALUE_PARSER_FUNCTION = 0x100001,
    KATANA_VALUE_PARSER_LIST = 0x100002,
    KATANA_VALUE_PARSER_Q_EMS = 0x100003,
};

enum KatanaSelectorMatch : std::int32_t {
    KatanaSelectorMatchUnknown = 0,
    KatanaSelectorMatchTag = 1,
    KatanaSelectorMatchId = 2,
    KatanaSelectorMatchClass = 3,
    KatanaSelectorMatchPseudoClass = 4,
    KatanaSelectorMatchPseudoElement = 5,
    KatanaSelectorMatchPagePseudoClass = 6,
    KatanaSelectorMatchAttributeExact = 7,
    KatanaSelectorMatchAttributeSet = 8,
    KatanaSelectorMatchAttributeList = 9,
    KatanaSelectorMatchAttributeHyphen = 10,
    KatanaSelectorMatchAttributeContain = 11,
    KatanaSelectorMatchAttributeBegin = 12,
    KatanaSelectorMatchAttributeEnd = 13,
};

enum KatanaSelectorRelation : std::int32_t {
    KatanaSelectorRelationSubSelector = 0,
    KatanaSelectorRelationDescendant = 1,
    KatanaSelectorRelationChild = 2,
    KatanaSelectorRelationDirectAdjacent = 3,
    KatanaSelectorRelationIndirectAdjacent = 4,
    KatanaSelectorRelationShadowPseudo = 5,
    KatanaSelectorRelationShadowDeep = 6,
};

// Pseudo types that matter outside the classification: unknown, and the content pseudo-element.
enum KatanaPseudoType : std::int32_t {
    KatanaPseudoNotParsed = 0,
    KatanaPseudoUnknown = 1,
};

enum KatanaMediaQueryRestrictor : std::int32_t {
    KatanaMediaQueryRestrictorNone = 0,
    KatanaMediaQueryRestrictorOnly = 1,
    KatanaMediaQueryRestrictorNot = 2,
};

struct katana_array {
    void** data;
    unsigned int length;
    unsigned int capacity;
};

struct katana_error {
    std::int32_t line;
    const char* message;
};

struct katana_stylesheet {
    const char* encoding;
    katana_array rules;
    katana_array imports;
};

struct katana_rule {
    const char* name;
    KatanaRuleType type;
};

struct katana_style_rule {
    katana_rule base;
    katana_array* selectors;
    katana_array* declarations;
};

struct katana_import_rule {
    katana_rule base;
    const char* href;
    katana_array* medias;
};

struct katana_media_rule {
    katana_rule base;
    katana_array* medias;
    katana_array* rules;
};

struct katana_font_face_rule {
    katana_rule base;
    katana_array* declarations;
};

struct katana_keyframes_rule {
    katana_rule base;
    const char* name;
    katana_array* keyframes;
};

struct katana_keyframe {
    // The keys as values ("from", "to", percentages).
    katana_array* selectors;
    katana_array* declarations;
};

struct katana_media_query {
    KatanaMediaQueryRestrictor restrictor;
    // Lower-cased, or null.
    const char* type;
    katana_array* expressions;
};

struct katana_media_query_exp {
    // Lower-cased.
    const char* feature;
    katana_array* values;
    const char* raw;
};

struct katana_declaration {
    // Letter case kept.
    const char* property;
    katana_array* values;
    const char* string;
    bool important;
    const char* raw;
};

struct katana_value_function {
    // With the opening parenthesis: "rgba(".
    const char* name;
    // Null for "name()".
    katana_array* args;
};

struct katana_value {
    // 0, or 0x100010 for identifiers.
    std::int32_t id;
    bool isInt;
    double fValue;
    std::int64_t iValue;
    // Strings, identifiers, URIs, hex colours (without "#"), other dimensions, unicode ranges.
    const char* string;
    katana_value_function* function;
    katana_array* list;
    char op;
    KatanaValueUnit unit;
    // The source text of numbers ("-13", "20ms").
    const char* raw;
};

struct katana_qualified_name {
    const char* prefix;
    const char* local;
    const char* uri;
};

struct katana_selector_data {
    // Id, class, attribute value or lower-cased pseudo name ("hover", "nth-child(").
    const char* value;
    std::int32_t a;
    std::int32_t b;
    katana_qualified_name* attribute;
    // The argument of a functional pseudo-class ("2n+1", "odd").
    const char* argument;
    // The nested selector chains of "not(" and its kind.
    katana_array* selectors;
};

// One simple selector. A chain runs from the rightmost compound leftwards; within a compound the type
// selector comes first, then the others in source order, each linked to the next by tagHistory.
struct katana_selector {
    unsigned int specificity;
    KatanaSelectorMatch match;
    std::int32_t pseudo;
    KatanaSelectorRelation relation;
    katana_qualified_name* tag;
    katana_selector_data* data;
    katana_selector* tagHistory;
};

struct katana_output {
    katana_stylesheet* stylesheet;
    // By mode: a rule (1), a keyframe (2), values (3, 5), media queries (4), selectors (6), declarations (7).
    union {
        void* result;
        katana_rule* rule;
        katana_keyframe* keyframe;
        katana_array* values;
        katana_array* medias;
        katana_array* selectors;
        katana_array* declarations;
    };
    KatanaParserMode mode;
    // katana_error entries.
    katana_array errors;
    F2::MonotonicArena* arena;
};

#pragma once

// The CSS parser: the entry that runs a parse in one of eight modes, the constructors through which the
// grammar builds the parse tree, the printing of value lists and the release of a whole output.

#include "engine/ui/styles/KatanaTypes.h"

#include <cstddef>
#include <cstdint>

class KatanaScanner;
struct KatanaToken;

struct KatanaSourcePosition {
    std::int32_t line;
    std::int32_t column;
};

// The context of one parse.
struct KatanaParser {
    F2::MonotonicArena* arena;
    katana_output* output;
    KatanaScanner* scanner;
    // The declarations collected until a rule takes them.
    katana_array* parsed_declarations;
    KatanaSourcePosition* position;
    const char* default_namespace;
};

// Parses `length` bytes of CSS in the given mode. Modes 1-7 parse the text behind their internal prefix
// ("@-internal-rule " ... "@-internal-decls "). Syntax errors are recovered from as CSS 2.1 says (the
// faulty declaration, rule or block is skipped) and recorded in the output's errors with their line.
// Nesting deeper than the parser allows fails the declaration, rule or media query that holds it, with one
// error. Null for a mode above 7 ("Whoops, not support yet!" on standard output) and for a null text in mode
// 0.
katana_output* katana_parse_text(const char* text, std::size_t length, KatanaParserMode mode);
// Frees the whole output; null does nothing.
void katana_release_output(katana_output* output);
// The printed form of a value list (a declaration's raw text): numbers by their source text, URIs as
// url(...), operators as " , ", hex colours with "#"; a unit it cannot print is reported on standard
// output as "KATANA: Unknown Value unit." and gives nothing.
const char* katana_print_values(KatanaParser* parser, katana_array* values);
// Ids 0x10000, classes, pseudo-classes, pseudo-elements and attribute selectors 0x100, type selectors
// other than "*" 1, each field saturating at 0xFF.
unsigned int katana_selector_specificity(const katana_selector* chain);

// Arrays (item storage from the parse's arena; the first growth makes room for 2, later ones double).
katana_array* katana_new_array(KatanaParser* parser);
void katana_array_add(KatanaParser* parser, void* item, katana_array* array);
void katana_array_insert_at(KatanaParser* parser, void* item, unsigned int index, katana_array* array);
const char* katana_copy_text(KatanaParser* parser, const char* text, std::size_t length);

// Record constructors used by the grammar.
katana_rule* katana_new_style_rule(KatanaParser* parser, katana_array* selectors);
katana_rule* katana_new_font_face_rule(KatanaParser* parser);
katana_rule* katana_new_import_rule(KatanaParser* parser, const KatanaToken* href, katana_array* medias);
katana_rule* katana_new_media_rule(KatanaParser* parser, katana_array* medias, katana_array* rules);
katana_rule* katana_new_keyframes_rule(KatanaParser* parser, const KatanaToken* name,
                                       katana_array* keyframes);
katana_keyframe* katana_new_keyframe(KatanaParser* parser, katana_array* keys);
bool katana_add_declaration(KatanaParser* parser, const KatanaToken* property, katana_array* values,
                            bool important);
void katana_start_declarations(KatanaParser* parser);
void katana_drop_declarations(KatanaParser* parser);
katana_media_query* katana_new_media_query(KatanaParser* parser, KatanaMediaQueryRestrictor restrictor,
                                           const KatanaToken* type, katana_array* expressions);
katana_media_query_exp* katana_new_media_query_exp(KatanaParser* parser, const KatanaToken* feature,
                                                   katana_array* values);
katana_value* katana_new_value(KatanaParser* parser);
katana_value* katana_new_number_value(KatanaParser* parser, const KatanaToken* token, KatanaValueUnit unit);
katana_value* katana_new_signed_number_value(KatanaParser* parser, int sign, const KatanaToken* token,
                                             KatanaValueUnit unit);
void katana_negate_value(KatanaParser* parser, katana_value* value, int sign);
katana_value* katana_new_identifier_value(KatanaParser* parser, const KatanaToken* token);
katana_value* katana_new_operator_value(KatanaParser* parser, char op);
katana_value* katana_new_function_value(KatanaParser* parser, const KatanaToken* name, katana_array* args);
katana_value* katana_new_list_value(KatanaParser* parser, katana_array* values);
void katana_set_value_string(KatanaParser* parser, katana_value* value, const KatanaToken* token);
katana_selector* katana_new_selector(KatanaParser* parser);
katana_selector* katana_new_tag_selector(KatanaParser* parser, const KatanaToken* name,
                                         katana_selector* tagHistory);
katana_qualified_name* katana_new_qualified_name(KatanaParser* parser, const char* prefix, const char* local,
                                                 const char* uri);
void katana_set_selector_value(KatanaParser* parser, katana_selector* selector, const KatanaToken* token);
void katana_set_selector_argument(KatanaParser* parser, katana_selector* selector, const KatanaToken* token,
                                  int sign);
void katana_set_selector_list(KatanaParser* parser, katana_selector* selector, katana_array* selectors);
// A compound gains one more simple selector; a content pseudo-element stays first.
katana_selector* katana_rewrite_specifiers(KatanaParser* parser, katana_selector* specifiers,
                                           katana_selector* newSpecifier);
// The last selector of `chain` takes `selector` (the compound on the left) as its history, with `relation`.
void katana_append_tag_history(KatanaParser* parser, katana_selector* chain, katana_selector* selector,
                               KatanaSelectorRelation relation);
void katana_add_rule(KatanaParser* parser, katana_rule* rule);
void katana_add_error(KatanaParser* parser, std::int32_t line, const char* message);
void katana_classify_pseudo(KatanaParser* parser, katana_selector* selector);
bool katana_is_content_pseudo_element(const katana_selector* selector);

#pragma once

#include <stdint.h>

// A small lenient JSON reader with a plain C interface, used for indicator settings texts.
// Every node and string is a separate malloc block; the caller frees the tree with json_tree_free.

#ifdef __cplusplus
extern "C" {
#endif

enum {
    JSON_TREE_FALSE = 0,
    JSON_TREE_TRUE = 1,
    JSON_TREE_NULL = 2,
    JSON_TREE_NUMBER = 3,
    JSON_TREE_STRING = 4,
    JSON_TREE_ARRAY = 5,
    JSON_TREE_OBJECT = 6,
};

typedef struct json_tree_node {
    struct json_tree_node* next;
    struct json_tree_node* child;
    int32_t type;
    int32_t count;
    char* valueString;
    int64_t valueInt;
    double valueDouble;
    char* name;
} json_tree_node;

// The root of the tree, or null when text is null, does not read, or memory runs out.
json_tree_node* json_tree_parse(const char* text);
// Frees the node, its subtree and all following siblings; null is allowed.
void json_tree_free(json_tree_node* node);

// Member lookups by name, ignoring ASCII case; the first match wins. Null nodes and missing
// members give the default; a member of another type is not converted.
double json_tree_get_number(const json_tree_node* object, const char* name, double defaultValue);
int64_t json_tree_get_int(const json_tree_node* object, const char* name, int64_t defaultValue);
const char* json_tree_get_string(const json_tree_node* object, const char* name, const char* defaultValue);

#ifdef __cplusplus
}
#endif

#include "engine/json/JsonTree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxDepth = 1000;

bool isWhitespace(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

const char* skipWhitespace(const char* p) {
    while (isWhitespace(*p))
        ++p;
    return p;
}

json_tree_node* newNode() {
    return static_cast<json_tree_node*>(std::calloc(1, sizeof(json_tree_node)));
}

void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Four bytes after "\u" must exist before the terminating NUL.
bool hasFourBytes(const char* p) {
    return p[0] && p[1] && p[2] && p[3];
}

unsigned readHex4(const char* p) {
    char digits[5] = {p[0], p[1], p[2], p[3], '\0'};
    unsigned value = 0;
    if (std::sscanf(digits, "%4x", &value) != 1)
        value = 0;
    return value;
}

// Reads a string starting at the opening quote; stores the decoded text in valueString.
const char* parseString(json_tree_node* node, const char* p) {
    if (*p != '"')
        return nullptr;
    ++p;
    std::string out;
    while (*p && *p != '"') {
        if (*p != '\\') {
            out.push_back(*p++);
            continue;
        }
        ++p;
        if (!*p)
            break;
        char c = *p++;
        switch (c) {
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u': {
            if (!hasFourBytes(p)) {
                while (*p)
                    ++p;
                break;
            }
            uint32_t first = readHex4(p);
            p += 4;
            if (first == 0 || (first >= 0xDC00 && first <= 0xDFFF))
                break;
            if (first >= 0xD800 && first <= 0xDBFF) {
                if (p[0] != '\\' || p[1] != 'u' || !hasFourBytes(p + 2))
                    break;
                uint32_t second = readHex4(p + 2);
                p += 6;
                if (second < 0xDC00 || second > 0xDFFF)
                    break;
                appendUtf8(out, 0x10000 + ((first & 0x3FF) << 10) + (second & 0x3FF));
                break;
            }
            appendUtf8(out, first);
            break;
        }
        default:
            out.push_back(c);
            break;
        }
    }
    if (*p == '"')
        ++p;
    char* copy = static_cast<char*>(std::malloc(out.size() + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, out.data(), out.size());
    copy[out.size()] = '\0';
    std::free(node->valueString);
    node->valueString = copy;
    node->type = JSON_TREE_STRING;
    return p;
}

const char* parseValue(json_tree_node* node, const char* p, int depth);

const char* parseArray(json_tree_node* node, const char* p, int depth) {
    node->type = JSON_TREE_ARRAY;
    p = skipWhitespace(p + 1);
    if (*p == ']')
        return p + 1;
    json_tree_node* child = newNode();
    if (!child)
        return nullptr;
    node->child = child;
    p = parseValue(child, p, depth + 1);
    if (!p)
        return nullptr;
    p = skipWhitespace(p);
    node->count = 1;
    while (*p == ',') {
        json_tree_node* sibling = newNode();
        if (!sibling)
            return nullptr;
        child->next = sibling;
        child = sibling;
        p = parseValue(child, skipWhitespace(p + 1), depth + 1);
        if (!p)
            return nullptr;
        p = skipWhitespace(p);
        ++node->count;
    }
    return *p == ']' ? p + 1 : nullptr;
}

const char* parseObject(json_tree_node* node, const char* p, int depth) {
    node->type = JSON_TREE_OBJECT;
    p = skipWhitespace(p + 1);
    if (*p == '}')
        return p + 1;
    json_tree_node* previous = nullptr;
    for (;;) {
        json_tree_node* member = newNode();
        if (!member)
            return nullptr;
        if (previous)
            previous->next = member;
        else
            node->child = member;
        previous = member;
        p = parseString(member, p);
        if (!p)
            return nullptr;
        p = skipWhitespace(p);
        member->name = member->valueString;
        member->valueString = nullptr;
        member->type = 0;
        if (*p != ':')
            return nullptr;
        p = parseValue(member, skipWhitespace(p + 1), depth + 1);
        if (!p)
            return nullptr;
        p = skipWhitespace(p);
        ++node->count;
        if (*p == ',') {
            p = skipWhitespace(p + 1);
            continue;
        }
        return *p == '}' ? p + 1 : nullptr;
    }
}

const char* parseValue(json_tree_node* node, const char* p, int depth) {
    if (depth > kMaxDepth)
        return nullptr;
    switch (*p) {
    case '"':
        return parseString(node, p);
    case '[':
        return parseArray(node, p, depth);
    case '{':
        return parseObject(node, p, depth);
    case 't':
        if (std::strncmp(p + 1, "rue", 3) != 0)
            return nullptr;
        node->type = JSON_TREE_TRUE;
        node->valueInt = 1;
        return p + 4;
    case 'f':
        if (std::strncmp(p + 1, "alse", 4) != 0)
            return nullptr;
        node->type = JSON_TREE_FALSE;
        return p + 5;
    case 'n':
        if (std::strncmp(p + 1, "ull", 3) != 0)
            return nullptr;
        node->type = JSON_TREE_NULL;
        return p + 4;
    default:
        break;
    }
    if (*p == '-' || (*p >= '0' && *p <= '9')) {
        char* end = nullptr;
        double value = std::strtod(p, &end);
        if (end == p)
            return nullptr;
        node->type = JSON_TREE_NUMBER;
        node->valueDouble = value;
        // Truncation toward zero, kept defined for values no 64-bit integer holds.
        if (std::isnan(value))
            node->valueInt = 0;
        else if (value >= 9223372036854775807.0)
            node->valueInt = INT64_MAX;
        else if (value <= -9223372036854775808.0)
            node->valueInt = INT64_MIN;
        else
            node->valueInt = static_cast<int64_t>(value);
        return end;
    }
    return nullptr;
}

bool namesMatch(const char* a, const char* b) {
    if (!a || !b)
        return a == b;
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}

const json_tree_node* findMember(const json_tree_node* object, const char* name) {
    if (!object)
        return nullptr;
    for (const json_tree_node* child = object->child; child; child = child->next) {
        if (namesMatch(child->name, name))
            return child;
    }
    return nullptr;
}

} // namespace

extern "C" {

json_tree_node* json_tree_parse(const char* text) {
    if (!text)
        return nullptr;
    const char* p = skipWhitespace(text);
    json_tree_node* root = newNode();
    if (!root)
        return nullptr;
    if (!parseValue(root, p, 0)) {
        json_tree_free(root);
        return nullptr;
    }
    return root;
}

void json_tree_free(json_tree_node* node) {
    // Splices each child list in front of the following siblings, so the walk needs no stack.
    while (node) {
        if (node->child) {
            json_tree_node* tail = node->child;
            while (tail->next)
                tail = tail->next;
            tail->next = node->next;
            node->next = node->child;
            node->child = nullptr;
        }
        json_tree_node* next = node->next;
        std::free(node->valueString);
        std::free(node->name);
        std::free(node);
        node = next;
    }
}

double json_tree_get_number(const json_tree_node* object, const char* name, double defaultValue) {
    const json_tree_node* member = findMember(object, name);
    return member ? member->valueDouble : defaultValue;
}

int64_t json_tree_get_int(const json_tree_node* object, const char* name, int64_t defaultValue) {
    const json_tree_node* member = findMember(object, name);
    return member ? member->valueInt : defaultValue;
}

const char* json_tree_get_string(const json_tree_node* object, const char* name, const char* defaultValue) {
    const json_tree_node* member = findMember(object, name);
    return member ? member->valueString : defaultValue;
}

} // extern "C"

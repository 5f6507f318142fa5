#pragma once

#include "engine/json/JsonValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace F2::JSON {

// An object of a parsed description, read by key. Children are the JsonValues of the tree the reader
// holds; a node lives no longer than its reader.
class MVJSONNode {
public:
    explicit MVJSONNode(const json::JsonValue& object)
        : m_object(&object) {}

    // The child value, or null when the node has no such key (or is not an object).
    const json::JsonValue* findValue(std::string_view key) const;
    bool hasValue(std::string_view key) const { return findValue(key) != nullptr; }
    // The children of several keys found in one pass over the members: entry i is what findValue(keys[i])
    // gives. A reader of many members of one object asks for them together.
    template <std::size_t N>
    std::array<const json::JsonValue*, N> findValues(const std::array<std::string_view, N>& keys) const {
        std::array<const json::JsonValue*, N> found{};
        findValues(keys.data(), N, found.data());
        return found;
    }
    // Integer children non-zero, boolean children their value; anything else false.
    bool getBool(std::string_view key) const;
    // The low 32 bits, or the 64 bits, of an integer child; 0 for anything else.
    std::int32_t getInt(std::string_view key) const;
    std::int64_t getInt64(std::string_view key) const;
    // A double child, or an integer child converted; 0 for anything else.
    double getDouble(std::string_view key) const;
    // The text of a string, integer or double child; empty for anything else.
    std::string getString(std::string_view key) const;
    // The texts of an array child's elements, in order; empty when the child is not an array.
    std::vector<std::string> getStrings(std::string_view key) const;

    // What the getters give for a child found (null: none).
    static bool boolOf(const json::JsonValue* value);
    static std::int32_t intOf(const json::JsonValue* value);
    static std::int64_t int64Of(const json::JsonValue* value);
    static double doubleOf(const json::JsonValue* value);
    static std::string textOf(const json::JsonValue* value) {
        return value ? storedText(*value) : std::string();
    }
    // What getString gives for a value.
    static std::string storedText(const json::JsonValue& value);

private:
    void findValues(const std::string_view* keys, std::size_t count, const json::JsonValue** found) const;

    const json::JsonValue* m_object;
};

// A description text parsed into a tree; a text that does not parse leaves no root.
class MVJSONReader {
public:
    explicit MVJSONReader(std::string_view text);
    MVJSONReader(const MVJSONReader&) = delete;
    MVJSONReader& operator=(const MVJSONReader&) = delete;

    // Null when the text did not parse or its top level is not an object.
    const MVJSONNode* root() const { return m_root ? &*m_root : nullptr; }
    // The parser's message when the text did not parse.
    const std::string& error() const { return m_error; }

private:
    json::JsonValue m_value;
    std::optional<MVJSONNode> m_root;
    std::string m_error;
};

} // namespace F2::JSON

#include "engine/json/MVJSONReader.h"

#include "engine/json/JsonText.h"

#include <array>
#include <cstring>
#include <fmt/format.h>

namespace F2::JSON {

const json::JsonValue* MVJSONNode::findValue(std::string_view key) const {
    if (!m_object->isObject())
        return nullptr;
    for (const auto& [name, value] : m_object->asObject()) {
        // The length and first byte rule out most names before their bytes are compared.
        if (name.size() == key.size() &&
            (key.empty() ||
             (name.front() == key.front() && std::memcmp(name.data(), key.data(), key.size()) == 0)))
            return &value;
    }
    return nullptr;
}

namespace {

// Where a name starts looking in the keys' table: its length and end bytes, mixed.
std::size_t slotOf(std::string_view name, std::size_t mask) {
    std::size_t mix = name.size() * 0x9E3779B1u;
    if (!name.empty())
        mix ^=
            static_cast<unsigned char>(name.front()) * 0x85EBCA6Bu ^ static_cast<unsigned char>(name.back());
    return (mix ^ (mix >> 13)) & mask;
}

} // namespace

// The keys go into a small open-addressed table, so that each member is matched with one or two probes
// whatever the order of the members and keys.
void MVJSONNode::findValues(const std::string_view* keys, std::size_t count,
                            const json::JsonValue** found) const {
    if (!m_object->isObject() || count == 0)
        return;
    constexpr std::size_t kSlots = 64;
    if (count > kSlots / 2) {
        for (std::size_t i = 0; i < count; ++i)
            found[i] = findValue(keys[i]);
        return;
    }
    std::size_t size = 8;
    while (size < count * 2)
        size *= 2;
    const std::size_t mask = size - 1;
    std::array<std::uint8_t, kSlots> slots{};      // a key's index + 1; 0 for an empty slot
    std::array<std::uint8_t, kSlots / 2> sameAs{}; // a repeated key: the index + 1 of its first entry
    std::size_t missing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = slotOf(keys[i], mask);
        while (slots[at] && keys[slots[at] - 1] != keys[i])
            at = (at + 1) & mask;
        if (slots[at]) {
            sameAs[i] = slots[at];
        } else {
            slots[at] = static_cast<std::uint8_t>(i + 1);
            ++missing;
        }
    }
    for (const auto& [name, value] : m_object->asObject()) {
        for (std::size_t at = slotOf(name, mask); slots[at]; at = (at + 1) & mask) {
            const std::size_t key = slots[at] - 1;
            if (keys[key] != name)
                continue;
            if (!found[key]) {
                found[key] = &value;
                --missing;
            }
            break;
        }
        if (missing == 0)
            break;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (sameAs[i])
            found[i] = found[sameAs[i] - 1];
    }
}

bool MVJSONNode::boolOf(const json::JsonValue* value) {
    if (!value)
        return false;
    if (value->isBool())
        return value->asBool();
    if (value->isInteger())
        return value->isUInt64() ? value->asUInt64() != 0 : value->asInt64() != 0;
    return false;
}

std::int64_t MVJSONNode::int64Of(const json::JsonValue* value) {
    if (!value || !value->isInteger())
        return 0;
    return value->isUInt64() ? static_cast<std::int64_t>(value->asUInt64()) : value->asInt64();
}

std::int32_t MVJSONNode::intOf(const json::JsonValue* value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(int64Of(value)));
}

double MVJSONNode::doubleOf(const json::JsonValue* value) {
    return value && value->isNumber() ? value->asDouble() : 0.0;
}

bool MVJSONNode::getBool(std::string_view key) const {
    return boolOf(findValue(key));
}

std::int64_t MVJSONNode::getInt64(std::string_view key) const {
    return int64Of(findValue(key));
}

std::int32_t MVJSONNode::getInt(std::string_view key) const {
    return intOf(findValue(key));
}

double MVJSONNode::getDouble(std::string_view key) const {
    return doubleOf(findValue(key));
}

std::string MVJSONNode::getString(std::string_view key) const {
    return textOf(findValue(key));
}

std::vector<std::string> MVJSONNode::getStrings(std::string_view key) const {
    std::vector<std::string> texts;
    const json::JsonValue* value = findValue(key);
    if (!value || !value->isArray())
        return texts;
    texts.reserve(value->size());
    for (const json::JsonValue& element : value->asArray())
        texts.push_back(storedText(element));
    return texts;
}

std::string MVJSONNode::storedText(const json::JsonValue& value) {
    // The shortest text that reads back as the same double, as the description wrote it ("12.5", not
    // "12.500000").
    if (value.type() == json::JsonValue::Double)
        return fmt::format("{}", value.asDouble());
    return value.isString() || value.isInteger() ? value.asString() : std::string();
}

MVJSONReader::MVJSONReader(std::string_view text) {
    bool ok = false;
    // An empty text would read as NUL-terminated; it is no description either way.
    if (text.empty()) {
        m_error = "empty text";
        return;
    }
    m_value = json::parse(text.data(), text.size(), &ok, &m_error);
    if (ok && m_value.isObject())
        m_root.emplace(m_value);
    else if (ok)
        m_error = "the top level is not an object";
}

} // namespace F2::JSON

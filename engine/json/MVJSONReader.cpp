#include "engine/json/MVJSONReader.h"

#include "engine/json/JsonText.h"

#include <fmt/format.h>

namespace F2::JSON {

const json::JsonValue* MVJSONNode::findValue(std::string_view key) const {
    if (!m_object->isObject())
        return nullptr;
    for (const auto& [name, value] : m_object->asObject()) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

bool MVJSONNode::getBool(std::string_view key) const {
    const json::JsonValue* value = findValue(key);
    if (!value)
        return false;
    if (value->isBool())
        return value->asBool();
    if (value->isInteger())
        return value->isUInt64() ? value->asUInt64() != 0 : value->asInt64() != 0;
    return false;
}

std::int64_t MVJSONNode::getInt64(std::string_view key) const {
    const json::JsonValue* value = findValue(key);
    if (!value || !value->isInteger())
        return 0;
    return value->isUInt64() ? static_cast<std::int64_t>(value->asUInt64()) : value->asInt64();
}

std::int32_t MVJSONNode::getInt(std::string_view key) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(getInt64(key)));
}

double MVJSONNode::getDouble(std::string_view key) const {
    const json::JsonValue* value = findValue(key);
    return value && value->isNumber() ? value->asDouble() : 0.0;
}

std::string MVJSONNode::getString(std::string_view key) const {
    const json::JsonValue* value = findValue(key);
    return value ? storedText(*value) : std::string();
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

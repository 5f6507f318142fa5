#include "engine/json/JsonValueWriter.h"

#include <cstring>

namespace F2::json {

JsonValue* JsonValueWriter::slotForValue() {
    if (m_stack.empty())
        return &m_root;
    JsonValue* top = m_stack.back();
    if (top->isArray()) {
        top->append(JsonValue());
        // Elements are reached through the const list; the array is ours to change.
        return const_cast<JsonValue*>(&top->asArray().back());
    }
    return &top->member(m_key);
}

bool JsonValueWriter::startContainer(JsonValue::Type type) {
    JsonValue* slot = slotForValue();
    slot->setType(type);
    m_stack.push_back(slot);
    return true;
}

bool JsonValueWriter::endContainer(JsonValue::Type type) {
    if (m_stack.empty() || m_stack.back()->type() != type)
        return false;
    m_stack.pop_back();
    return true;
}

bool JsonValueWriter::startObject() {
    return startContainer(JsonValue::Object);
}
bool JsonValueWriter::startArray() {
    return startContainer(JsonValue::Array);
}
bool JsonValueWriter::endObject() {
    return endContainer(JsonValue::Object);
}
bool JsonValueWriter::endArray() {
    return endContainer(JsonValue::Array);
}

bool JsonValueWriter::key(const char* name, size_t length) {
    if (m_stack.empty() || !m_stack.back()->isObject() || !name)
        return false;
    if (length == 0)
        length = std::strlen(name);
    m_key.assign(name, length);
    return true;
}

bool JsonValueWriter::writeValue(JsonValue&& value) {
    *slotForValue() = std::move(value);
    return true;
}

bool JsonValueWriter::writeNull() {
    return writeValue(JsonValue());
}
bool JsonValueWriter::writeBool(bool value) {
    return writeValue(JsonValue(value));
}
bool JsonValueWriter::writeInt64(int64_t value) {
    return writeValue(JsonValue(value));
}
bool JsonValueWriter::writeUInt64(uint64_t value) {
    return writeValue(JsonValue(value));
}
bool JsonValueWriter::writeDouble(double value) {
    return writeValue(JsonValue(value));
}

bool JsonValueWriter::writeString(const char* text, size_t length) {
    if (!text)
        return writeValue(JsonValue(std::string()));
    if (length == 0)
        length = std::strlen(text);
    return writeValue(JsonValue(std::string(text, length)));
}

JsonValue JsonValueWriter::result() {
    if (!m_stack.empty())
        return JsonValue();
    return std::move(m_root);
}

} // namespace F2::json

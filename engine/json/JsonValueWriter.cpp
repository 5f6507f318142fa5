#include "engine/json/JsonValueWriter.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace F2::json {

namespace {

// A guess from an earlier container is trusted up to this size; beyond it the list grows.
constexpr uint32_t kMostReserved = 64;
constexpr uint32_t kFirstObjectSize = 8;
constexpr uint32_t kFirstArraySize = 4;

} // namespace

// Asked for the innermost open container, whose depth is the number of containers around it.
size_t JsonValueWriter::expectedSize(JsonValue::Type type) const {
    const size_t depth = m_frames.size() - 1;
    const auto& last = type == JsonValue::Object ? m_lastObjectSize : m_lastArraySize;
    if (depth < kGuessedDepths && last[depth] > 0)
        return std::min(last[depth], kMostReserved);
    return type == JsonValue::Object ? kFirstObjectSize : kFirstArraySize;
}

JsonValue& JsonValueWriter::memberSlot(Frame& frame) {
    if (frame.container->m_members.capacity() == 0)
        frame.container->m_members.reserve(expectedSize(JsonValue::Object));
    return placeMember(*frame.container, frame.names, m_key);
}

JsonValue& JsonValueWriter::repeatedMember(JsonValue& object, std::string_view key) {
    for (JsonValue::Member& member : object.m_members) {
        if (member.first == key) {
            member.second.release();
            return member.second;
        }
    }
    return newMember(object, key);
}

bool JsonValueWriter::startContainer(JsonValue::Type type) {
    JsonValue& slot = nextSlot();
    slot.initPayload(type);
    m_frames.push_back({&slot, {}});
    return true;
}

bool JsonValueWriter::endContainer(JsonValue::Type type) {
    if (m_frames.empty() || m_frames.back().container->m_type != type)
        return false;
    const auto size = static_cast<uint32_t>(m_frames.back().container->size());
    m_frames.pop_back();
    const size_t depth = m_frames.size();
    if (depth < kGuessedDepths)
        (type == JsonValue::Object ? m_lastObjectSize : m_lastArraySize)[depth] = size;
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
    if (m_frames.empty() || m_frames.back().container->m_type != JsonValue::Object || !name)
        return false;
    if (length == 0)
        length = std::strlen(name);
    m_ownedKey.assign(name, length);
    m_key = m_ownedKey;
    return true;
}

bool JsonValueWriter::writeString(const char* text, size_t length) {
    JsonValue& slot = nextSlot();
    if (text)
        new (&slot.m_string) std::string(text, length == 0 ? std::strlen(text) : length);
    else
        new (&slot.m_string) std::string();
    slot.m_type = JsonValue::String;
    return true;
}

JsonValue JsonValueWriter::result() {
    if (!m_frames.empty())
        return JsonValue();
    return std::move(m_root);
}

} // namespace F2::json

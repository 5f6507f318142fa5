#pragma once

#include "engine/json/JsonValue.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace F2::json {

// Builds a JsonValue from a sequence of calls. A refused call returns false and changes nothing.
// The pending key is not cleared after use: a value written without a fresh key replaces that member.
//
// Values are made in place in their container; a container's lists start with the size of the last
// one closed at the same depth, so that lists of alike records are allocated once each.
class JsonValueWriter {
public:
    JsonValueWriter() { m_frames.reserve(8); }

    bool startObject();
    bool startArray();
    bool endObject();
    bool endArray();
    // A length of 0 means a NUL-terminated name.
    bool key(const char* name, size_t length);
    // As key, for a name whose bytes stay in place until the next value has been written (the
    // reader's own copy of the text), so that it is copied only into the member it names.
    bool keyInPlace(const char* name, size_t length);
    bool writeNull();
    bool writeBool(bool value);
    bool writeInt64(int64_t value);
    bool writeUInt64(uint64_t value);
    bool writeDouble(double value);
    // A length of 0 means a NUL-terminated text.
    bool writeString(const char* text, size_t length);

    // The finished value; null while a container is still open.
    JsonValue result();

    size_t depth() const { return m_frames.size(); }

    // A bit for each member name seen in one object, so that most new names are known to be new
    // without comparing them with the names before.
    struct KeyFilter {
        // Objects of this many members and more check their names exactly, by hash.
        static constexpr size_t kExactFrom = 32;

        std::array<uint64_t, 4> words{};
        // The hashes of a large object's names, open-addressed (0: an empty slot); empty until then.
        std::vector<size_t> exact;
        size_t exactCount = 0;

        // Whether the name may have been marked before; marks it. A large object's names no longer fit
        // the bit filter: every name would seem repeated and be looked for among all the others.
        bool testAndSet(const JsonValue& object, std::string_view key) {
            if (exact.empty() && object.m_members.size() >= kExactFrom) {
                exact.assign(std::bit_ceil(object.m_members.size() * 4), 0);
                for (const JsonValue::Member& member : object.m_members)
                    insertHash(std::hash<std::string_view>()(member.first));
            }
            if (!exact.empty())
                return !insertHash(std::hash<std::string_view>()(key));
            size_t mix = key.size() * 7;
            if (!key.empty())
                mix += static_cast<unsigned char>(key.front()) * 3 + static_cast<unsigned char>(key.back());
            uint64_t& word = words[(mix >> 6) & 3];
            const uint64_t mask = uint64_t{1} << (mix & 63);
            const bool seen = (word & mask) != 0;
            word |= mask;
            return seen;
        }

        // Whether the hash was new. A hash of 0 is kept as 1, which can only make a new name seem repeated.
        bool insertHash(size_t hash) {
            if ((exactCount + 1) * 2 > exact.size())
                growExact();
            hash = hash ? hash : 1;
            const size_t mask = exact.size() - 1; // a power of two
            for (size_t at = hash & mask;; at = (at + 1) & mask) {
                if (exact[at] == hash)
                    return false;
                if (exact[at] == 0) {
                    exact[at] = hash;
                    ++exactCount;
                    return true;
                }
            }
        }

        void growExact() {
            std::vector<size_t> kept = std::move(exact);
            exact.assign(kept.size() * 2, 0);
            exactCount = 0;
            for (size_t hash : kept) {
                if (hash)
                    insertHash(hash);
            }
        }
    };

    // The member of object named key, emptied: a new one at the end, or the one already named so.
    // The filter belongs to the object and starts empty.
    static JsonValue& placeMember(JsonValue& object, KeyFilter& filter, std::string_view key) {
        return filter.testAndSet(object, key) ? repeatedMember(object, key) : newMember(object, key);
    }

private:
    struct Frame {
        JsonValue* container; // stays put: only the innermost open container grows
        KeyFilter names;
    };

    static JsonValue& newMember(JsonValue& object, std::string_view key) {
        return object.m_members
            .emplace_back(std::piecewise_construct, std::forward_as_tuple(key.data(), key.size()),
                          std::forward_as_tuple())
            .second;
    }
    static JsonValue& repeatedMember(JsonValue& object, std::string_view key);

    // The place for the next value, emptied: the root, or an entry of the open container.
    JsonValue& nextSlot();
    // nextSlot, given a scalar kind whose payload the caller then sets.
    JsonValue& scalarSlot(JsonValue::Type type);
    JsonValue& memberSlot(Frame& frame);
    bool startContainer(JsonValue::Type type);
    bool endContainer(JsonValue::Type type);
    size_t expectedSize(JsonValue::Type type) const;

    JsonValue m_root;
    std::vector<Frame> m_frames;
    std::string_view m_key;
    std::string m_ownedKey; // the name given to key(), which the caller may reuse
    // Per depth, the sizes of the last object and array closed there (0: none yet).
    static constexpr size_t kGuessedDepths = 16;
    std::array<uint32_t, kGuessedDepths> m_lastObjectSize{};
    std::array<uint32_t, kGuessedDepths> m_lastArraySize{};
};

// The calls made for every value of a parsed text are inline.

inline JsonValue& JsonValueWriter::nextSlot() {
    if (m_frames.empty()) {
        m_root.release();
        return m_root;
    }
    Frame& frame = m_frames.back();
    if (frame.container->m_type == JsonValue::Object)
        return memberSlot(frame);
    JsonValue::Elements& elements = frame.container->m_elements;
    if (elements.capacity() == 0)
        elements.reserve(expectedSize(JsonValue::Array));
    return elements.emplace_back();
}

inline bool JsonValueWriter::keyInPlace(const char* name, size_t length) {
    if (m_frames.empty() || m_frames.back().container->m_type != JsonValue::Object || !name)
        return false;
    m_key = std::string_view(name, length);
    return true;
}

inline bool JsonValueWriter::writeNull() {
    nextSlot();
    return true;
}

inline JsonValue& JsonValueWriter::scalarSlot(JsonValue::Type type) {
    JsonValue& slot = nextSlot();
    slot.m_type = type;
    return slot;
}

inline bool JsonValueWriter::writeBool(bool value) {
    scalarSlot(JsonValue::Bool).m_bool = value;
    return true;
}

inline bool JsonValueWriter::writeInt64(int64_t value) {
    scalarSlot(JsonValue::Int64).m_int = value;
    return true;
}

inline bool JsonValueWriter::writeUInt64(uint64_t value) {
    scalarSlot(JsonValue::UInt64).m_uint = value;
    return true;
}

inline bool JsonValueWriter::writeDouble(double value) {
    scalarSlot(JsonValue::Double).m_double = value;
    return true;
}

} // namespace F2::json

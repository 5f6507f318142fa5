#include "engine/json/SimdJsonReading.h"

#include "engine/json/JsonValueWriter.h"

#include <cstring>
#include <optional>
#include <simdjson.h>
#include <vector>

namespace F2::json {

namespace {

// Texts up to this size are read by a parser kept per thread; its buffers take about fifteen times the
// largest text it has read (1 MiB here). A larger text gets a parser of its own.
constexpr size_t kKeptParserCapacity = 64 * 1024;

// RapidJSON reads the integer -0 as a signed zero, which simdjson's tape does not tell from 0. A "-0"
// followed by a digit is no number, so it stands inside a string.
bool hasNegativeZeroInteger(const char* text, size_t length) {
    const char* end = text + length;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '-', end - p))); ++p) {
        if (end - p < 2 || p[1] != '0')
            continue;
        const char next = end - p > 2 ? p[2] : ' ';
        if (!(next >= '0' && next <= '9') && next != '.' && next != 'e' && next != 'E')
            return true;
    }
    return false;
}

simdjson::dom::parser* keptParser(size_t maxDepth) {
    thread_local simdjson::dom::parser parser;
    thread_local bool allocated = false;
    if (!allocated || parser.max_depth() != maxDepth) {
        if (parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, maxDepth) != simdjson::SUCCESS)
            return nullptr;
        allocated = true;
    }
    return &parser;
}

} // namespace

// Builds a value from simdjson's tape: the document's values in text order, one 64-bit word each (a
// type byte and a payload) and a second word for a number, in the layout simdjson documents and its
// dump_raw_tape reads. One pass without recursion; every container's entry count is known when it
// opens, and values are made in place in their containers.
class TapeTreeBuilder {
public:
    explicit TapeTreeBuilder(const simdjson::dom::document& document)
        : m_tape(document.tape.get())
        , m_strings(document.string_buf.get()) {}

    JsonValue build() {
        const uint64_t* tape = m_tape;
        // The opening root word points just past the closing one, which follows the value's last word.
        const size_t end = static_cast<size_t>(tape[0] & simdjson::internal::JSON_VALUE_MASK) - 1;
        JsonValue root;
        JsonValue* slot = &root; // where the next value goes, a null value
        Frame* top = nullptr;    // the innermost open container
        for (size_t i = 1; i < end; ++i) {
            const uint64_t word = tape[i];
            const char type = static_cast<char>(word >> 56);
            const uint64_t payload = word & simdjson::internal::JSON_VALUE_MASK;
            if (top) {
                if (type == '}' || type == ']') {
                    m_frames.pop_back();
                    top = m_frames.empty() ? nullptr : &m_frames.back();
                    continue;
                }
                if (!top->isObject) {
                    slot = &top->container->m_elements.emplace_back();
                } else if (top->keyNext) {
                    // In an object the words alternate: a name, then its value.
                    slot = &JsonValueWriter::placeMember(*top->container, top->names, stringAt(payload));
                    top->keyNext = false;
                    continue;
                } else {
                    top->keyNext = true;
                }
            }
            if (type == 'd') {
                std::memcpy(&slot->m_double, &tape[++i], sizeof slot->m_double);
                slot->m_type = JsonValue::Double;
            } else if (type == 'l') {
                const auto number = static_cast<int64_t>(tape[++i]);
                // Non-negative integers are unsigned, as RapidJSON's reader reports them.
                if (number < 0) {
                    slot->m_int = number;
                    slot->m_type = JsonValue::Int64;
                } else {
                    m_sawZero = m_sawZero || number == 0;
                    slot->m_uint = static_cast<uint64_t>(number);
                    slot->m_type = JsonValue::UInt64;
                }
            } else if (type == '"') {
                const std::string_view text = stringAt(payload);
                new (&slot->m_string) std::string(text.data(), text.size());
                slot->m_type = JsonValue::String;
            } else if (type == '{' || type == '[') {
                const bool object = type == '{';
                slot->initPayload(object ? JsonValue::Object : JsonValue::Array);
                const auto count = static_cast<uint32_t>(payload >> 32) & simdjson::internal::JSON_COUNT_MASK;
                if (count < simdjson::internal::JSON_COUNT_MASK) { // else saturated: the lists grow
                    if (object)
                        slot->m_members.reserve(count);
                    else
                        slot->m_elements.reserve(count);
                }
                m_frames.push_back({slot, {}, object, true});
                top = &m_frames.back();
            } else if (type == 'u') {
                slot->m_uint = tape[++i];
                slot->m_type = JsonValue::UInt64;
            } else if (type == 't' || type == 'f') {
                slot->m_bool = type == 't';
                slot->m_type = JsonValue::Bool;
            } // else 'n': the slot is null already
        }
        return root;
    }

    bool sawZero() const { return m_sawZero; }

private:
    struct Frame {
        JsonValue* container; // stays put: only the innermost open container grows
        JsonValueWriter::KeyFilter names;
        bool isObject;
        bool keyNext;
    };

    // A string's bytes follow their 32-bit length.
    std::string_view stringAt(uint64_t offset) const {
        uint32_t length = 0;
        std::memcpy(&length, m_strings + offset, sizeof length);
        return {reinterpret_cast<const char*>(m_strings + offset + sizeof length), length};
    }

    const uint64_t* m_tape;
    const uint8_t* m_strings;
    std::vector<Frame> m_frames;
    bool m_sawZero = false;
};

bool readWithSimdjson(const char* text, size_t length, size_t maxDepth, JsonValue& value) {
    std::optional<simdjson::dom::parser> own;
    simdjson::dom::parser* parser = nullptr;
    if (length <= kKeptParserCapacity) {
        parser = keptParser(maxDepth);
    } else {
        own.emplace();
        if (own->allocate(length, maxDepth) == simdjson::SUCCESS)
            parser = &*own;
    }
    if (!parser || parser->parse(text, length).error() != simdjson::SUCCESS)
        return false;
    TapeTreeBuilder builder(parser->doc);
    JsonValue built = builder.build();
    if (builder.sawZero() && hasNegativeZeroInteger(text, length))
        return false;
    value = std::move(built);
    return true;
}

} // namespace F2::json

#pragma once

#include "engine/json/JsonValueWriter.h"

#include <cstddef>
#include <cstdint>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <string>

namespace F2::json {

// Forwards RapidJSON reader events to a JsonValueWriter. Nesting is capped so that hostile
// input cannot run the recursive reader (or the tree's destructor) out of stack.
class JsonValueSaxHandler {
public:
    static constexpr size_t kMaxDepth = 1000;

    explicit JsonValueSaxHandler(JsonValueWriter* writer)
        : m_writer(writer) {}

    bool Null() { return m_writer->writeNull(); }
    bool Bool(bool value) { return m_writer->writeBool(value); }
    bool Int(int value) { return m_writer->writeInt64(value); }
    bool Uint(unsigned value) { return m_writer->writeUInt64(value); }
    bool Int64(int64_t value) { return m_writer->writeInt64(value); }
    bool Uint64(uint64_t value) { return m_writer->writeUInt64(value); }
    bool Double(double value) { return m_writer->writeDouble(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return String(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return length == 0 ? m_writer->writeString("", 0) : m_writer->writeString(text, length);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return length == 0 ? m_writer->key("", 0) : m_writer->key(text, length);
    }
    bool StartObject() { return enter() && m_writer->startObject(); }
    bool EndObject(rapidjson::SizeType) { return m_writer->endObject(); }
    bool StartArray() { return enter() && m_writer->startArray(); }
    bool EndArray(rapidjson::SizeType) { return m_writer->endArray(); }

    bool tooDeep() const { return m_tooDeep; }

private:
    bool enter() {
        if (m_writer->depth() < kMaxDepth)
            return true;
        m_tooDeep = true;
        return false;
    }

    JsonValueWriter* m_writer;
    bool m_tooDeep = false;
};

inline constexpr const char* kTooDeepError = "The document is nested too deeply.";

struct SaxParseOutcome {
    JsonValue value;
    bool ok = false;
    std::string error; // RapidJSON's English text, empty when ok
};

// Reads text[0, length) into a value with the given RapidJSON flags; the root is kept
// whenever every opened container was closed, even when an error followed it.
template <unsigned Flags> SaxParseOutcome parseWithFlags(const char* text, size_t length) {
    JsonValueWriter writer;
    JsonValueSaxHandler handler(&writer);
    rapidjson::MemoryStream stream(text, length);
    rapidjson::Reader reader(nullptr, 256);
    rapidjson::ParseResult result = reader.Parse<Flags>(stream, handler);
    SaxParseOutcome outcome;
    outcome.ok = !result.IsError();
    if (result.IsError())
        outcome.error = handler.tooDeep() ? kTooDeepError : rapidjson::GetParseError_En(result.Code());
    outcome.value = writer.result();
    return outcome;
}

} // namespace F2::json

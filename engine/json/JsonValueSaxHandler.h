#pragma once

#include "engine/json/JsonValueWriter.h"
#include "engine/json/SimdJsonReading.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <string>

namespace F2::json {

// Forwards RapidJSON reader events to a JsonValueWriter. Nesting is capped so that hostile
// input cannot run the recursive reader out of stack.
class JsonValueSaxHandler {
public:
    static constexpr size_t kMaxDepth = 1000;

    // The stream is the one being read, in place: names stay where they were decoded until the
    // reading is over, and a number's source text is found where the stream stands.
    JsonValueSaxHandler(JsonValueWriter* writer, const rapidjson::InsituStringStream* stream)
        : m_writer(writer)
        , m_stream(stream) {}

    bool Null() { return m_writer->writeNull(); }
    bool Bool(bool value) { return m_writer->writeBool(value); }
    bool Int(int value) { return m_writer->writeInt64(value); }
    bool Uint(unsigned value) { return m_writer->writeUInt64(value); }
    bool Int64(int64_t value) { return m_writer->writeInt64(value); }
    bool Uint64(uint64_t value) { return m_writer->writeUInt64(value); }
    bool Double(double value);
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return String(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return length == 0 ? m_writer->writeString("", 0) : m_writer->writeString(text, length);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return m_writer->keyInPlace(text, length);
    }
    bool StartObject() { return enter() && m_writer->startObject(); }
    bool EndObject(rapidjson::SizeType) { return m_writer->endObject(); }
    bool StartArray() { return enter() && m_writer->startArray(); }
    bool EndArray(rapidjson::SizeType) { return m_writer->endArray(); }

    bool tooDeep() const { return m_tooDeep; }
    bool numberTooBig() const { return m_numberTooBig; }

private:
    bool enter() {
        if (m_writer->depth() < kMaxDepth)
            return true;
        m_tooDeep = true;
        return false;
    }

    JsonValueWriter* m_writer;
    const rapidjson::InsituStringStream* m_stream;
    bool m_tooDeep = false;
    bool m_numberTooBig = false;
};

inline constexpr const char* kTooDeepError = "The document is nested too deeply.";

struct SaxParseOutcome {
    JsonValue value;
    bool ok = false;
    std::string error; // RapidJSON's English text, empty when ok
};

// Reads text[0, length) into a value with the given RapidJSON flags; the root is kept
// whenever every opened container was closed, even when an error followed it. The reading works
// in place on a copy of the text: strings are decoded where they stand and names are copied only
// into their members. The copy ends in a NUL byte, as does a memory stream's range.
template <unsigned Flags> SaxParseOutcome parseWithRapidJson(const char* text, size_t length) {
    std::unique_ptr<char[]> copy = std::make_unique_for_overwrite<char[]>(length + 1);
    std::memcpy(copy.get(), text, length);
    copy[length] = '\0';
    JsonValueWriter writer;
    rapidjson::InsituStringStream stream(copy.get());
    JsonValueSaxHandler handler(&writer, &stream);
    rapidjson::Reader reader(nullptr, 256);
    rapidjson::ParseResult result = reader.Parse<Flags | rapidjson::kParseInsituFlag>(stream, handler);
    SaxParseOutcome outcome;
    outcome.ok = !result.IsError();
    if (handler.tooDeep())
        outcome.error = kTooDeepError;
    else if (handler.numberTooBig())
        outcome.error = rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig);
    else if (result.IsError())
        outcome.error = rapidjson::GetParseError_En(result.Code());
    outcome.value = writer.result();
    return outcome;
}

// As parseWithRapidJson; standard JSON that simdjson takes is read by simdjson instead.
template <unsigned Flags> SaxParseOutcome parseWithFlags(const char* text, size_t length) {
    SaxParseOutcome outcome;
    if (readWithSimdjson(text, length, JsonValueSaxHandler::kMaxDepth, outcome.value)) {
        outcome.ok = true;
        return outcome;
    }
    return parseWithRapidJson<Flags>(text, length);
}

} // namespace F2::json

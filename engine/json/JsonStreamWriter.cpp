#include "engine/json/JsonStreamWriter.h"

#include "engine/json/BufferedOutputStream.h"
#include "engine/json/JsonNumberText.h"

#include <cmath>
#include <rapidjson/writer.h>

namespace F2::json {

struct JsonStreamWriter::State {
    explicit State(JsonOutputStream* sink)
        : stream(sink)
        , writer(stream) {}
    BufferedOutputStream stream;
    rapidjson::Writer<BufferedOutputStream> writer;
};

JsonStreamWriter::JsonStreamWriter(JsonOutputStream& sink)
    : m_state(std::make_unique<State>(&sink)) {}

JsonStreamWriter::~JsonStreamWriter() = default;

bool JsonStreamWriter::startObject() {
    return m_state->writer.StartObject();
}
bool JsonStreamWriter::startArray() {
    return m_state->writer.StartArray();
}

bool JsonStreamWriter::endObject() {
    m_state->writer.EndObject();
    return true;
}

bool JsonStreamWriter::endArray() {
    m_state->writer.EndArray();
    return true;
}

bool JsonStreamWriter::key(const char* name, size_t length) {
    m_state->writer.Key(name ? name : "", static_cast<rapidjson::SizeType>(name ? length : 0));
    return true;
}

bool JsonStreamWriter::writeNull() {
    return m_state->writer.Null();
}
bool JsonStreamWriter::writeBool(bool value) {
    return m_state->writer.Bool(value);
}
bool JsonStreamWriter::writeInt64(int64_t value) {
    return m_state->writer.Int64(value);
}
bool JsonStreamWriter::writeUInt64(uint64_t value) {
    return m_state->writer.Uint64(value);
}
bool JsonStreamWriter::writeDouble(double value) {
    if (!std::isfinite(value))
        return m_state->writer.Double(value); // writes the separator, then refuses
    char text[kJsonDoubleCapacity];
    const size_t length = writeJsonDouble(value, text);
    return m_state->writer.RawValue(text, length, rapidjson::kNumberType);
}

bool JsonStreamWriter::writeString(const char* text, size_t length) {
    m_state->writer.String(text ? text : "", static_cast<rapidjson::SizeType>(text ? length : 0));
    return true;
}

std::string JsonStreamWriter::pendingTextForTesting() const {
    return std::string(m_state->stream.pendingData(), m_state->stream.pending());
}

} // namespace F2::json

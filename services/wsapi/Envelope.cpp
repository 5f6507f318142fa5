#include "services/wsapi/Envelope.h"

#include "engine/json/BufferedOutputStream.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/json/JsonValueWalk.h"

#include <rapidjson/writer.h>

namespace F2::services::wsapi {

namespace {

using Writer = rapidjson::Writer<json::BufferedOutputStream>;

void writeText(Writer& writer, std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeKey(Writer& writer, std::string_view key) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

void writeValue(Writer& writer, const json::JsonValue& value) {
    json::writeJsonValue(writer, value, json::NonFiniteDoubles::AsLiterals);
}

// The object with one member replaced or appended.
void writeWithMember(Writer& writer, const json::JsonValue& object, std::string_view key,
                     const json::JsonValue& replacement) {
    writer.StartObject();
    bool replaced = false;
    for (const json::JsonValue::Member& member : object.asObject()) {
        writeKey(writer, member.first);
        if (!replaced && member.first == key) {
            writeValue(writer, replacement);
            replaced = true;
        } else {
            writeValue(writer, member.second);
        }
    }
    if (!replaced) {
        writeKey(writer, key);
        writeValue(writer, replacement);
    }
    writer.EndObject();
}

template <typename WriteMsg>
ByteArray write(const EnvelopeHead& head, std::size_t sizeHint, WriteMsg&& writeMsg) {
    ByteArray bytes;
    bytes.reserve(sizeHint);
    json::ByteArrayOutputStream sink(bytes);
    json::BufferedOutputStream stream(&sink);
    Writer writer(stream);
    writer.StartObject();
    writeKey(writer, "name");
    writeText(writer, head.name);
    writeKey(writer, "request_id");
    writeText(writer, head.requestId);
    writeKey(writer, "local_time");
    writer.Int64(head.localTime);
    writeKey(writer, "msg");
    writeMsg(writer);
    writer.EndObject();
    stream.Flush();
    return bytes;
}

} // namespace

std::string wireName(std::string_view microservice, std::string_view name) {
    std::string text;
    if (!microservice.empty()) {
        text.reserve(microservice.size() + 1 + name.size());
        text.append(microservice).append(1, '.');
    }
    text.append(name);
    return text;
}

ByteArray writeEnvelope(const EnvelopeHead& head, const EnvelopeMessage& message) {
    return write(head, 256, [&message](Writer& writer) {
        writer.StartObject();
        writeKey(writer, "name");
        if (message.microservice.empty())
            writeText(writer, message.name);
        else
            writeText(writer, wireName(message.microservice, message.name));
        if (!message.version.empty()) {
            writeKey(writer, "version");
            writeText(writer, message.version);
        }
        const bool hasValue = message.value && !message.value->isNull();
        const bool replaces = !message.replaceKey.empty() && message.replacement;
        if (replaces && (!hasValue || message.value->isObject())) {
            // Without a value the replacement makes an object of its own.
            writeKey(writer, message.valueKey);
            writeWithMember(writer, hasValue ? *message.value : json::JsonValue::nullValue(),
                            message.replaceKey, *message.replacement);
        } else if (hasValue) {
            writeKey(writer, message.valueKey);
            writeValue(writer, *message.value);
        }
        writer.EndObject();
    });
}

ByteArray writeEnvelope(const EnvelopeHead& head, const json::JsonValue& msg) {
    return write(head, 256, [&msg](Writer& writer) { writeValue(writer, msg); });
}

std::string authenticateBody(std::string_view ssid, std::string_view sessionId,
                             std::string_view clientSessionId) {
    json::JsonStringBuilder body;
    body.beginObject()
        .addString("ssid", ssid)
        .addInt("protocol", 3)
        .addString("session_id", sessionId)
        .addString("client_session_id", clientSessionId)
        .endObject();
    return body.takeText();
}

ByteArray frameSockJS(const ByteArray& envelope) {
    if (envelope.empty())
        return {};
    std::string framed = "a[\"";
    json::appendEscapedJsonString(
        framed, std::string_view(reinterpret_cast<const char*>(envelope.data()), envelope.size()));
    framed += "\"]";
    return ByteArray(framed.begin(), framed.end());
}

} // namespace F2::services::wsapi

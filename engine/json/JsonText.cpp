#include "engine/json/JsonText.h"

#include "engine/base/Logger.h"
#include "engine/json/BufferedOutputStream.h"
#include "engine/json/JsonValueSaxHandler.h"
#include "engine/json/JsonValueWalk.h"

#include <cstring>
#include <rapidjson/prettywriter.h>
#include <rapidjson/writer.h>

namespace F2::json {

JsonValue parse(const char* text, size_t length, bool* ok, std::string* error) {
    if (!text)
        return JsonValue();
    if (length == 0)
        length = std::strlen(text);
    SaxParseOutcome outcome = parseWithFlags<rapidjson::kParseNanAndInfFlag>(text, length);
    if (!outcome.ok) {
        std::string message = "Failed to parse input JSON: " + outcome.error;
        if (error)
            *error = std::move(message);
        else
            getLogger().error("{}", message);
    }
    if (ok)
        *ok = outcome.ok;
    return std::move(outcome.value);
}

JsonValue parseString(const std::string& text, bool* ok, std::string* error) {
    if (text.empty()) {
        // A length of 0 would mean NUL-terminated: parse an explicit empty document.
        return parse("", 0, ok, error);
    }
    return parse(text.data(), text.size(), ok, error);
}

JsonValue parseBytes(const ByteArray& bytes, bool* ok, std::string* error) {
    if (bytes.empty())
        return JsonValue();
    return parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), ok, error);
}

JsonValue parseText(const std::string& text) {
    if (text.empty())
        return JsonValue(false);
    bool ok = false;
    std::string error;
    JsonValue value = parseString(text, &ok, &error);
    if (ok)
        return value;
    getLogger().error("Parse json errors: {}", error);
    return JsonValue();
}

ByteArray serialize(const JsonValue& value, bool pretty) {
    ByteArray bytes;
    ByteArrayOutputStream sink(bytes);
    BufferedOutputStream stream(&sink);
    if (pretty) {
        rapidjson::PrettyWriter<BufferedOutputStream> writer(stream);
        writeJsonValue(writer, value, NonFiniteDoubles::AsLiterals);
    } else {
        rapidjson::Writer<BufferedOutputStream> writer(stream);
        writeJsonValue(writer, value, NonFiniteDoubles::AsLiterals);
    }
    stream.Flush();
    return bytes;
}

} // namespace F2::json

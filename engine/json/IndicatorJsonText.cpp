#include "engine/json/IndicatorJsonText.h"

#include "engine/json/BufferedOutputStream.h"
#include "engine/json/JsonValueSaxHandler.h"
#include "engine/json/JsonValueWalk.h"

#include <cstring>
#include <rapidjson/prettywriter.h>
#include <rapidjson/writer.h>

namespace F2::json {

JsonValue jsonFromText(const char* text, size_t length, bool* ok, std::string* error) {
    if (!text)
        return JsonValue();
    if (length == 0)
        length = std::strlen(text);
    SaxParseOutcome outcome = parseWithFlags<rapidjson::kParseNoFlags>(text, length);
    if (ok)
        *ok = outcome.ok;
    if (!outcome.ok && error)
        *error = std::move(outcome.error);
    return std::move(outcome.value);
}

JsonValue jsonFromString(const std::string& text, bool* ok, std::string* error) {
    if (text.empty())
        return jsonFromText("", 0, ok, error);
    return jsonFromText(text.data(), text.size(), ok, error);
}

std::string jsonToText(const JsonValue& value, bool pretty) {
    StringOutputStream sink;
    BufferedOutputStream stream(&sink);
    if (pretty) {
        rapidjson::PrettyWriter<BufferedOutputStream> writer(stream);
        writeJsonValue(writer, value, NonFiniteDoubles::AsNull);
    } else {
        rapidjson::Writer<BufferedOutputStream> writer(stream);
        writeJsonValue(writer, value, NonFiniteDoubles::AsNull);
    }
    stream.Flush();
    return std::move(sink.str());
}

} // namespace F2::json

#include "app/shell/DesktopConfig.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace F2 {

std::optional<DesktopConfig> DesktopConfig::parse(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return std::nullopt;

    DesktopConfig config;
    const auto readInt = [&document](const char* name, int& value) {
        const auto it = document.FindMember(name);
        if (it == document.MemberEnd() || !it->value.IsInt())
            return false;
        value = it->value.GetInt();
        return true;
    };
    const auto readBool = [&document](const char* name, bool& value) {
        const auto it = document.FindMember(name);
        if (it != document.MemberEnd() && it->value.IsBool())
            value = it->value.GetBool();
    };
    const bool geometry = readInt("x", config.x) & readInt("y", config.y) & readInt("width", config.width) &
                          readInt("height", config.height);
    config.hasGeometry = geometry && config.width > 0 && config.height > 0;
    readBool("maximized", config.maximized);
    readBool("fullscreen", config.fullScreen);
    return config;
}

std::string DesktopConfig::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("x");
    writer.Int(x);
    writer.Key("y");
    writer.Int(y);
    writer.Key("width");
    writer.Int(width);
    writer.Key("height");
    writer.Int(height);
    writer.Key("maximized");
    writer.Bool(maximized);
    writer.Key("fullscreen");
    writer.Bool(fullScreen);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace F2

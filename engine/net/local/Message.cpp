#include "engine/net/local/Message.h"

#include "engine/text/Base64.h"

#include <memory>
#include <mutex>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace F2::io {

std::string Message::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    const auto string = [&writer](const std::string& text) {
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    };
    writer.StartObject();
    writer.Key("type");
    string(type);
    writer.Key("parameters");
    writer.StartArray();
    for (const auto& [key, value] : parameters) {
        writer.StartObject();
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        string(value);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

Message Message::fromJson(std::string_view text) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return {};
    const auto type = document.FindMember("type");
    const auto parameters = document.FindMember("parameters");
    if (type == document.MemberEnd() || !type->value.IsString() || parameters == document.MemberEnd() ||
        !parameters->value.IsArray())
        return {};
    Message message;
    message.type.assign(type->value.GetString(), type->value.GetStringLength());
    for (const rapidjson::Value& element : parameters->value.GetArray()) {
        if (!element.IsObject())
            continue;
        for (const auto& member : element.GetObject()) {
            if (member.value.IsString())
                message.parameters[std::string(member.name.GetString(), member.name.GetStringLength())] =
                    std::string(member.value.GetString(), member.value.GetStringLength());
        }
    }
    return message;
}

std::string Message::toFrame() const {
    return "{" + base64Encode(toJson()) + "}";
}

const Message& messages::constant(std::string_view type) {
    static std::mutex mutex;
    static auto* made = new std::map<std::string, std::unique_ptr<Message>, std::less<>>();
    std::lock_guard lock(mutex);
    auto found = made->find(type);
    if (found == made->end())
        found =
            made->emplace(std::string(type), std::make_unique<Message>(Message{std::string(type), {}})).first;
    return *found->second;
}

} // namespace F2::io

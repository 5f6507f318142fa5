#include "app/shell/StartupConfig.h"

#include "engine/core/AppCore.h"

#include <rapidjson/document.h>

namespace F2 {

StartupConfig StartupConfig::read(const AppCore& core) {
    return parse(core.readDataFile(fileName));
}

StartupConfig StartupConfig::parse(std::string_view text) {
    StartupConfig config;
    if (text.empty())
        return config;
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return config;
    for (const auto& member : document.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        if (member.value.IsInt64())
            config.m_integers[std::move(key)] = member.value.GetInt64();
        else if (member.value.IsString())
            config.m_strings[std::move(key)].assign(member.value.GetString(), member.value.GetStringLength());
    }
    return config;
}

std::int64_t StartupConfig::intValue(const std::string& key) const {
    const auto it = m_integers.find(key);
    return it == m_integers.end() ? 0 : it->second;
}

std::string StartupConfig::stringValue(const std::string& key) const {
    const auto it = m_strings.find(key);
    return it == m_strings.end() ? std::string() : it->second;
}

} // namespace F2

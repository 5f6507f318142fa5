#include "engine/core/LocalStorage.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace F2 {

LocalStorage::LocalStorage(std::filesystem::path file)
    : m_file(std::move(file)) {
    std::error_code ec;
    m_firstLaunch = !std::filesystem::exists(m_file, ec);
    if (!m_firstLaunch)
        load();
}

void LocalStorage::load() {
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        getLogger().error("Unable to load file: '{}': {}", m_file.string(), std::strerror(errno));
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (text.empty())
        return;

    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        // Keep the unreadable file beside the new one rather than overwrite it at the next flush.
        const std::filesystem::path aside = m_file.string() + ".bad";
        std::error_code ec;
        std::filesystem::rename(m_file, aside, ec);
        getLogger().error("Local storage '{}' is not a JSON object; moved to '{}'", m_file.string(),
                          aside.string());
        return;
    }
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        if (it->value.IsString())
            m_values[it->name.GetString()] = std::string(it->value.GetString(), it->value.GetStringLength());
    }
}

std::string LocalStorage::getValue(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void LocalStorage::setValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_mutex);
    auto [it, inserted] = m_values.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value)
            return;
        it->second = value;
    }
    m_dirty = true;
}

bool LocalStorage::contains(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    return m_values.count(key) != 0;
}

bool LocalStorage::remove(const std::string& key) {
    std::lock_guard lock(m_mutex);
    if (m_values.erase(key) == 0)
        return false;
    m_dirty = true;
    return true;
}

bool LocalStorage::isDirty() const {
    std::lock_guard lock(m_mutex);
    return m_dirty;
}

bool LocalStorage::flush() {
    std::string content;
    {
        std::lock_guard lock(m_mutex);
        if (!m_dirty)
            return true;
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        for (const auto& [key, value] : m_values) {
            writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        }
        writer.EndObject();
        content.assign(buffer.GetString(), buffer.GetSize());
        m_dirty = false;
    }
    const int error =
        replaceFile(m_file.string(),
                    std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), true);
    if (error == 0) {
        m_loggedWriteFailure = false;
        return true;
    }
    {
        std::lock_guard lock(m_mutex);
        m_dirty = true;
    }
    // Flushed every frame: say it once until a write succeeds again.
    if (!m_loggedWriteFailure)
        getLogger().error("Unable to save file: '{}': {}", m_file.string(), errorText(error));
    m_loggedWriteFailure = true;
    return false;
}

} // namespace F2

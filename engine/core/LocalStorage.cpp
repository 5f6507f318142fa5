#include "engine/core/LocalStorage.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"

#include <cerrno>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string_view>
#include <vector>

namespace F2 {

namespace {

// Reads a top-level JSON object: string members as their text, other members as the JSON text they were
// written as (the bytes from after the key's colon to the end of the value, less the spaces around).
class MemberReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MemberReader> {
public:
    // The stream must be one the reader does not copy (a StringStream is), so that its position is
    // current in every callback.
    MemberReader(const std::string& text, const rapidjson::MemoryStream& stream)
        : m_text(text)
        , m_stream(stream) {}

    std::map<std::string, std::string> strings;
    std::map<std::string, std::string> others;

    bool StartObject() { return open(); }
    bool StartArray() { return m_depth > 0 && open(); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (m_depth == 1) {
            m_key.assign(text, length);
            m_valueStart = m_stream.Tell();
        }
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (m_depth == 0)
            return false;
        if (m_depth == 1) {
            others.erase(m_key);
            strings[m_key].assign(text, length);
        }
        return true;
    }
    // Numbers, booleans and null.
    bool Default() {
        if (m_depth == 0)
            return false;
        if (m_depth == 1)
            keepOther();
        return true;
    }

private:
    bool open() {
        ++m_depth;
        return true;
    }
    bool close() {
        --m_depth;
        if (m_depth == 1)
            keepOther();
        return true;
    }
    void keepOther() {
        std::string_view raw(m_text.data() + m_valueStart, m_stream.Tell() - m_valueStart);
        const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (!raw.empty() && (isSpace(raw.front()) || raw.front() == ':'))
            raw.remove_prefix(1);
        strings.erase(m_key);
        others[m_key] = std::string(raw);
    }

    const std::string& m_text;
    const rapidjson::MemoryStream& m_stream;
    int m_depth = 0;
    std::string m_key;
    std::size_t m_valueStart = 0;
};

} // namespace

LocalStorage::LocalStorage(std::filesystem::path file)
    : m_file(std::move(file)) {
    load();
}

void LocalStorage::load() {
    std::vector<std::uint8_t> bytes;
    const int error = readWholeFile(m_file.string(), bytes);
    if (error == ENOENT) {
        m_firstLaunch = true;
        return;
    }
    if (error != 0) {
        m_unreadable = true;
        getLogger().error("Unable to load file: '{}': {}; it is left as it is and not written this run",
                          m_file.string(), errorText(error));
        return;
    }
    const std::string text(bytes.begin(), bytes.end());
    if (text.empty())
        return;

    rapidjson::MemoryStream stream(text.data(), text.size());
    MemberReader members(text, stream);
    rapidjson::Reader reader;
    // The reader takes a NUL byte for the end: one after the object is damage too.
    if (reader.Parse(stream, members).IsError() || stream.Tell() != text.size()) {
        // Keep the unreadable file beside the new one rather than overwrite it at the next flush.
        const std::string aside = moveAside(m_file.string(), ".bad");
        getLogger().error("Local storage '{}' is not a JSON object; moved to '{}'", m_file.string(), aside);
        return;
    }
    m_values = std::move(members.strings);
    m_otherMembers = std::move(members.others);
}

std::string LocalStorage::getValue(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void LocalStorage::setValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_mutex);
    if (m_otherMembers.erase(key) != 0)
        m_dirty = true;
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
    if (m_values.erase(key) + m_otherMembers.erase(key) == 0)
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
        if (m_unreadable)
            return false;
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        // Both maps in key order, as one object.
        auto text = m_values.begin();
        auto other = m_otherMembers.begin();
        while (text != m_values.end() || other != m_otherMembers.end()) {
            const bool takeText =
                other == m_otherMembers.end() || (text != m_values.end() && text->first < other->first);
            const auto& [key, value] = takeText ? *text++ : *other++;
            writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            if (takeText)
                writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
            else
                writer.RawValue(value.data(), value.size(), rapidjson::kObjectType);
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

#include "engine/platform/RegistryStore.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Uuid.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sys/file.h>
#include <unistd.h>
#include <utf8.h>
#include <vector>

namespace F2::platform {

namespace {

constexpr const char* kDeviceIdName = "DeviceID";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// "HKEY_CURRENT_USER\Software\X\" -> "HKCU\Software\X"; empty for a path without a known root.
std::string normalizeKey(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> roots[] = {
        {"HKEY_LOCAL_MACHINE", "HKLM"}, {"HKEY_CURRENT_USER", "HKCU"}, {"HKLM", "HKLM"}, {"HKCU", "HKCU"}};
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    for (const auto& [longName, shortName] : roots) {
        if (!startsWithIgnoringCase(key, longName))
            continue;
        const std::string_view rest = key.substr(longName.size());
        if (rest.empty())
            return std::string(shortName);
        if (rest.front() == '\\' && rest.size() > 1)
            return std::string(shortName) + std::string(rest);
    }
    return {};
}

// Every call reads the file, so the same damage is logged only once.
bool firstSightOfDamage(const std::string& path, const std::string& content) {
    static std::mutex mutex;
    static std::map<std::string, std::size_t> seen;
    const std::size_t hash = std::hash<std::string>()(content);
    std::lock_guard lock(mutex);
    auto [it, inserted] = seen.try_emplace(path, hash);
    if (inserted)
        return true;
    if (it->second == hash)
        return false;
    it->second = hash;
    return true;
}

struct Loaded {
    rapidjson::Document document;
    bool damaged = false;
    // The file exists but could not be read: it must not be written over.
    bool unreadable = false;
};

Loaded load(const std::string& path) {
    Loaded loaded;
    loaded.document.SetObject();
    std::vector<std::uint8_t> bytes;
    const int error = readWholeFile(path, bytes);
    if (error == ENOENT)
        return loaded;
    if (error != 0) {
        loaded.unreadable = true;
        if (firstSightOfDamage(path, "unreadable " + std::to_string(error)))
            getLogger().error("Registry file '{}' cannot be read and is left as it is: {}", path,
                              errorText(error));
        return loaded;
    }
    const std::string text(bytes.begin(), bytes.end());
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    if (parsed.HasParseError() || !parsed.IsObject()) {
        loaded.damaged = true;
        if (!firstSightOfDamage(path, text))
            return loaded;
        getLogger().error("Registry file '{}' is damaged and is read as empty: {}", path,
                          parsed.HasParseError() ? rapidjson::GetParseError_En(parsed.GetParseError())
                                                 : "not an object");
        return loaded;
    }
    loaded.document.Swap(parsed);
    return loaded;
}

rapidjson::Value* findKey(rapidjson::Value& root, std::string_view key) {
    for (auto& member : root.GetObject()) {
        if (member.value.IsObject() &&
            equalsIgnoringCase({member.name.GetString(), member.name.GetStringLength()}, key))
            return &member.value;
    }
    return nullptr;
}

const rapidjson::Value* findValue(rapidjson::Value& root, std::string_view key, std::string_view name) {
    rapidjson::Value* values = findKey(root, key);
    if (!values)
        return nullptr;
    for (auto& member : values->GetObject()) {
        if (equalsIgnoringCase({member.name.GetString(), member.name.GetStringLength()}, name))
            return &member.value;
    }
    return nullptr;
}

bool isUtf8(std::string_view text) {
    return utf8::is_valid(text.begin(), text.end());
}

bool allTextIsUtf8(const rapidjson::Value& value) {
    if (value.IsString())
        return isUtf8({value.GetString(), value.GetStringLength()});
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            if (!allTextIsUtf8(member.name) || !allTextIsUtf8(member.value))
                return false;
        }
    }
    return true;
}

// Runs a change on the current content under the store's lock and writes the result.
// The change returns false to leave the file untouched.
bool update(const std::string& path, const std::function<bool(rapidjson::Document&)>& change) {
    const std::string lockPath = path + ".lock";
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        getLogger().error("Unable to save file: '{}': {}", path, std::strerror(errno));
        return false;
    }
    while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    Loaded loaded = load(path);
    bool saved = !loaded.unreadable;
    if (saved && change(loaded.document)) {
        // Nothing that would read back as damage is written.
        if (!allTextIsUtf8(loaded.document)) {
            getLogger().error("Registry file '{}' is not written: a text is not valid UTF-8", path);
            saved = false;
        } else {
            if (loaded.damaged) {
                // Keep the damaged bytes for a person to look at; the store itself starts afresh.
                moveAside(path, ".damaged");
            }
            rapidjson::StringBuffer buffer;
            rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
            loaded.document.Accept(writer);
            saved = saveFile(path, std::string_view(buffer.GetString(), buffer.GetSize()), true);
        }
    }
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return saved;
}

rapidjson::Value& ensureKey(rapidjson::Document& document, const std::string& key) {
    if (rapidjson::Value* existing = findKey(document, key))
        return *existing;
    // A member of another type under this name would shadow the new key.
    for (auto it = document.MemberBegin(); it != document.MemberEnd();) {
        if (equalsIgnoringCase({it->name.GetString(), it->name.GetStringLength()}, key))
            it = document.EraseMember(it);
        else
            ++it;
    }
    auto& allocator = document.GetAllocator();
    document.AddMember(rapidjson::Value(key.c_str(), allocator), rapidjson::Value(rapidjson::kObjectType),
                       allocator);
    return *findKey(document, key);
}

void eraseValue(rapidjson::Value& values, std::string_view name) {
    for (auto it = values.MemberBegin(); it != values.MemberEnd();) {
        if (equalsIgnoringCase({it->name.GetString(), it->name.GetStringLength()}, name))
            it = values.EraseMember(it);
        else
            ++it;
    }
}

bool setValue(const std::string& path, std::string_view key, std::string_view name, std::string_view text,
              const std::function<rapidjson::Value(rapidjson::Document::AllocatorType&)>& make) {
    const std::string normalized = normalizeKey(key);
    if (normalized.empty()) {
        getLogger().error("Registry key '{}' has no known root", key);
        return false;
    }
    // Stored, such a text would make the whole file unreadable, and every other value with it.
    for (const std::string_view part : {key, name, text}) {
        if (!isUtf8(part)) {
            getLogger().error("Registry value '{}' of '{}' is not stored: a text is not valid UTF-8",
                              utf8::replace_invalid(std::string(name)),
                              utf8::replace_invalid(std::string(key)));
            return false;
        }
    }
    return update(path, [&](rapidjson::Document& document) {
        rapidjson::Value& values = ensureKey(document, normalized);
        eraseValue(values, name);
        auto& allocator = document.GetAllocator();
        values.AddMember(
            rapidjson::Value(name.data(), static_cast<rapidjson::SizeType>(name.size()), allocator),
            make(allocator), allocator);
        return true;
    });
}

} // namespace

RegistryStore::RegistryStore()
    : m_path(Folders::dataFolder() + kFileName) {}

RegistryStore::RegistryStore(std::string path)
    : m_path(std::move(path)) {}

bool RegistryStore::hasKey(std::string_view key) const {
    const std::string normalized = normalizeKey(key);
    if (normalized.empty())
        return false;
    Loaded loaded = load(m_path);
    const std::string below = normalized + "\\";
    for (const auto& member : loaded.document.GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (member.value.IsObject() &&
            (equalsIgnoringCase(name, normalized) || startsWithIgnoringCase(name, below)))
            return true;
    }
    return false;
}

std::optional<std::string> RegistryStore::stringValue(std::string_view key, std::string_view name) const {
    const std::string normalized = normalizeKey(key);
    if (normalized.empty())
        return std::nullopt;
    Loaded loaded = load(m_path);
    const rapidjson::Value* value = findValue(loaded.document, normalized, name);
    if (!value || !value->IsString())
        return std::nullopt;
    return std::string(value->GetString(), value->GetStringLength());
}

std::optional<std::int64_t> RegistryStore::intValue(std::string_view key, std::string_view name) const {
    const std::string normalized = normalizeKey(key);
    if (normalized.empty())
        return std::nullopt;
    Loaded loaded = load(m_path);
    const rapidjson::Value* value = findValue(loaded.document, normalized, name);
    if (!value || !value->IsInt64())
        return std::nullopt;
    return value->GetInt64();
}

std::string RegistryStore::readString(std::string_view key, std::string_view name) const {
    return stringValue(key, name).value_or(std::string());
}

std::int64_t RegistryStore::readInt(std::string_view key, std::string_view name) const {
    return intValue(key, name).value_or(0);
}

bool RegistryStore::setString(std::string_view key, std::string_view name, std::string_view value) {
    return setValue(m_path, key, name, value, [value](rapidjson::Document::AllocatorType& allocator) {
        return rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator);
    });
}

bool RegistryStore::setInt(std::string_view key, std::string_view name, std::int64_t value) {
    return setValue(m_path, key, name, {}, [value](rapidjson::Document::AllocatorType&) {
        return rapidjson::Value(static_cast<int64_t>(value));
    });
}

bool RegistryStore::removeValue(std::string_view key, std::string_view name) {
    const std::string normalized = normalizeKey(key);
    if (normalized.empty())
        return false;
    return update(m_path, [&](rapidjson::Document& document) {
        rapidjson::Value* values = findKey(document, normalized);
        if (!values)
            return false;
        eraseValue(*values, name);
        return true;
    });
}

bool RegistryStore::removeKey(std::string_view key) {
    const std::string normalized = normalizeKey(key);
    if (normalized.empty())
        return false;
    const std::string below = normalized + "\\";
    return update(m_path, [&](rapidjson::Document& document) {
        bool removed = false;
        for (auto it = document.MemberBegin(); it != document.MemberEnd();) {
            const std::string_view name(it->name.GetString(), it->name.GetStringLength());
            if (equalsIgnoringCase(name, normalized) || startsWithIgnoringCase(name, below)) {
                it = document.EraseMember(it);
                removed = true;
            } else {
                ++it;
            }
        }
        return removed;
    });
}

std::optional<std::string> RegistryStore::deviceId(std::string_view makerKey) {
    const std::string machineKey = normalizeKey("HKLM\\" + std::string(makerKey));
    const std::string userKey = normalizeKey("HKCU\\" + std::string(makerKey));
    if (machineKey.empty() || userKey.empty()) {
        getLogger().error("Registry key '{}' is not valid", makerKey);
        return std::nullopt;
    }
    std::string id;
    auto lookUp = [&](rapidjson::Document& document) {
        for (const std::string* key : {&machineKey, &userKey}) {
            const rapidjson::Value* value = findValue(document, *key, kDeviceIdName);
            if (value && value->IsString() && value->GetStringLength() > 0) {
                id.assign(value->GetString(), value->GetStringLength());
                return true;
            }
        }
        return false;
    };
    {
        Loaded loaded = load(m_path);
        if (lookUp(loaded.document))
            return id;
    }
    // Looked up again under the lock, so that two programs starting together agree on one id.
    const bool saved = update(m_path, [&](rapidjson::Document& document) {
        if (lookUp(document))
            return false;
        const Uuid uuid = Uuid::createRandom();
        if (uuid.isNil())
            return false;
        id = uuid.toString();
        auto& allocator = document.GetAllocator();
        rapidjson::Value& values = ensureKey(document, userKey);
        eraseValue(values, kDeviceIdName);
        values.AddMember(rapidjson::Value(kDeviceIdName, allocator), rapidjson::Value(id.c_str(), allocator),
                         allocator);
        return true;
    });
    if (!saved || id.empty()) {
        getLogger().error("Failed to store the device id in '{}'", m_path);
        return std::nullopt;
    }
    return id;
}

} // namespace F2::platform

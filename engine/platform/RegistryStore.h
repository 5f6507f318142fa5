#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace F2::platform {

// The system settings store of this platform: a JSON file that maps key paths
// to named string and integer values. Key paths start with the root, "HKLM\"
// (machine) or "HKCU\" (user); "HKEY_LOCAL_MACHINE\" and "HKEY_CURRENT_USER\"
// are accepted too, and keys and value names match without regard to case.
//
// Every call reads the file again, so several programs and instances share it;
// every change is written atomically under a file lock. A corrupt or truncated
// file is logged and read as empty; the next change moves it aside
// ("registry.json.damaged", then ".damaged.2" ...). A file that exists but cannot
// be read is logged, read as empty and never written over: changes then fail.
// Keys, names and string values must be valid UTF-8; others are refused.
class RegistryStore {
public:
    static constexpr const char* kFileName = "registry.json";

    // The store at <data folder>/registry.json.
    RegistryStore();
    explicit RegistryStore(std::string path);

    const std::string& path() const { return m_path; }

    bool hasKey(std::string_view key) const;
    std::optional<std::string> stringValue(std::string_view key, std::string_view name) const;
    std::optional<std::int64_t> intValue(std::string_view key, std::string_view name) const;
    // The value, or "" / 0 when the key or value is missing (or of the other type).
    std::string readString(std::string_view key, std::string_view name) const;
    std::int64_t readInt(std::string_view key, std::string_view name) const;

    // Each creates the key when missing. Returns false, logged, when the file cannot be read or written,
    // or a text is not valid UTF-8.
    bool setString(std::string_view key, std::string_view name, std::string_view value);
    bool setInt(std::string_view key, std::string_view name, std::int64_t value);
    bool removeValue(std::string_view key, std::string_view name);
    // Removes the key, its values and every key below it.
    bool removeKey(std::string_view key);

    // The installation's device id: "DeviceID" under HKLM\<makerKey>, then
    // HKCU\<makerKey>; when neither has one, a new upper-case UUID stored
    // under HKCU. Nothing, logged, when a new id cannot be stored.
    std::optional<std::string> deviceId(std::string_view makerKey);

private:
    std::string m_path;
};

} // namespace F2::platform

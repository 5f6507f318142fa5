#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace F2 {

// The local key-value store: text values under text keys, kept as one JSON object in the file
// "localstorage" of the data folder. Setters mark the store dirty; the frame loop flushes it.
//
// What was read is written back as it was: members that are not strings keep their JSON text (only
// setValue or remove replaces them), and keys and values keep every byte. A file that is not a JSON
// object is moved aside under a name of its own ("localstorage.bad", then ".bad.2" ...) and the store
// starts empty; a file that exists but cannot be read is logged and never written over.
class LocalStorage {
public:
    static constexpr const char* fileName = "localstorage";

    explicit LocalStorage(std::filesystem::path file);
    ~LocalStorage() = default;
    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

    std::string getValue(const std::string& key, const std::string& defaultValue = {}) const;
    void setValue(const std::string& key, const std::string& value);
    bool contains(const std::string& key) const;
    // Answers whether the key was present.
    bool remove(const std::string& key);

    bool isDirty() const;
    // Writes a dirty store (temporary file, then rename). False when the file could not be written; the
    // store then stays dirty and the next flush tries again. Always false, writing nothing, when the
    // file could not be read.
    bool flush();

    // True when the file did not exist when the store was created.
    bool isFirstLaunch() const { return m_firstLaunch; }
    const std::filesystem::path& path() const { return m_file; }

private:
    void load();

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
    // Members of other types than string, as the JSON text they were read as.
    std::map<std::string, std::string> m_otherMembers;
    bool m_dirty = false;
    bool m_firstLaunch = false;
    bool m_unreadable = false;
    bool m_loggedWriteFailure = false;
};

} // namespace F2

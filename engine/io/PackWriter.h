#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace F2::pack {

// Builds a resource pack in the layout of engine/io/PackFormat.h. Entries are written
// sorted by name, so the same inputs always give the same bytes.
class PackWriter {
public:
    // Every regular file below `folder`, named by its path relative to it with "/"
    // separators. Names with a component starting with "." (editor and VCS files) are
    // left out.
    bool addDirectory(const std::filesystem::path& folder);
    bool addFile(const std::string& name, const std::filesystem::path& file);
    bool addBytes(const std::string& name, std::vector<std::uint8_t> bytes);

    // Drops every entry whose name starts with `prefix`; returns how many.
    std::size_t removeEntries(const std::string& prefix);
    // Drops the entry of that name; false when there is none.
    bool removeEntry(const std::string& name) { return m_entries.erase(name) != 0; }
    // The bytes of an entry added so far, or null.
    const std::vector<std::uint8_t>* entry(const std::string& name) const {
        const auto found = m_entries.find(name);
        return found != m_entries.end() ? &found->second : nullptr;
    }

    std::size_t entryCount() const { return m_entries.size(); }
    std::vector<std::uint8_t> build() const;
    // Writes build() to `out` through a temporary file and a rename.
    bool write(const std::filesystem::path& out) const;

    // Why the last call failed.
    const std::string& error() const { return m_error; }

private:
    bool fail(std::string message) const;

    std::map<std::string, std::vector<std::uint8_t>> m_entries;
    mutable std::string m_error;
};

} // namespace F2::pack

#pragma once

#include "engine/io/IResourcePackAccess.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace F2::io {

// Reader of a resource pack ("res.vdat"): a directory of entries (size, offset, MD5,
// name) followed by their data. Entries are handed out as memory sources over the
// pack's own bytes, without copying. A pack that fails its checks is invalid: it holds
// no entry and every open is refused with a log line. Reads are const and may run on
// any thread.
class ResourcePack : public IResourcePackAccess {
public:
    enum class Check {
        Directory, // the directory and every entry's range
        Contents   // also every entry's MD5; entries that fail it are refused
    };

    ResourcePack();
    // A view: the bytes must outlive the pack and every source it opens (the embedded blob).
    ResourcePack(std::span<const std::uint8_t> bytes, std::string name, Check check = Check::Directory);
    // Shared bytes: sources keep them alive after the pack is gone.
    ResourcePack(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name,
                 Check check = Check::Directory);
    // Loads a pack file; named after its path.
    static ResourcePack fromFile(const std::string& path, Check check = Check::Directory);

    bool isValid() const { return m_valid; }
    const std::string& name() const { return m_name; }
    std::size_t entryCount() const { return m_entries.size(); }
    // Sorted.
    std::vector<std::string> entryNames() const;

    bool contains(std::string_view name) const;
    bool hasEntry(std::string_view name) const { return contains(name); }
    // 32 lowercase hex digits as the directory lists them, empty for a missing entry.
    std::string entryMd5(std::string_view name) const;
    // The entry's bytes inside the pack, empty for a missing entry.
    std::span<const std::uint8_t> entryBytes(std::string_view name) const;
    // A memory source over the entry, or null after "Failed to load '{}' from '{}'".
    std::shared_ptr<MVDataSource> open(std::string_view name) const;
    // Whether the entry's bytes match the MD5 of the directory; logs a mismatch.
    bool verifyEntry(std::string_view name) const;

    bool hasPackEntry(std::string_view name) const override { return contains(name); }
    std::shared_ptr<MVDataSource> openPackEntry(std::string_view name) const override { return open(name); }
    std::string packEntryMd5(std::string_view name) const override { return entryMd5(name); }

private:
    struct Entry {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        std::array<std::uint8_t, 16> md5{};
    };

    void load(Check check);
    bool fail(std::string_view reason);
    const Entry* find(std::string_view name) const;
    bool matchesMd5(std::string_view name, const Entry& entry) const;

    std::shared_ptr<const void> m_owner;
    std::span<const std::uint8_t> m_bytes;
    std::string m_name;
    bool m_valid = false;
    // Keys point into m_bytes, which never move.
    std::unordered_map<std::string_view, Entry> m_entries;
};

} // namespace F2::io

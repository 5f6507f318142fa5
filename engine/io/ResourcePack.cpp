#include "engine/io/ResourcePack.h"

#include "engine/base/Logger.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MVMemoryDataSource.h"
#include "engine/io/Md5.h"
#include "engine/io/PackFormat.h"

#include <algorithm>
#include <cstring>

namespace F2::io {
namespace {

std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint64_t readU64(const std::uint8_t* p) {
    return std::uint64_t(readU32(p)) | std::uint64_t(readU32(p + 4)) << 32;
}

} // namespace

ResourcePack::ResourcePack() = default;

ResourcePack::ResourcePack(std::span<const std::uint8_t> bytes, std::string name, Check check)
    : m_bytes(bytes)
    , m_name(std::move(name)) {
    load(check);
}

ResourcePack::ResourcePack(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name,
                           Check check)
    : m_name(std::move(name)) {
    if (bytes) {
        m_bytes = {bytes->data(), bytes->size()};
        m_owner = std::move(bytes);
    }
    load(check);
}

ResourcePack ResourcePack::fromFile(const std::string& path, Check check) {
    // loadFile logs why a pack file cannot be read; the empty result then fails as too short.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(loadFile(path));
    return ResourcePack(std::move(bytes), path, check);
}

bool ResourcePack::fail(std::string_view reason) {
    getLogger().error("Invalid resource pack '{}': {}", m_name, reason);
    m_entries.clear();
    m_valid = false;
    return false;
}

void ResourcePack::load(Check check) {
    using namespace pack;
    const std::size_t total = m_bytes.size();
    const std::uint8_t* base = m_bytes.data();
    if (total < kHeaderSize) {
        fail(fmt::format("{} bytes, too short for the header", total));
        return;
    }
    if (std::memcmp(base, kMagic, sizeof kMagic) != 0) {
        fail("not a resource pack");
        return;
    }
    const std::uint32_t version = readU32(base + 4);
    if (version != kVersion) {
        fail(fmt::format("unsupported version {}", version));
        return;
    }
    const std::uint32_t count = readU32(base + 8);
    const std::uint64_t directorySize = readU32(base + 12);
    if (directorySize > total - kHeaderSize) {
        fail(fmt::format("directory of {} bytes runs past the end ({} bytes)", directorySize, total));
        return;
    }
    if (count > directorySize / kEntryMinSize) {
        fail(fmt::format("{} entries cannot fit a directory of {} bytes", count, directorySize));
        return;
    }
    const std::uint64_t dataStart = kHeaderSize + directorySize;
    const std::uint8_t* cursor = base + kHeaderSize;
    const std::uint8_t* directoryEnd = base + dataStart;
    m_entries.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        if (static_cast<std::size_t>(directoryEnd - cursor) < kEntryFixedSize + 1) {
            fail(fmt::format("entry {} is cut off by the end of the directory", index));
            return;
        }
        Entry entry;
        entry.size = readU64(cursor);
        entry.offset = readU64(cursor + 8);
        std::memcpy(entry.md5.data(), cursor + 16, entry.md5.size());
        const auto* nameStart = reinterpret_cast<const char*>(cursor + kEntryFixedSize);
        const std::size_t room = static_cast<std::size_t>(directoryEnd - cursor) - kEntryFixedSize;
        const void* terminator = std::memchr(nameStart, '\0', room);
        if (terminator == nullptr) {
            fail(fmt::format("the name of entry {} has no terminator", index));
            return;
        }
        const std::string_view name(nameStart, static_cast<const char*>(terminator) - nameStart);
        if (name.empty()) {
            fail(fmt::format("entry {} has an empty name", index));
            return;
        }
        if (entry.offset < dataStart || entry.offset > total || entry.size > total - entry.offset) {
            fail(fmt::format("entry '{}' ({} bytes at {}) lies outside the data ({} to {})", name, entry.size,
                             entry.offset, dataStart, total));
            return;
        }
        if (!m_entries.emplace(name, entry).second) {
            fail(fmt::format("entry '{}' appears twice", name));
            return;
        }
        cursor += kEntryFixedSize + name.size() + 1;
    }
    if (cursor != directoryEnd) {
        fail(fmt::format("{} bytes after the last entry of the directory", directoryEnd - cursor));
        return;
    }
    m_valid = true;
    if (check == Check::Contents) {
        std::erase_if(m_entries, [this](const auto& item) { return !matchesMd5(item.first, item.second); });
    }
}

const ResourcePack::Entry* ResourcePack::find(std::string_view name) const {
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : &found->second;
}

bool ResourcePack::matchesMd5(std::string_view name, const Entry& entry) const {
    const auto bytes = m_bytes.subspan(entry.offset, entry.size);
    if (md5Digest(bytes) == entry.md5) {
        return true;
    }
    getLogger().error("Resource '{}' in '{}' does not match its MD5 {}", name, m_name, toHex(entry.md5));
    return false;
}

std::vector<std::string> ResourcePack::entryNames() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& item : m_entries) {
        names.emplace_back(item.first);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ResourcePack::contains(std::string_view name) const {
    return find(name) != nullptr;
}

std::string ResourcePack::entryMd5(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? toHex(entry->md5) : std::string();
}

std::span<const std::uint8_t> ResourcePack::entryBytes(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? m_bytes.subspan(entry->offset, entry->size) : std::span<const std::uint8_t>();
}

std::shared_ptr<MVDataSource> ResourcePack::open(std::string_view name) const {
    const Entry* entry = find(name);
    if (entry == nullptr) {
        getLogger().error("Failed to load '{}' from '{}'", name, m_name);
        return nullptr;
    }
    return std::make_shared<MVMemoryDataSource>(m_bytes.subspan(entry->offset, entry->size), m_owner);
}

bool ResourcePack::verifyEntry(std::string_view name) const {
    const Entry* entry = find(name);
    return entry != nullptr && matchesMd5(name, *entry);
}

} // namespace F2::io

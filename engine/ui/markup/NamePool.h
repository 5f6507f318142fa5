#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace F2 {

// Interned, reference-counted names, so that names and classes are compared by handle. Two process-wide
// pools exist: tagPool() for markup tag names and style-class names, namePool() for element names and
// class names. Equal texts interned in one pool give the same entry. Main thread only.
class NamePool {
public:
    struct Entry {
        std::string text;
        std::int32_t count = 0;
        NamePool* pool = nullptr;
        // Position in the pool's released list while the count is 0, else -1.
        std::int32_t releasedIndex = -1;
    };

    NamePool();
    NamePool(const NamePool&) = delete;
    NamePool& operator=(const NamePool&) = delete;

    // Created on first use, never destroyed.
    static NamePool& tagPool();
    static NamePool& namePool();

    // The entry for the text with its count raised by one (a new entry with count 1); null for a null text.
    Entry* intern(const char* text);
    Entry* intern(std::string_view text);
    // Lowers the count; an entry reaching 0 goes on the released list (it stays in the pool).
    static void release(Entry* entry);

    // Number of texts held, the empty text included.
    std::size_t size() const { return m_entries.size(); }
    std::size_t releasedCount() const { return m_released.size(); }
    const Entry* find(std::string_view text) const;

    // The pools' hash: start 5381, rotate left by 5 and exclusive-or each byte taken as signed.
    static std::uint32_t hash(std::string_view text);

private:
    struct Hash {
        std::size_t operator()(std::string_view text) const { return hash(text); }
    };

    std::unordered_map<std::string_view, std::unique_ptr<Entry>, Hash> m_entries;
    std::vector<Entry*> m_released;
};

// One reference to a pool entry: copies add a reference, destruction and reassignment drop it, a move
// hands it over. A null name has empty text.
class InternedName {
public:
    InternedName() = default;
    InternedName(NamePool& pool, std::string_view text)
        : m_entry(pool.intern(text)) {}
    // Takes over a reference the caller already holds.
    static InternedName adopt(NamePool::Entry* entry) {
        InternedName name;
        name.m_entry = entry;
        return name;
    }
    InternedName(const InternedName& other)
        : m_entry(other.m_entry) {
        if (m_entry)
            ++m_entry->count;
    }
    InternedName(InternedName&& other) noexcept
        : m_entry(other.m_entry) {
        other.m_entry = nullptr;
    }
    InternedName& operator=(InternedName other) noexcept {
        std::swap(m_entry, other.m_entry);
        return *this;
    }
    ~InternedName() { NamePool::release(m_entry); }

    const NamePool::Entry* entry() const { return m_entry; }
    bool isNull() const { return !m_entry; }
    bool empty() const { return !m_entry || m_entry->text.empty(); }
    std::string_view view() const { return m_entry ? std::string_view(m_entry->text) : std::string_view(); }
    const std::string& str() const;

    // Same entry, or the same bytes (names of different pools compare by text).
    bool operator==(const InternedName& other) const {
        return m_entry == other.m_entry || view() == other.view();
    }
    bool operator==(std::string_view text) const { return view() == text; }

private:
    NamePool::Entry* m_entry = nullptr;
};

} // namespace F2

#include "engine/ui/markup/NamePool.h"

#include <cstring>

namespace F2 {

NamePool::NamePool() {
    m_entries.max_load_factor(1.0f);
    m_entries.rehash(8);
    // The empty text is always there.
    intern(std::string_view());
}

NamePool& NamePool::tagPool() {
    static NamePool* pool = new NamePool;
    return *pool;
}

NamePool& NamePool::namePool() {
    static NamePool* pool = new NamePool;
    return *pool;
}

std::uint32_t NamePool::hash(std::string_view text) {
    std::uint32_t value = 5381;
    for (char c : text) {
        value = (value << 5) | (value >> 27);
        value ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    }
    return value;
}

NamePool::Entry* NamePool::intern(const char* text) {
    if (!text)
        return nullptr;
    return intern(std::string_view(text, std::strlen(text)));
}

NamePool::Entry* NamePool::intern(std::string_view text) {
    if (auto found = m_entries.find(text); found != m_entries.end()) {
        Entry* entry = found->second.get();
        if (entry->count == 0 && entry->releasedIndex >= 0) {
            // Off the released list again: move its last entry into the gap.
            Entry* last = m_released.back();
            m_released[entry->releasedIndex] = last;
            last->releasedIndex = entry->releasedIndex;
            m_released.pop_back();
            entry->releasedIndex = -1;
        }
        ++entry->count;
        return entry;
    }
    auto entry = std::make_unique<Entry>();
    entry->text.assign(text);
    entry->count = 1;
    entry->pool = this;
    Entry* result = entry.get();
    m_entries.emplace(std::string_view(result->text), std::move(entry));
    return result;
}

void NamePool::release(Entry* entry) {
    if (!entry || entry->count <= 0)
        return;
    if (--entry->count == 0) {
        entry->releasedIndex = static_cast<std::int32_t>(entry->pool->m_released.size());
        entry->pool->m_released.push_back(entry);
    }
}

const NamePool::Entry* NamePool::find(std::string_view text) const {
    auto found = m_entries.find(text);
    return found == m_entries.end() ? nullptr : found->second.get();
}

const std::string& InternedName::str() const {
    static const std::string empty;
    return m_entry ? m_entry->text : empty;
}

} // namespace F2

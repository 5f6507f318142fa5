#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace F2::html {

class ContentMedia;

// The media contents of every document by source text, so that one content serves every tag that names
// the source, and the sources whose content changed since the last frame. One per process, made on first
// use; UI thread.
class ContentMediaCache {
public:
    static ContentMediaCache& instance();

    // The content of the source; a new one of that kind when there is none (an existing one is returned
    // whatever kind is asked).
    std::shared_ptr<ContentMedia> acquire(const std::string& source, std::int32_t kind);
    void markChanged(const std::string& source);
    void clearChanged();
    // Drops the contents that only the cache still holds.
    void purge();

    const std::unordered_set<std::string>& changed() const { return m_changed; }
    std::size_t size() const { return m_contents.size(); }

private:
    ContentMediaCache() = default;

    std::unordered_map<std::string, std::shared_ptr<ContentMedia>> m_contents;
    std::unordered_set<std::string> m_changed;
};

} // namespace F2::html

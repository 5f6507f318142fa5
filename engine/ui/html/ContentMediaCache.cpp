#include "engine/ui/html/ContentMediaCache.h"

#include "engine/ui/html/ContentMedia.h"

namespace F2::html {

ContentMediaCache& ContentMediaCache::instance() {
    static ContentMediaCache cache;
    return cache;
}

std::shared_ptr<ContentMedia> ContentMediaCache::acquire(const std::string& source, std::int32_t kind) {
    std::shared_ptr<ContentMedia>& content = m_contents[source];
    if (!content)
        content = std::make_shared<ContentMedia>(kind, source);
    return content;
}

void ContentMediaCache::markChanged(const std::string& source) {
    m_changed.insert(source);
}

void ContentMediaCache::clearChanged() {
    m_changed.clear();
}

void ContentMediaCache::purge() {
    std::erase_if(m_contents, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace F2::html

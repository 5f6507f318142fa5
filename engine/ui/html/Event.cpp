#include "engine/ui/html/Event.h"

#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TagMedia.h"

namespace F2::html {

Event::Event(std::int32_t type, float x, float y, std::weak_ptr<TagBase> tag)
    : m_type(type)
    , m_x(x)
    , m_y(y)
    , m_tag(std::move(tag)) {}

std::int32_t Event::tagType() const {
    const auto tag = m_tag.lock();
    return tag ? tag->tagType() : 0;
}

std::string Event::link() const {
    const auto tag = m_tag.lock();
    if (!tag)
        return {};
    if (tag->type() == BlockType::TagMedia)
        return static_cast<const TagMedia&>(*tag).source();
    return tag->link();
}

std::string Event::baseLink() const {
    const auto tag = m_tag.lock();
    return tag ? tag->typeString() : std::string();
}

} // namespace F2::html

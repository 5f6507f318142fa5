#include "engine/ui/html/TagMedia.h"

#include "engine/ui/html/Placeholder.h"

namespace F2::html {

TagMedia::TagMedia(std::int32_t tagType)
    : TagBase(tagType, BlockType::TagMedia)
    , m_placeholder(std::make_shared<Placeholder>()) {
    m_selectable = false;
}

TagMedia::~TagMedia() = default;

} // namespace F2::html

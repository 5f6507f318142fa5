#include "engine/ui/html/InlineSpace.h"

#include "engine/ui/html/TagBase.h"

namespace F2::html {

InlineSpace::InlineSpace(const std::shared_ptr<TagBase>& tag, std::int32_t kind)
    : BlockBase(BlockType::InlineSpace)
    , m_kind(kind) {
    m_parent = tag;
}

InlineSpace::~InlineSpace() = default;

TagBase* InlineSpace::tag() const {
    return asTag(parentBlock());
}

} // namespace F2::html

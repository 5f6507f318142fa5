#include "engine/ui/html/BlockBase.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/SelectionRect.h"

#include <algorithm>

namespace F2::html {

BlockBase::BlockBase(std::int32_t type)
    : BlockBase(type, RectKind::InPlace) {}

BlockBase::BlockBase(std::int32_t type, RectKind rectKind)
    : m_type(type)
    , m_sharedRect(rectKind == RectKind::Shared ? std::make_shared<BlockRect>() : nullptr)
    , m_rect(m_sharedRect ? m_sharedRect.get() : &m_ownRect) {}

BlockBase::~BlockBase() = default;

void BlockBase::selectWithin(const SelectionRect&) {
    m_selected = false;
}

std::shared_ptr<BlockRect> BlockBase::selectionRect() const {
    return std::make_shared<BlockRect>(m_selected ? lineBox() : BlockRect());
}

bool BlockBase::isBlank() const {
    return std::all_of(m_children.begin(), m_children.end(),
                       [](const auto& child) { return child->isBlank(); });
}

void BlockBase::addChild(std::shared_ptr<BlockBase> child) {
    child->m_parent = weak_from_this();
    m_children.push_back(std::move(child));
}

void BlockBase::removeChildAt(std::size_t index) {
    if (index < m_children.size())
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
}

BlockRect BlockBase::lineBox() const {
    return {m_rect->x(), m_lineTop, m_rect->width(), m_lineHeight};
}

void BlockBase::selectByCoverage(const SelectionRect& selection) {
    setSelected(selection.covers(lineBox()));
}

std::shared_ptr<BlockBase> BlockBase::previousNonBlankSibling() const {
    const std::shared_ptr<BlockBase> parent = m_parent.lock();
    if (!parent)
        return nullptr;
    std::shared_ptr<BlockBase> previous;
    for (const auto& child : parent->m_children) {
        if (child.get() == this)
            return previous;
        if (!child->isBlank())
            previous = child;
    }
    getLogger().error("Wrong parent?");
    return nullptr;
}

} // namespace F2::html

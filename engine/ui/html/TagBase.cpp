#include "engine/ui/html/TagBase.h"

#include "engine/ui/html/Border.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/DisplayRules.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/InlineSpace.h"
#include "engine/ui/html/SelectionRect.h"
#include "engine/ui/html/StyleClass.h"

namespace F2::html {

TagBase* asTag(BlockBase* block) {
    return block && BlockType::isTag(block->type()) ? static_cast<TagBase*>(block) : nullptr;
}

const TagBase* asTag(const BlockBase* block) {
    return block && BlockType::isTag(block->type()) ? static_cast<const TagBase*>(block) : nullptr;
}

TagBase::TagBase(std::int32_t tagType)
    : TagBase(tagType, BlockType::TagBase) {}

TagBase::TagBase(std::int32_t tagType, std::int32_t blockType)
    : BlockBase(blockType)
    , m_tagType(tagType) {
    m_styles[0] = std::make_shared<StyleClass>();
    m_styles[1] = m_styles[0];
}

TagBase::~TagBase() = default;

StyleClass& TagBase::editStyle(int state) {
    if (m_styles[0] == m_styles[1])
        m_styles[1] = m_styles[0]->clone();
    return *styleAt(state);
}

std::int32_t TagBase::display() const {
    return style()->display();
}

void TagBase::selectWithin(const SelectionRect& selection) {
    if (!isBlockLevel(display()) || selection.isTiny())
        return;
    m_selected = false;
    for (Line& line : m_lines) {
        for (const LineItem& item : line.items()) {
            BlockBase& block = *item.block;
            const BlockRect box = block.lineBox();
            if (box.contains(selection.x1(), selection.y1()) || box.contains(selection.x2(), selection.y2()))
                block.selectWithin(selection);
            else
                block.selectByCoverage(selection);
            m_selected = m_selected || block.isSelected();
        }
    }
}

void TagBase::setSelected(bool selected) {
    m_selected = selected;
    for (Line& line : m_lines) {
        for (const LineItem& item : line.items())
            item.block->setSelected(selected);
    }
}

std::string TagBase::selectedText() const {
    if (m_tagType == TagType::Br)
        return {};
    std::string text;
    for (const Line& line : m_lines) {
        for (const LineItem& item : line.items()) {
            const BlockBase& block = *item.block;
            if (!block.isSelected())
                continue;
            if (block.type() == BlockType::TextBlock) {
                text += block.selectedText();
                if (item.kind == LineItem::Kind::Break)
                    text += '\n';
            } else if (const TagBase* child = asTag(&block)) {
                if (child->tagType() == TagType::Br) {
                    text += '\n';
                    continue;
                }
                const std::string childText = child->selectedText();
                text += childText;
                if (!childText.empty() && isBlockLevel(child->display()))
                    text += '\n';
            }
        }
    }
    if (m_tagType == TagType::Root && !text.empty() && text.back() != '\n')
        text += '\n';
    return text;
}

std::shared_ptr<TagBase> TagBase::tagAt(float x, float y) {
    const std::int32_t shown = display();
    if (shown == Display::None)
        return nullptr;
    std::shared_ptr<TagBase> found;
    if (isBlockLevel(shown) && style()->dimensions()->borderBox().contains(x, y))
        found = std::static_pointer_cast<TagBase>(shared_from_this());
    for (Line& line : m_lines) {
        for (const LineItem& item : line.items()) {
            BlockBase& block = *item.block;
            const bool inside = boxOf(block).contains(x, y);
            if (inside && item.container)
                found = std::static_pointer_cast<TagBase>(item.container->shared_from_this());
            if (block.type() == BlockType::TagBase && isBlockLevel(static_cast<TagBase&>(block).display())) {
                if (auto inner = static_cast<TagBase&>(block).tagAt(x, y))
                    found = std::move(inner);
            }
            if (block.type() == BlockType::TagMedia && inside)
                found = std::static_pointer_cast<TagBase>(block.shared_from_this());
        }
    }
    return found;
}

bool TagBase::isInsidePre() const {
    for (const BlockBase* block = this; block; block = block->parentBlock()) {
        const TagBase* tag = asTag(block);
        if (tag && tag->tagType() == TagType::Pre)
            return true;
    }
    return false;
}

void TagBase::collectAncestors(std::vector<std::shared_ptr<TagBase>>& tags) {
    tags.push_back(std::static_pointer_cast<TagBase>(shared_from_this()));
    for (std::shared_ptr<BlockBase> block = parent(); block; block = block->parent()) {
        if (BlockType::isTag(block->type()))
            tags.push_back(std::static_pointer_cast<TagBase>(block));
    }
}

void TagBase::requestHover() {
    for (BlockBase* block = this; block; block = block->parentBlock()) {
        if (TagBase* tag = asTag(block))
            tag->m_requestedState = 1;
    }
}

void TagBase::clearHover() {
    for (BlockBase* block = this; block; block = block->parentBlock()) {
        if (TagBase* tag = asTag(block))
            tag->m_requestedState = 0;
    }
}

void TagBase::applyRequestedStates(Events* events) {
    if (m_requestedState != m_styleState) {
        m_styleState = m_requestedState;
        if (events)
            events->push(m_styleState == 1 ? Event::Type::HoverIn : Event::Type::HoverOut,
                         std::static_pointer_cast<TagBase>(shared_from_this()));
    }
    for (const auto& child : m_children) {
        if (TagBase* tag = asTag(child.get()))
            tag->applyRequestedStates(events);
    }
}

void TagBase::resetStates(Events* events) {
    if (display() == Display::None)
        return;
    m_requestedState = 0;
    if (m_styleState != 0) {
        m_styleState = 0;
        if (events)
            events->push(Event::Type::HoverOut, std::static_pointer_cast<TagBase>(shared_from_this()));
    }
    for (const auto& child : m_children) {
        if (TagBase* tag = asTag(child.get()))
            tag->resetStates(events);
    }
}

} // namespace F2::html

#include "engine/base/Logger.h"
#include "engine/ui/html/Event.h"
#include "engine/ui/html/Events.h"
#include "engine/ui/html/Layout.h"
#include "engine/ui/html/Selection.h"
#include "engine/ui/html/SelectionRect.h"
#include "engine/ui/html/TagBase.h"
#include "engine/ui/html/TextBlock.h"

namespace F2::html {

namespace {

struct SelectionKind {
    enum : std::int32_t { None = 0, Word = 1, Paragraph = 2, All = 3 };
};

void collectTextBlocksOf(const TagBase& tag,
                         std::vector<std::pair<std::weak_ptr<TextBlock>, std::shared_ptr<BlockRect>>>& out) {
    for (const Line& line : tag.lines()) {
        for (const LineItem& item : line.items()) {
            if (item.block->type() == BlockType::TextBlock)
                out.emplace_back(std::static_pointer_cast<TextBlock>(item.block), item.block->sharedRect());
            else if (const TagBase* child = asTag(item.block.get()))
                collectTextBlocksOf(*child, out);
        }
    }
}

} // namespace

void Layout::press(float x, float y) {
    if (!m_selection) {
        getLogger().error("Selection is not exists!");
        return;
    }
    m_selection->reset(x, y);
    if (m_root)
        m_root->setSelected(false);
}

void Layout::drag(float x, float y) {
    if (!m_selection) {
        getLogger().error("Selection is not exists!");
        return;
    }
    m_selection->moveTo(x, y);
    if (m_root)
        m_root->selectWithin(*m_selection);
}

bool Layout::click(float x, float y, std::int32_t kind) {
    if (!m_root || !m_hovered)
        return false;
    // A handler may replace the view's document: this one lives until the click is done.
    const auto keepAlive = weak_from_this().lock();
    if (m_events) {
        m_events->setPointer(x, y);
        for (BlockBase* block = m_hovered; block; block = block->parentBlock()) {
            if (TagBase* tag = asTag(block))
                m_events->push(Event::Type::Click,
                               std::static_pointer_cast<TagBase>(tag->shared_from_this()));
        }
        m_events->dispatch();
    }
    // The handlers may have left nothing hovered.
    if (!m_root || !m_hovered)
        return true;
    switch (kind) {
    case SelectionKind::None:
        break;
    case SelectionKind::Word:
        selectWordAt(*m_hovered, x, y);
        break;
    case SelectionKind::Paragraph:
        selectParagraphAt(*m_hovered, x, y);
        break;
    case SelectionKind::All:
        m_root->setSelected(true);
        break;
    default:
        getLogger().error("Unhandled selection text type: {}", kind);
        break;
    }
    return true;
}

void Layout::setAllSelected(bool selected) {
    if (m_root)
        m_root->setSelected(selected);
}

std::string Layout::selectedText() const {
    return m_root ? m_root->selectedText() : std::string();
}

void Layout::collectTextBlocks(
    std::vector<std::pair<std::weak_ptr<TextBlock>, std::shared_ptr<BlockRect>>>& out) const {
    if (m_root)
        collectTextBlocksOf(*m_root, out);
}

} // namespace F2::html

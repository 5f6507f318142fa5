#pragma once

#include "engine/ui/html/BlockRect.h"
#include "engine/ui/html/TagType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2::html {

class SelectionRect;

// A block of a document: a tag, a text run, a word, a piece of a word placed on a line, or the start or end
// room of an inline tag. Blocks are always owned by shared pointers (they hand out weak references to
// themselves); parents own their children, children point back weakly. The type number tells the class.
// UI thread.
class BlockBase : public std::enable_shared_from_this<BlockBase> {
public:
    explicit BlockBase(std::int32_t type);
    virtual ~BlockBase();
    BlockBase(const BlockBase&) = delete;
    BlockBase& operator=(const BlockBase&) = delete;

    virtual void setLineTop(float top) { m_lineTop = top; }
    virtual void setLineHeight(float height) { m_lineHeight = height; }
    virtual void setX(float x) { m_rect->setX(x); }
    // The base takes no part in a selection: it is deselected.
    virtual void selectWithin(const SelectionRect& selection);
    virtual void setSelected(bool selected) { m_selected = selected; }
    // The line box while selected, else an empty rectangle.
    virtual std::shared_ptr<BlockRect> selectionRect() const;
    virtual std::string selectedText() const { return {}; }
    // True when every child is blank (so for a block without children).
    virtual bool isBlank() const;

    std::int32_t type() const { return m_type; }
    std::shared_ptr<BlockBase> parent() const { return m_parent.lock(); }
    BlockBase* parentBlock() const { return m_parent.lock().get(); }
    // For blocks that belong to a tag without being one of its children (words, text blocks, markers).
    void setParentLink(const std::shared_ptr<BlockBase>& parent) { m_parent = parent; }
    const std::vector<std::shared_ptr<BlockBase>>& children() const { return m_children; }
    // Appends the child and makes this block its parent; this block must be owned by a shared pointer.
    void addChild(std::shared_ptr<BlockBase> child);
    void removeChildAt(std::size_t index);

    // The block's rectangle, held in place, except a text block's: the selection's list of blocks may keep
    // that one after the block is gone, so it is made apart and shared (sharedRect; null for other blocks).
    BlockRect* rect() const { return m_rect; }
    const std::shared_ptr<BlockRect>& sharedRect() const { return m_sharedRect; }
    float lineTop() const { return m_lineTop; }
    float lineHeight() const { return m_lineHeight; }
    float lineBottom() const { return m_lineTop + m_lineHeight; }
    float ownLineHeight() const { return m_ownLineHeight; }
    void setOwnLineHeight(float height) { m_ownLineHeight = height; }
    bool isSelected() const { return m_selected; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

    // The rectangle's x and width with the line's top and height.
    BlockRect lineBox() const;
    // Selected exactly when the line box falls under the selection.
    void selectByCoverage(const SelectionRect& selection);
    // The nearest earlier sibling that is not blank; none without a parent, and none (logged "Wrong parent?")
    // when this block is not among its parent's children.
    std::shared_ptr<BlockBase> previousNonBlankSibling() const;

protected:
    enum class RectKind { InPlace, Shared };
    BlockBase(std::int32_t type, RectKind rectKind);

    std::int32_t m_type;
    std::weak_ptr<BlockBase> m_parent;
    std::vector<std::shared_ptr<BlockBase>> m_children;
    BlockRect m_ownRect;
    std::shared_ptr<BlockRect> m_sharedRect;
    BlockRect* m_rect;
    float m_lineTop = 0.0f;
    float m_lineHeight = 0.0f;
    float m_ownLineHeight = 0.0f;
    bool m_selected = false;
    bool m_selectable = true;
};

} // namespace F2::html

#pragma once

#include "engine/ui/html/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace F2::html {

class BlockBase;
class TextBlock;

// What a document is built from: the parsed tree, the view's class table and events, the width and base
// font size to lay out at (negative sizes are pixel heights, positive ones scales of the font), the view's
// base links by tag type, and whether media tags take part in selections.
struct LayoutParams {
    const Parser* parser = nullptr;
    const CssSelector* cssSelector = nullptr;
    std::shared_ptr<Events> eventsPtr;
    float width = 0.0f;
    float fontSize = -14.0f;
    std::unordered_map<std::int32_t, std::string> baseLinks;
    bool mediaSelectable = false;
};

// The document of one HTML view: a tree of tags under a root, laid out at a width and base font size, with
// its selection, its media tags and the block under the pointer. Held by shared pointer; UI thread.
class Layout : public std::enable_shared_from_this<Layout> {
public:
    // Builds the document from the parsed tree: one tag per record, attributes applied, styles cascaded.
    // Null (logged "parser is missed!", "cssSelector is missed!" or "eventsPtr is missed!") without them.
    static std::shared_ptr<Layout> create(const LayoutParams& params);

    Layout();
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // --- Layout.
    // Stores the width and font size and lays the whole document out ("No root block!" without a root).
    void layout(float width, float fontSize);
    void relayout();
    // The laid-out root box; 0 without a root.
    float contentWidth() const;
    float contentHeight() const;

    // --- The pointer.
    // The pointer moved to (x, y): true when another block came under it (hover styles and events applied,
    // the document laid out again).
    bool hover(float x, float y);
    // The pointer left the view: true when something was hovered.
    bool leave();
    // A press starts a selection at (x, y); a drag extends it.
    void press(float x, float y);
    void drag(float x, float y);
    // A click: Click events for the hovered tag and its ancestors, then the selection of kind 0 none,
    // 1 word, 2 paragraph, 3 all. False while nothing is hovered.
    bool click(float x, float y, std::int32_t kind);
    void setAllSelected(bool selected);
    std::string selectedText() const;
    // Every text block of the root's lines and, recursively, its element tags' lines, with its rectangle.
    void collectTextBlocks(
        std::vector<std::pair<std::weak_ptr<TextBlock>, std::shared_ptr<BlockRect>>>& out) const;
    // The media ticker's elapsed time for every media tag.
    void tickMedia(float seconds);

    float width() const { return m_width; }
    float fontSize() const { return m_fontSize; }
    const std::shared_ptr<TagBase>& root() const { return m_root; }
    const std::shared_ptr<Events>& events() const { return m_events; }
    const std::shared_ptr<SelectionRect>& selection() const { return m_selection; }
    const std::vector<std::shared_ptr<TagMedia>>& media() const { return m_media; }
    BlockBase* hovered() const { return m_hovered; }
    void setHovered(BlockBase* block) { m_hovered = block; }

private:
    float m_width = 0.0f;
    float m_fontSize = -14.0f;
    std::shared_ptr<TagBase> m_root;
    std::shared_ptr<Events> m_events;
    std::shared_ptr<SelectionRect> m_selection;
    std::vector<std::shared_ptr<TagMedia>> m_media;
    BlockBase* m_hovered = nullptr;
};

} // namespace F2::html

#pragma once

#include "engine/ui/html/BlockRect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace F2::html {

class BlockBase;
class TagBase;

// One placed block of a line and the tag it belongs to: for text the tag holding the text, for markers the
// inline tag they open or close, for tags the tag itself. A Break item ends its line. The container is not
// owned: the tree owns every tag, and a tag's own lines often name it.
struct LineItem {
    struct Kind {
        enum : std::int32_t { Normal = 0, Break = 1 };
    };

    std::shared_ptr<BlockBase> block;
    TagBase* container = nullptr;
    std::int32_t kind = Kind::Normal;
};

// A line of a tag: its origin (x, y), the width its items use and its height, the width available, the
// height it was made with, its items in reading order, its floating items (list markers, outside the flow)
// and its index among its holder's lines. Held by value.
class Line : public BlockRect {
public:
    Line(float height, float maxWidth, std::int32_t index);

    float maxWidth() const { return m_maxWidth; }
    float baseHeight() const { return m_baseHeight; }
    std::int32_t index() const { return m_index; }
    std::vector<LineItem>& items() { return m_items; }
    const std::vector<LineItem>& items() const { return m_items; }
    std::vector<LineItem>& floatingItems() { return m_floatingItems; }
    const std::vector<LineItem>& floatingItems() const { return m_floatingItems; }

    // right() is where the next item goes; limit() where the available width ends.
    float remaining() const { return m_maxWidth - m_width; }
    float limit() const { return m_x + m_maxWidth; }
    bool isEmpty() const { return m_width == 0.0f; }
    bool hasBreak() const;
    // Some Break item is a br tag.
    bool endsWithBr() const;
    // The x of the first item that starts at or right of the line's x, else the line's x.
    float contentLeft() const;
    // The largest of the line's x and its items' right edges.
    float contentRight() const;
    // contentRight minus contentLeft: the width the items take from where they start.
    float usedWidth() const;
    // Moves the line and everything placed on it.
    void moveBy(float dx, float dy);

    // --- Building, by the line layout.
    // Makes the line a new one of that height, width and index, keeping the room of its item lists.
    void reuse(float height, float maxWidth, std::int32_t index);
    // Lets go of what is placed on the line.
    void releaseItems();
    void addItem(LineItem item);
    void addFloating(LineItem item);
    // Height and width from the items; every item learns the line's height (which places it vertically).
    void finish();
    void markBreak();
    // A block's width in the line: its rectangle's, or for an inline or hidden tag (a br) its margin box's.
    static float itemWidth(const LineItem& item);
    void trimEdges();
    void alignLeft();
    void alignRight();
    void alignCenter();
    void justify();

private:
    float m_maxWidth;
    float m_baseHeight;
    std::vector<LineItem> m_items;
    std::vector<LineItem> m_floatingItems;
    std::int32_t m_index;
};

} // namespace F2::html

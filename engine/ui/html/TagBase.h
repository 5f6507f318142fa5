#pragma once

#include "engine/ui/html/BlockBase.h"
#include "engine/ui/html/Line.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace F2::renderer {
class Canvas;
}

namespace F2::html {

class Border;
class Events;
class InlineSpace;
class StyleClass;
struct ContentItem;

// An element of a document (type 4; text runs and media derive from it): two styles (0 normal, 1 hover)
// and the one in use, its tag type, its lines with the inline markers waiting for one and the background
// pieces of inline tags on them, and the id, class, link and base link given by the document. UI thread.
class TagBase : public BlockBase {
public:
    explicit TagBase(std::int32_t tagType);
    ~TagBase() override;

    // Vertical placement in a line: a block-level tag moves its box (and its lines) to the line's top,
    // middle or bottom by its own vertical alignment.
    void setLineHeight(float height) override;
    // A tag placed at x moves its content to x plus its left offsets; an inline-block's lines follow.
    void setX(float x) override;
    void selectWithin(const SelectionRect& selection) override;
    void setSelected(bool selected) override;
    std::string selectedText() const override;

    // When the layout starts positioning the tag; only media tags do something.
    virtual void prepare() {}
    // When all lines of the tag are done: shrinks an inline-block to its content, gives a block-level tag
    // its content height, places it in its line and makes its rectangle the margin box (or empty for a tag
    // without content).
    virtual void finishTag();
    // The media attributes ("src", "poster", "alt", "autoplay", "controls", "loop", "muted", "preload"):
    // on other tags they do nothing.
    virtual void setMediaAttribute(std::string_view name, std::string_view value) {}
    // The media content and its placeholder; other tags draw nothing here.
    virtual void renderMedia(renderer::Canvas& canvas) {}
    // The content item of a media tag with content (kind, alt text, source, content box); false for others.
    virtual bool mediaContentItem(ContentItem& item) const { return false; }

    // The style in use and the style of a state (0 normal, 1 hover).
    const std::shared_ptr<StyleClass>& style() const { return m_styles[m_styleState]; }
    const std::shared_ptr<StyleClass>& styleAt(int state) const { return m_styles[state == 1 ? 1 : 0]; }
    // The two states share one style until one of them is changed alone (most tags have no hover rule):
    // a change to both goes to styleAt(0) up to styleAt(styleCount() - 1); editStyle gives a state's own
    // style for a change to it alone.
    int styleCount() const { return m_styles[0] == m_styles[1] ? 1 : 2; }
    StyleClass& editStyle(int state);
    std::int32_t tagType() const { return m_tagType; }
    std::int32_t styleState() const { return m_styleState; }
    std::int32_t requestedState() const { return m_requestedState; }
    // The display of the style in use.
    std::int32_t display() const;

    const std::string& id() const { return m_id; }
    const std::string& className() const { return m_className; }
    const std::string& link() const { return m_link; }
    // The base address the document gave tags of this type, put in front of relative links and sources.
    const std::string& typeString() const { return m_typeString; }
    void setId(std::string id) { m_id = std::move(id); }
    void setClassName(std::string name) { m_className = std::move(name); }
    void setLink(std::string link) { m_link = std::move(link); }
    void setTypeString(std::string base) { m_typeString = std::move(base); }

    std::vector<Line>& lines() { return m_lines; }
    const std::vector<Line>& lines() const { return m_lines; }
    bool hasNoLines() const { return m_lines.empty(); }
    const std::vector<std::shared_ptr<InlineSpace>>& pendingBegins() const { return m_pendingBegins; }
    const std::vector<std::shared_ptr<InlineSpace>>& pendingEnds() const { return m_pendingEnds; }
    const std::vector<std::shared_ptr<Border>>& fragments() const { return m_fragments; }

    // --- The line layout's operations on a holder of lines.
    Line& newLine();
    // Null when there are no lines.
    Line* lastLine();
    void removeLastLine();
    // Drops the lines and the pending markers.
    void clearLines();
    void addPendingInline(std::shared_ptr<InlineSpace> begin, std::shared_ptr<InlineSpace> end);
    float pendingInlineWidth() const;
    void beginInlineBlocks();
    void endInlineBlocks();
    void fitInlineContainers();
    void clearFragments() { m_fragments.clear(); }
    void addFragment(std::shared_ptr<Border> border) { m_fragments.push_back(std::move(border)); }
    // Moves the tag's box, its lines with what is placed on them, its background pieces and its inline
    // descendants' boxes.
    void moveBy(float dx, float dy);

    // The innermost displayed tag under the point, or null.
    std::shared_ptr<TagBase> tagAt(float x, float y);
    bool isInsidePre() const;
    // This tag, then each ancestor up to the root.
    void collectAncestors(std::vector<std::shared_ptr<TagBase>>& tags);

    // Hover: the pointer asks for state 1 on the tag and its ancestors (requestHover), or for state 0
    // (clearHover); applyRequestedStates takes the asked states over, parents before children, and queues
    // HoverIn and HoverOut on `events` (which may be null); resetStates returns every displayed tag to 0.
    void requestHover();
    void clearHover();
    void applyRequestedStates(Events* events);
    void resetStates(Events* events);

protected:
    TagBase(std::int32_t tagType, std::int32_t blockType);

    std::array<std::shared_ptr<StyleClass>, 2> m_styles;
    std::int32_t m_styleState = 0;
    std::int32_t m_requestedState = 0;
    std::int32_t m_tagType;
    std::vector<Line> m_lines;
    // Lines of the last pass that the next one fills again (their item lists keep their room).
    std::vector<Line> m_spareLines;
    std::vector<std::shared_ptr<InlineSpace>> m_pendingBegins;
    std::vector<std::shared_ptr<InlineSpace>> m_pendingEnds;
    std::vector<std::shared_ptr<Border>> m_fragments;
    std::string m_id;
    std::string m_className;
    std::string m_link;
    std::string m_typeString;
};

// The block's tag when it is one (types 4 to 6), else null: the type number is tested, never a cast.
TagBase* asTag(BlockBase* block);
const TagBase* asTag(const BlockBase* block);

} // namespace F2::html

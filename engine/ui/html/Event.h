#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace F2::html {

class TagBase;

// What the pointer did over a tag of a document: entered its hover state, left it, or pressed while it was
// hovered; with the pointer's position in document coordinates. The tag is held weakly: a handler that
// replaces the document finds it gone for the events still to come.
class Event {
public:
    struct Type {
        enum : std::int32_t { HoverIn = 0, HoverOut = 1, Click = 2 };
    };

    Event(std::int32_t type, float x, float y, std::weak_ptr<TagBase> tag);

    std::int32_t type() const { return m_type; }
    float x() const { return m_x; }
    float y() const { return m_y; }

    // Null once the tag is gone.
    std::shared_ptr<TagBase> tag() const { return m_tag.lock(); }
    // The tag's type number; 0 once it is gone.
    std::int32_t tagType() const;
    // A media tag's source text given last, any other tag's "href"; empty once the tag is gone.
    std::string link() const;
    // The base link the document gave the tag; empty once the tag is gone.
    std::string baseLink() const;

    // link(), its blanks written "%20" when it has a "?".
    std::string escapedLink() const;
    // link() begins with exactly "mailto:".
    bool isMailLink() const;
    // link() is not empty and isSupportedLink holds for it.
    bool isOpenableLink() const;
    // For a click on an "a": opens the link, else the link joined with a supported base link, else a mail
    // link, by posting CommandOpenLink on the bus; nothing for other tags or links.
    void performDefaultAction() const;

private:
    std::int32_t m_type;
    float m_x;
    float m_y;
    std::weak_ptr<TagBase> m_tag;
};

} // namespace F2::html

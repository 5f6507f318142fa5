#pragma once

#include "engine/ui/html/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2::html {

// A removal rule applied to a parsed tree: tags of `type` (under a parent of one of `parentTypes`, when
// given) that have an attribute whose name and value contain a pair of `attributes`, or whose text contains
// one of `texts` (or every such tag when both lists are empty).
struct TagFilter {
    // A tag that lost a descendant to the rule goes too.
    bool removeContainer = false;
    bool attributesIgnoreCase = false;
    bool textIgnoreCase = false;
    // Once a child matches, every later sibling goes too.
    bool removeFollowing = false;
    std::int32_t type = 0;
    std::vector<std::int32_t> parentTypes;
    std::unordered_map<std::string, std::string> attributes;
    std::vector<std::string> texts;
};

// Parses a UTF-8 HTML fragment with gumbo into a tree of tag records, keeping the supported subset: the
// body's content, elements of the engine's tag types and texts. Everything else is dropped (logged as
// "Removed unsupported tag: {}") in a strict parse, or kept as Unknown. Nesting is limited before gumbo
// sees the text and again in the tree (kMaxTagDepth levels below the root). UI thread.
class Parser {
public:
    // One node of the parsed tree.
    struct Tag {
        std::int32_t type = 0;
        // The element's start tag as written, attributes included; empty for texts and for elements that
        // gumbo made up.
        std::string name;
        // A text node's text, entities decoded.
        std::string text;
        std::unordered_map<std::string, std::string> attributes;
        // The declarations of the "style" attribute, normalised; the first of a repeated property wins.
        PropertyMap styles;
        std::vector<std::shared_ptr<Tag>> children;
        std::weak_ptr<Tag> parent;
    };

    Parser(std::string html, bool strict);

    const std::shared_ptr<Tag>& root() const { return m_root; }
    const std::string& html() const { return m_html; }
    // False when gumbo gave nothing ("Html parse failed!"); the root is then empty.
    bool ok() const { return m_ok; }
    // Applies the rule to the whole tree; whether anything was removed.
    bool removeTags(const TagFilter& filter);

private:
    std::shared_ptr<Tag> m_root;
    std::string m_html;
    bool m_ok = false;
};

// The engine's tag type of a gumbo element (its GumboTag number); Unknown for the unsupported ones.
std::int32_t tagTypeOfGumboTag(int gumboTag);

} // namespace F2::html

#include "engine/ui/html/Parser.h"

#include "engine/base/Logger.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/html/NestingLimit.h"
#include "engine/ui/html/StyleTokens.h"
#include "engine/ui/html/TagType.h"

#include <algorithm>
#include <gumbo.h>
#include <unordered_map>

namespace F2::html {

std::int32_t tagTypeOfGumboTag(int gumboTag) {
    static const std::unordered_map<int, std::int32_t> table = {
        {GUMBO_TAG_H1, TagType::H1},
        {GUMBO_TAG_H2, TagType::H2},
        {GUMBO_TAG_H3, TagType::H3},
        {GUMBO_TAG_H4, TagType::H4},
        {GUMBO_TAG_H5, TagType::H5},
        {GUMBO_TAG_H6, TagType::H6},
        {GUMBO_TAG_P, TagType::P},
        {GUMBO_TAG_BR, TagType::Br},
        {GUMBO_TAG_B, TagType::B},
        {GUMBO_TAG_CODE, TagType::B},
        {GUMBO_TAG_U, TagType::U},
        {GUMBO_TAG_S, TagType::S},
        {GUMBO_TAG_SPAN, TagType::Span},
        {GUMBO_TAG_STRONG, TagType::Strong},
        {GUMBO_TAG_IMG, TagType::Img},
        {GUMBO_TAG_A, TagType::A},
        {GUMBO_TAG_PRE, TagType::Pre},
        {GUMBO_TAG_UL, TagType::Ul},
        {GUMBO_TAG_OL, TagType::Ol},
        {GUMBO_TAG_LI, TagType::Li},
        {GUMBO_TAG_DIV, TagType::Div},
        {GUMBO_TAG_VIDEO, TagType::Video},
        {GUMBO_TAG_BLOCKQUOTE, TagType::Blockquote},
        {GUMBO_TAG_I, TagType::I},
        {GUMBO_TAG_EM, TagType::Em},
        {GUMBO_TAG_SUP, TagType::Sup},
        {GUMBO_TAG_SUB, TagType::Sub},
    };
    const auto found = table.find(gumboTag);
    return found == table.end() ? TagType::Unknown : found->second;
}

namespace {

bool isElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

const GumboVector* childrenOf(const GumboNode* node) {
    if (isElement(node))
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}

std::string startTagText(const GumboNode* node) {
    if (!isElement(node))
        return {};
    return std::string(node->v.element.original_tag.data, node->v.element.original_tag.length);
}

// gumbo's tree into records, without recursion: gumbo nests as deep as the text does. Only the body's
// content is kept, at most kMaxTagDepth levels below the root.
void convert(const GumboNode* html, const std::shared_ptr<Parser::Tag>& root, bool strict) {
    struct Pending {
        const GumboNode* node;
        std::shared_ptr<Parser::Tag> parent;
        bool insideBody;
        std::size_t depth;
    };
    std::vector<Pending> pending{{html, root, false, 0}};
    std::size_t tooDeep = 0;
    const auto pushChildren = [&pending](const GumboNode* node, const std::shared_ptr<Parser::Tag>& parent,
                                         bool insideBody, std::size_t depth) {
        const GumboVector* children = childrenOf(node);
        if (!children)
            return;
        for (unsigned int i = children->length; i-- > 0;)
            pending.push_back({static_cast<const GumboNode*>(children->data[i]), parent, insideBody, depth});
    };
    while (!pending.empty()) {
        const Pending current = std::move(pending.back());
        pending.pop_back();
        const GumboNode* node = current.node;
        if (!current.insideBody) {
            const bool body = node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_BODY;
            pushChildren(node, current.parent, body, current.depth);
            continue;
        }
        std::int32_t type = TagType::Unknown;
        if (node->type == GUMBO_NODE_ELEMENT)
            type = tagTypeOfGumboTag(node->v.element.tag);
        if (type == TagType::Unknown &&
            (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE))
            type = TagType::Text;
        if (type == TagType::Unknown && strict) {
            getLogger().error("Removed unsupported tag: {}", startTagText(node));
            continue;
        }
        if (current.depth + 1 > kMaxTagDepth) {
            ++tooDeep;
            continue;
        }
        auto tag = std::make_shared<Parser::Tag>();
        tag->type = type;
        tag->name = startTagText(node);
        tag->parent = current.parent;
        if (isElement(node)) {
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned int i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                tag->attributes.emplace(attribute->name, attribute->value);
            }
        } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
            tag->text = node->v.text.text;
        }
        current.parent->children.push_back(tag);
        pushChildren(node, tag, true, current.depth + 1);
    }
    if (tooDeep > 0)
        getLogger().error("Html nested deeper than {} levels: {} elements dropped with their content",
                          kMaxTagDepth, tooDeep);
}

// Line breaks out of texts and tabs into blanks; style attributes into their declarations; texts that
// became empty removed.
void normalize(Parser::Tag& tag) {
    if (tag.type == TagType::Text) {
        tag.text.erase(
            std::remove_if(tag.text.begin(), tag.text.end(), [](char c) { return c == '\n' || c == '\r'; }),
            tag.text.end());
        std::replace(tag.text.begin(), tag.text.end(), '\t', ' ');
    }
    if (const auto style = tag.attributes.find("style"); style != tag.attributes.end())
        parseStyleString(style->second, tag.styles);
    for (std::size_t i = tag.children.size(); i-- > 0;) {
        Parser::Tag& child = *tag.children[i];
        normalize(child);
        if (child.type == TagType::Text && child.children.empty() && child.text.empty())
            tag.children.erase(tag.children.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool matches(const Parser::Tag& child, const Parser::Tag& parent, const TagFilter& filter) {
    if (child.type != filter.type)
        return false;
    if (!filter.parentTypes.empty() && std::find(filter.parentTypes.begin(), filter.parentTypes.end(),
                                                 parent.type) == filter.parentTypes.end())
        return false;
    if (filter.attributes.empty() && filter.texts.empty())
        return true;
    for (const auto& [name, value] : child.attributes) {
        const std::string childName = filter.attributesIgnoreCase ? toLowerCopy(name) : name;
        const std::string childValue = filter.attributesIgnoreCase ? toLowerCopy(value) : value;
        for (const auto& [namePart, valuePart] : filter.attributes) {
            if (contains(childName, namePart) && contains(childValue, valuePart))
                return true;
        }
    }
    const std::string text = filter.textIgnoreCase ? toLowerCopy(child.text) : child.text;
    return std::any_of(filter.texts.begin(), filter.texts.end(),
                       [&text](const std::string& part) { return contains(text, part); });
}

bool removeIn(Parser::Tag& tag, const TagFilter& filter) {
    bool removedBelow = false;
    bool removeRest = false;
    std::vector<bool> remove(tag.children.size(), false);
    for (std::size_t i = 0; i < tag.children.size(); ++i) {
        if (removeRest) {
            remove[i] = true;
            continue;
        }
        Parser::Tag& child = *tag.children[i];
        const bool childLost = removeIn(child, filter);
        removedBelow = removedBelow || childLost;
        if (childLost && filter.removeContainer) {
            remove[i] = true;
            continue;
        }
        if (matches(child, tag, filter)) {
            remove[i] = true;
            removeRest = filter.removeFollowing;
        }
    }
    bool removedHere = false;
    for (std::size_t i = tag.children.size(); i-- > 0;) {
        if (remove[i]) {
            tag.children.erase(tag.children.begin() + static_cast<std::ptrdiff_t>(i));
            removedHere = true;
        }
    }
    return removedBelow || removedHere;
}

} // namespace

Parser::Parser(std::string html, bool strict)
    : m_root(std::make_shared<Tag>())
    , m_html(std::move(html))
    , m_ok(true) {
    m_root->type = TagType::Root;
    const std::string text = limitNesting(m_html);
    // Errors are never read, and recording them copies the stack of open elements for each one: with a
    // hostile text that is quadratic in time and memory.
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, text.data(), text.size());
    if (!output) {
        getLogger().error("Html parse failed!");
        m_ok = false;
        return;
    }
    convert(output->root, m_root, strict);
    gumbo_destroy_output(&options, output);
    normalize(*m_root);
}

bool Parser::removeTags(const TagFilter& filter) {
    return removeIn(*m_root, filter);
}

} // namespace F2::html

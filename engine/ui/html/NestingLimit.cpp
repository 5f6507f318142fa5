#include "engine/ui/html/NestingLimit.h"

#include "engine/base/Logger.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace F2::html {

namespace {

// The pre-scan follows the HTML tokenizer where it decides what is markup (tags and their attributes,
// comments, raw text, CDATA) and a simplified tree builder for how deep elements nest: a start tag opens an
// element unless it is void, an end tag closes up to the element it names unless a special element lies
// between, and the implied closes of p, li, dd and dt, of headings and of foreign content are followed, as
// gumbo 0.10 has them.
// Where the tree builder is not followed (tables, select, the adoption agency), elements are counted as
// open: the scan may think a text nests deeper than gumbo will make it, never much shallower.

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// What the tree builder does with an HTML element of a name.
enum Trait : std::uint16_t {
    Void = 1 << 0,
    RawText = 1 << 1,
    Special = 1 << 2,
    ScopeBoundary = 1 << 3,
    ClosesParagraph = 1 << 4,
    Heading = 1 << 5,
    BlockEnd = 1 << 6,
    Breakout = 1 << 7,
};

std::uint16_t traitsOf(std::string_view name) {
    static const std::unordered_map<std::string_view, std::uint16_t> table = [] {
        std::unordered_map<std::string_view, std::uint16_t> traits;
        const auto add = [&traits](std::initializer_list<std::string_view> names, std::uint16_t trait) {
            for (const std::string_view name : names)
                traits[name] |= trait;
        };
        add({"area",  "base",     "basefont", "bgsound", "br",     "col",     "embed",
             "frame", "hr",       "image",    "img",     "input",  "isindex", "keygen",
             "link",  "menuitem", "meta",     "param",   "source", "track",   "wbr"},
            Void);
        // Their text has no markup up to their end tag; script has rules of its own.
        add({"style", "xmp", "iframe", "noembed", "noframes", "textarea", "title", "script"}, RawText);
        add({"address",    "applet",  "area",   "article", "aside",     "base",     "basefont", "bgsound",
             "blockquote", "body",    "br",     "button",  "caption",   "center",   "col",      "colgroup",
             "dd",         "details", "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
             "figcaption", "figure",  "footer", "form",    "frame",     "frameset", "h1",       "h2",
             "h3",         "h4",      "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
             "html",       "iframe",  "img",    "input",   "keygen",    "li",       "link",     "listing",
             "main",       "marquee", "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
             "object",     "ol",      "p",      "param",   "plaintext", "pre",      "script",   "section",
             "select",     "source",  "style",  "summary", "table",     "tbody",    "td",       "template",
             "textarea",   "tfoot",   "th",     "thead",   "title",     "tr",       "track",    "ul",
             "wbr",        "xmp"},
            Special);
        add({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"},
            ScopeBoundary);
        add({"address", "article",  "aside",      "blockquote", "center",    "details", "dir",    "div",
             "dl",      "fieldset", "figcaption", "figure",     "footer",    "header",  "hgroup", "main",
             "menu",    "nav",      "ol",         "p",          "section",   "summary", "ul",     "pre",
             "listing", "form",     "hr",         "h1",         "h2",        "h3",      "h4",     "h5",
             "h6",      "li",       "dd",         "dt",         "plaintext", "xmp"},
            ClosesParagraph);
        add({"h1", "h2", "h3", "h4", "h5", "h6"}, Heading);
        add({"address", "article", "aside",    "blockquote", "button", "center",  "details", "dir",
             "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",  "hgroup",
             "listing", "main",    "menu",     "nav",        "ol",     "pre",     "section", "summary",
             "ul",      "dd",      "dt",       "form",       "applet", "marquee", "object"},
            BlockEnd);
        // Start tags that leave foreign content for HTML.
        add({"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
             "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
             "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
             "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
             "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"},
            Breakout);
        return traits;
    }();
    const auto found = table.find(name);
    return found == table.end() ? 0 : found->second;
}

struct OpenElement {
    std::uint32_t id = 0;
    // 0 for HTML, 's' for SVG, 'm' for MathML.
    char ns = 0;
    std::uint16_t traits = 0;
    // A foreign element that bounds the scopes end tags search.
    bool boundary = false;
    // A foreign element whose start-tag children are parsed as HTML again.
    bool integration = false;

    bool foreign() const { return ns != 0; }
    bool has(Trait trait) const { return !foreign() && (traits & trait) != 0; }
};

struct Tag {
    std::string name;
    std::uint32_t id = 0;
    bool selfClosing = false;
    // "font" with one of these attributes leaves foreign content.
    bool fontAttributes = false;
    bool htmlEncoding = false;
};

class NestingScanner {
public:
    NestingScanner(std::string_view text, std::size_t maxDepth)
        : m_in(text)
        , m_maxDepth(maxDepth)
        , m_p(intern("p"))
        , m_li(intern("li"))
        , m_dd(intern("dd"))
        , m_dt(intern("dt"))
        , m_button(intern("button"))
        , m_ol(intern("ol"))
        , m_ul(intern("ul"))
        , m_address(intern("address"))
        , m_div(intern("div")) {}

    std::string run() {
        while (m_pos < m_in.size()) {
            const std::size_t open = m_in.find('<', m_pos);
            if (open == std::string_view::npos)
                break;
            token(open);
        }
        if (m_dropping)
            endDrop(m_in.size());
        if (m_droppedBytes == 0)
            return std::string(m_in);
        m_out.append(m_in.substr(m_copied));
        getLogger().error("Html nested deeper than {} tags: {} of its {} bytes dropped", m_maxDepth,
                          m_droppedBytes, m_in.size());
        return std::move(m_out);
    }

private:
    std::uint32_t intern(const std::string& name) {
        const auto [entry, added] = m_names.try_emplace(name, static_cast<std::uint32_t>(m_names.size() + 1));
        if (added)
            m_openCounts.push_back(0);
        return entry->second;
    }
    // Whether an element of that name is open at all: most searches need not walk the stack.
    bool isOpen(std::uint32_t id) const { return m_openCounts[id - 1] != 0; }

    void popTo(std::size_t size) {
        while (m_stack.size() > size) {
            --m_openCounts[m_stack.back().id - 1];
            m_stack.pop_back();
        }
    }

    char at(std::size_t i) const { return i < m_in.size() ? m_in[i] : '\0'; }
    bool startsWith(std::size_t i, std::string_view what) const {
        return m_in.substr(i, what.size()) == what;
    }
    // Past the first `what` at or after i; the end of the text when there is none.
    std::size_t after(std::size_t i, std::string_view what) const {
        const std::size_t found = m_in.find(what, i);
        return found == std::string_view::npos ? m_in.size() : found + what.size();
    }

    // Searches down the open elements stop this far from the top: below it the text nests deeper than
    // anything kept, and searching all of it for every tag would take quadratic time.
    std::size_t searchFloor() const {
        const std::size_t reach = 2 * m_maxDepth;
        return m_stack.size() > reach ? m_stack.size() - reach : 0;
    }

    // Start tags go by the foreign rules.
    bool inForeignContent(const Tag& tag) const {
        if (!topIsForeign())
            return false;
        const OpenElement& top = m_stack.back();
        if (!top.integration)
            return true;
        return top.ns == 'm' && (tag.name == "mglyph" || tag.name == "malignmark");
    }
    // End tags, and CDATA sections, whenever a foreign element is current.
    bool topIsForeign() const { return !m_stack.empty() && m_stack.back().foreign(); }

    static OpenElement foreignElement(const Tag& tag, char ns) {
        OpenElement element{tag.id, ns};
        if (ns == 'm') {
            const bool text = tag.name == "mi" || tag.name == "mo" || tag.name == "mn" || tag.name == "ms" ||
                              tag.name == "mtext";
            element.integration = text || (tag.name == "annotation-xml" && tag.htmlEncoding);
            element.boundary = text || tag.name == "annotation-xml";
        } else {
            element.integration = element.boundary =
                tag.name == "foreignobject" || tag.name == "desc" || tag.name == "title";
        }
        return element;
    }

    void token(std::size_t open) {
        const char next = at(open + 1);
        if (next == '!') {
            m_pos = markupDeclaration(open);
        } else if (next == '?') {
            m_pos = after(open + 2, ">");
        } else if (next == '/') {
            if (isAlpha(at(open + 2)))
                endTag(open);
            else if (at(open + 2) == '>')
                m_pos = open + 3;
            else if (open + 2 >= m_in.size())
                m_pos = m_in.size();
            else
                m_pos = after(open + 2, ">");
        } else if (isAlpha(next)) {
            startTag(open);
        } else {
            m_pos = open + 1;
        }
    }

    std::size_t markupDeclaration(std::size_t open) {
        if (startsWith(open, "<!--")) {
            const std::size_t body = open + 4;
            if (at(body) == '>')
                return body + 1;
            if (at(body) == '-' && at(body + 1) == '>')
                return body + 2;
            for (std::size_t i = m_in.find("--", body); i != std::string_view::npos;
                 i = m_in.find("--", i + 1)) {
                if (at(i + 2) == '>')
                    return i + 3;
                if (at(i + 2) == '!' && at(i + 3) == '>')
                    return i + 4;
            }
            return m_in.size();
        }
        if (topIsForeign() && startsWith(open, "<![CDATA["))
            return after(open + 9, "]]>");
        return after(open + 2, ">");
    }

    // The tag's name and attributes up to its ">"; false when the text ends inside the tag, which then makes
    // no token.
    bool readTag(std::size_t nameStart, Tag& tag) {
        std::size_t i = nameStart;
        while (i < m_in.size() && !isSpace(m_in[i]) && m_in[i] != '/' && m_in[i] != '>')
            tag.name += lower(m_in[i++]);
        tag.id = intern(tag.name);
        std::string attribute;
        while (i < m_in.size()) {
            const char c = m_in[i];
            if (isSpace(c)) {
                ++i;
                continue;
            }
            if (c == '>') {
                m_pos = i + 1;
                return true;
            }
            if (c == '/') {
                tag.selfClosing = at(i + 1) == '>';
                ++i;
                continue;
            }
            // An attribute name (which may begin with "="), then an optional value.
            attribute.assign(1, lower(c));
            ++i;
            while (i < m_in.size() && !isSpace(m_in[i]) && m_in[i] != '/' && m_in[i] != '>' && m_in[i] != '=')
                attribute += lower(m_in[i++]);
            while (i < m_in.size() && isSpace(m_in[i]))
                ++i;
            if (attribute == "color" || attribute == "face" || attribute == "size")
                tag.fontAttributes = true;
            if (at(i) != '=')
                continue;
            ++i;
            while (i < m_in.size() && isSpace(m_in[i]))
                ++i;
            std::size_t valueStart = i;
            std::size_t valueEnd = i;
            if (at(i) == '"' || at(i) == '\'') {
                const std::size_t close = m_in.find(m_in[i], i + 1);
                if (close == std::string_view::npos)
                    break;
                valueStart = i + 1;
                valueEnd = close;
                i = close + 1;
            } else {
                while (i < m_in.size() && !isSpace(m_in[i]) && m_in[i] != '>')
                    ++i;
                valueEnd = i;
            }
            if (attribute == "encoding") {
                std::string value;
                for (std::size_t v = valueStart; v < valueEnd; ++v)
                    value += lower(m_in[v]);
                tag.htmlEncoding = value == "text/html" || value == "application/xhtml+xml";
            }
        }
        m_pos = m_in.size();
        return false;
    }

    // --- Start tags.

    void startTag(std::size_t open) {
        Tag tag;
        if (!readTag(open + 1, tag))
            return;
        if (inForeignContent(tag)) {
            const bool breakout =
                (traitsOf(tag.name) & Breakout) || (tag.name == "font" && tag.fontAttributes);
            if (!breakout) {
                if (!tag.selfClosing)
                    push(open, foreignElement(tag, m_stack.back().ns));
                return;
            }
            while (topIsForeign() && !m_stack.back().integration)
                popTo(m_stack.size() - 1);
        }
        htmlStartTag(open, tag);
    }

    void htmlStartTag(std::size_t open, const Tag& tag) {
        const std::string& name = tag.name;
        if (name == "html" || name == "head" || name == "body")
            return;
        const std::uint16_t traits = traitsOf(name);
        if (tag.id == m_li)
            closeListItem(m_li, m_li);
        else if (tag.id == m_dd || tag.id == m_dt)
            closeListItem(m_dd, m_dt);
        if (traits & ClosesParagraph) {
            if (const std::size_t p = findInScope(m_p, true, false); p != std::string_view::npos)
                popTo(p);
        }
        if ((traits & Heading) && !m_stack.empty() && m_stack.back().has(Heading))
            popTo(m_stack.size() - 1);
        settleDrop(open);
        if (traits & Void)
            return;
        if (name == "svg" || name == "math") {
            if (!tag.selfClosing)
                push(open, foreignElement(tag, name == "svg" ? 's' : 'm'));
            return;
        }
        push(open, {tag.id, 0, traits});
        if (name == "plaintext") {
            // Everything after it is text.
            m_pos = m_in.size();
        } else if (traits & RawText) {
            // The content is text: the element opens and closes as one.
            m_pos = name == "script" ? scriptEnd(m_pos) : rawTextEnd(m_pos, name);
            if (m_rawEndFound)
                closeAt(m_stack.size() - 1, m_pos, m_pos);
        }
    }

    // Past the raw text's end tag ("</" and the name followed by a blank, "/" or ">"); the end of the text
    // when there is none.
    std::size_t rawTextEnd(std::size_t from, std::string_view name) {
        m_rawEndFound = false;
        for (std::size_t i = m_in.find("</", from); i != std::string_view::npos; i = m_in.find("</", i + 1)) {
            if (isEndTagOf(i, name))
                return endOfTagAt(i);
        }
        return m_in.size();
    }

    bool isEndTagOf(std::size_t i, std::string_view name) const {
        if (m_in.size() - i < name.size() + 2 || m_in[i] != '<' || m_in[i + 1] != '/')
            return false;
        for (std::size_t k = 0; k < name.size(); ++k) {
            if (lower(m_in[i + 2 + k]) != name[k])
                return false;
        }
        const char c = at(i + 2 + name.size());
        return isSpace(c) || c == '/' || c == '>';
    }

    std::size_t endOfTagAt(std::size_t i) {
        Tag ignored;
        if (!readTag(i + 2, ignored))
            return m_in.size();
        m_rawEndFound = true;
        return m_pos;
    }

    // The end of a script's text: "<!--" escapes it, where "<script" doubles the escape, during which
    // "</script>" only undoes the doubling; "-->" ends either escape.
    std::size_t scriptEnd(std::size_t from) {
        m_rawEndFound = false;
        enum { Data, Escaped, DoubleEscaped } state = Data;
        for (std::size_t i = m_in.find_first_of("<-", from); i != std::string_view::npos;
             i = m_in.find_first_of("<-", i + 1)) {
            if (state == Data) {
                if (startsWith(i, "<!--")) {
                    state = Escaped;
                    i += 3;
                } else if (isEndTagOf(i, "script")) {
                    return endOfTagAt(i);
                }
            } else if (startsWith(i, "-->")) {
                state = Data;
                i += 2;
            } else if (state == Escaped) {
                if (isEndTagOf(i, "script"))
                    return endOfTagAt(i);
                const char c = at(i + 7);
                if (at(i) == '<' && startsWith(i + 1, "script") && (isSpace(c) || c == '/' || c == '>'))
                    state = DoubleEscaped;
            } else if (isEndTagOf(i, "script")) {
                state = Escaped;
            }
        }
        return m_in.size();
    }

    // --- End tags.

    void endTag(std::size_t open) {
        Tag tag;
        if (!readTag(open + 2, tag))
            return;
        const std::size_t end = m_pos;
        // gumbo gives "</p>" and "</br>" in foreign content no rule of their own: like any other end tag they
        // close only a foreign element of their name, and the foreign elements above stay open.
        if (topIsForeign()) {
            for (std::size_t i = m_stack.size(); i-- > searchFloor() && m_stack[i].foreign();) {
                if (m_stack[i].id == tag.id) {
                    closeAt(i, open, end);
                    return;
                }
            }
        }
        htmlEndTag(open, end, tag);
    }

    void htmlEndTag(std::size_t open, std::size_t end, const Tag& tag) {
        const std::uint16_t traits = traitsOf(tag.name);
        std::size_t index = std::string_view::npos;
        if (tag.id == m_p) {
            index = findInScope(m_p, true, false);
        } else if (tag.id == m_li) {
            index = findInScope(m_li, false, true);
        } else if (traits & BlockEnd) {
            index = findInScope(tag.id, false, false);
        } else if (traits & Heading) {
            for (std::size_t i = m_stack.size(); i-- > searchFloor();) {
                if (m_stack[i].has(Heading)) {
                    index = i;
                    break;
                }
                if (isBoundary(m_stack[i], false, false))
                    break;
            }
        } else if (tag.name != "br" && tag.name != "body" && tag.name != "html" && isOpen(tag.id)) {
            // Any other end tag: up to the element it names, unless a special element is in the way.
            for (std::size_t i = m_stack.size(); i-- > searchFloor();) {
                if (m_stack[i].id == tag.id) {
                    index = i;
                    break;
                }
                if (m_stack[i].foreign() ? m_stack[i].boundary : m_stack[i].has(Special))
                    break;
            }
        }
        if (index != std::string_view::npos)
            closeAt(index, open, end);
    }

    bool isBoundary(const OpenElement& element, bool button, bool listItem) const {
        if (element.foreign())
            return element.boundary;
        return element.has(ScopeBoundary) || (button && element.id == m_button) ||
               (listItem && (element.id == m_ol || element.id == m_ul));
    }

    // The index of the HTML element of that name when it is in scope.
    std::size_t findInScope(std::uint32_t id, bool button, bool listItem) const {
        if (!isOpen(id))
            return std::string_view::npos;
        for (std::size_t i = m_stack.size(); i-- > searchFloor();) {
            if (!m_stack[i].foreign() && m_stack[i].id == id)
                return i;
            if (isBoundary(m_stack[i], button, listItem))
                break;
        }
        return std::string_view::npos;
    }

    // A new li (dd, dt) closes the open one unless a special element other than address, div and p lies
    // between.
    void closeListItem(std::uint32_t first, std::uint32_t second) {
        if (!isOpen(first) && !isOpen(second))
            return;
        for (std::size_t i = m_stack.size(); i-- > searchFloor();) {
            const OpenElement& element = m_stack[i];
            if (!element.foreign() && (element.id == first || element.id == second)) {
                popTo(i);
                return;
            }
            if (element.foreign() ||
                (element.has(Special) && element.id != m_address && element.id != m_div && element.id != m_p))
                return;
        }
    }

    // --- Depth and dropping.

    void push(std::size_t open, OpenElement element) {
        if (!m_dropping && m_stack.size() >= m_maxDepth) {
            m_dropping = true;
            m_dropLevel = m_stack.size();
            m_dropStart = open;
            m_out.append(m_in.substr(m_copied, open - m_copied));
        }
        ++m_openCounts[element.id - 1];
        m_stack.push_back(element);
    }

    // An end tag (from `open` to `end`) closes the elements from index i up. It goes with the dropped text
    // when it closes the element whose drop began; when it closes a kept element, it is kept.
    void closeAt(std::size_t i, std::size_t open, std::size_t end) {
        const std::size_t resume = i < m_dropLevel ? open : end;
        popTo(i);
        settleDrop(resume);
    }

    // A drop ends at `position` once its element is closed (for a start tag that closes elements implicitly,
    // before the tag).
    void settleDrop(std::size_t position) {
        if (m_dropping && m_stack.size() <= m_dropLevel)
            endDrop(position);
    }

    void endDrop(std::size_t position) {
        m_droppedBytes += position - m_dropStart;
        m_copied = position;
        m_dropping = false;
        m_dropLevel = std::string_view::npos;
    }

    std::string_view m_in;
    std::size_t m_maxDepth;
    std::unordered_map<std::string, std::uint32_t> m_names;
    std::vector<std::uint32_t> m_openCounts;
    std::uint32_t m_p;
    std::uint32_t m_li;
    std::uint32_t m_dd;
    std::uint32_t m_dt;
    std::uint32_t m_button;
    std::uint32_t m_ol;
    std::uint32_t m_ul;
    std::uint32_t m_address;
    std::uint32_t m_div;
    std::size_t m_pos = 0;
    std::vector<OpenElement> m_stack;
    std::string m_out;
    std::size_t m_copied = 0;
    bool m_dropping = false;
    std::size_t m_dropLevel = std::string_view::npos;
    std::size_t m_dropStart = 0;
    std::size_t m_droppedBytes = 0;
    bool m_rawEndFound = false;
};

// Every element needs a start tag, and gumbo adds at most about as many as it is given: a text with no more
// start tags than the limit cannot nest much deeper.
std::size_t countStartTags(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (i + 1 < text.size() && isAlpha(text[i + 1]))
            ++count;
    }
    return count;
}

} // namespace

std::string limitNesting(std::string_view html, std::size_t maxDepth) {
    if (countStartTags(html) <= maxDepth)
        return std::string(html);
    return NestingScanner(html, maxDepth).run();
}

} // namespace F2::html

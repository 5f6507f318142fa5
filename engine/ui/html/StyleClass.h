#pragma once

#include "engine/ui/html/Color.h"
#include "engine/ui/html/Cursor.h"
#include "engine/ui/html/Dimensions.h"
#include "engine/ui/html/FontSettings.h"
#include "engine/ui/html/LineSettings.h"
#include "engine/ui/html/ListSettings.h"
#include "engine/ui/html/StyleBorder.h"
#include "engine/ui/html/TagType.h"
#include "engine/ui/html/TextAlign.h"
#include "engine/ui/html/VerticalAlign.h"
#include "engine/ui/html/WordSettings.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace F2::html {

class Border;

// The look of one state of a tag (0 normal, 1 hover): its box, colours, display, font, line, alignments,
// borders, cursor, word wrapping and list settings. The records are held in place (every tag of every
// document has a style, so each allocation counts); the getters hand them out, and callers change them in
// place.
class StyleClass {
public:
    StyleClass();
    ~StyleClass();
    StyleClass& operator=(const StyleClass&) = delete;

    // A style of its own with the same records, display and saved displays.
    std::shared_ptr<StyleClass> clone() const;

    Dimensions* dimensions() { return &m_dimensions; }
    const Dimensions* dimensions() const { return &m_dimensions; }
    Color* background() { return &m_background; }
    const Color* background() const { return &m_background; }
    Color* color() { return &m_color; }
    const Color* color() const { return &m_color; }
    std::int32_t display() const { return m_display; }
    FontSettings* font() { return &m_font; }
    const FontSettings* font() const { return &m_font; }
    LineSettings* line() { return &m_line; }
    const LineSettings* line() const { return &m_line; }
    TextAlign* textAlign() { return &m_textAlign; }
    const TextAlign* textAlign() const { return &m_textAlign; }
    VerticalAlign* verticalAlign() { return &m_verticalAlign; }
    const VerticalAlign* verticalAlign() const { return &m_verticalAlign; }
    StyleBorder* border() { return &m_border; }
    const StyleBorder* border() const { return &m_border; }
    Cursor* cursor() { return &m_cursor; }
    const Cursor* cursor() const { return &m_cursor; }
    WordSettings* wordSettings() { return &m_wordSettings; }
    const WordSettings* wordSettings() const { return &m_wordSettings; }
    ListSettings* list() { return &m_list; }
    const ListSettings* list() const { return &m_list; }
    const std::vector<std::int32_t>& displayStack() const { return m_displayStack; }

    // "block", "inline", "inline-block", "none"; any other word is Block and, while unsupported names are
    // logged, logs "Unhandled display type: {}".
    void setDisplay(std::string_view text);
    void setDisplayValue(std::int32_t display) { m_display = display; }
    // Saves the display on the stack; popDisplay takes the last one back (none: the display stays).
    void pushDisplay();
    void popDisplay();
    // Three tokens (a width, a style, a colour, in any order) for all four sides or one (0 top, 1 right,
    // 2 bottom, 3 left); another count logs "Wrong border values amount: {} ({})" and changes nothing.
    void setBorder(std::string_view text);
    void setBorderSide(int side, std::string_view text);
    // The drawable box of the tag whose style this is: the border box, the border widths, colours, styles and
    // background (the last two shared with the style, which the box keeps alive).
    static std::shared_ptr<Border> makeBorder(const std::shared_ptr<StyleClass>& style,
                                              std::int32_t lineIndex);

private:
    StyleClass(const StyleClass&) = default;

    Dimensions m_dimensions;
    Color m_background;
    Color m_color;
    std::int32_t m_display = Display::Inline;
    std::vector<std::int32_t> m_displayStack;
    FontSettings m_font;
    LineSettings m_line;
    TextAlign m_textAlign;
    VerticalAlign m_verticalAlign;
    StyleBorder m_border;
    Cursor m_cursor;
    WordSettings m_wordSettings;
    ListSettings m_list;
};

} // namespace F2::html

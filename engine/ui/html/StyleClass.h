#pragma once

#include "engine/ui/html/TagType.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace F2::html {

class Border;
class Color;
class Cursor;
class Dimensions;
class FontSettings;
class LineSettings;
class ListSettings;
class StyleBorder;
class TextAlign;
class VerticalAlign;
class WordSettings;

// The look of one state of a tag (0 normal, 1 hover): its box, colours, display, font, line, alignments,
// borders, cursor, word wrapping and list settings. The records live together in one block made by the
// constructor (a tag has many styles and each used to cost a dozen allocations); the getters share them,
// and callers change them in place.
class StyleClass {
public:
    StyleClass();
    ~StyleClass();
    StyleClass(const StyleClass&) = delete;
    StyleClass& operator=(const StyleClass&) = delete;

    // A style of its own with the same records, display and saved displays.
    std::shared_ptr<StyleClass> clone() const;

    const std::shared_ptr<Dimensions>& dimensions() const { return m_dimensions; }
    const std::shared_ptr<Color>& background() const { return m_background; }
    const std::shared_ptr<Color>& color() const { return m_color; }
    std::int32_t display() const { return m_display; }
    const std::shared_ptr<FontSettings>& font() const { return m_font; }
    const std::shared_ptr<LineSettings>& line() const { return m_line; }
    const std::shared_ptr<TextAlign>& textAlign() const { return m_textAlign; }
    const std::shared_ptr<VerticalAlign>& verticalAlign() const { return m_verticalAlign; }
    const std::shared_ptr<StyleBorder>& border() const { return m_border; }
    const std::shared_ptr<Cursor>& cursor() const { return m_cursor; }
    const std::shared_ptr<WordSettings>& wordSettings() const { return m_wordSettings; }
    const std::shared_ptr<ListSettings>& list() const { return m_list; }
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
    // The drawable box of the tag itself: the border box, the border widths, colours, styles and background.
    std::shared_ptr<Border> makeBorder(std::int32_t lineIndex) const;

private:
    struct Records;
    explicit StyleClass(std::shared_ptr<Records> records);

    std::shared_ptr<Records> m_records;
    std::shared_ptr<Dimensions> m_dimensions;
    std::shared_ptr<Color> m_background;
    std::shared_ptr<Color> m_color;
    std::int32_t m_display = Display::Inline;
    std::vector<std::int32_t> m_displayStack;
    std::shared_ptr<FontSettings> m_font;
    std::shared_ptr<LineSettings> m_line;
    std::shared_ptr<TextAlign> m_textAlign;
    std::shared_ptr<VerticalAlign> m_verticalAlign;
    std::shared_ptr<StyleBorder> m_border;
    std::shared_ptr<Cursor> m_cursor;
    std::shared_ptr<WordSettings> m_wordSettings;
    std::shared_ptr<ListSettings> m_list;
};

} // namespace F2::html

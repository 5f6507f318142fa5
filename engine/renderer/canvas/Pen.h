#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace F2::core::css {
class CSSValue;
}

namespace F2::renderer::canvas {

class IPenColorSource;

// The stroke of lines and path outlines. Its geometry (width, dashes, caps, joins) is expanded by
// PathStroker.
struct Pen {
    enum Style : std::int32_t {
        NoStroke = 0,
        Solid = 1,
        Dashed = 2,
        Dotted = 3,
        DashDot = 4,
        CustomDash = 5,
        ColorSourced = 6,
    };
    enum Cap : std::int32_t { ButtCap = 0, SquareCap = 1, RoundCap = 2 };
    enum Join : std::int32_t { MiterJoin = 0, BevelJoin = 1, RoundJoin = 2 };

    std::uint32_t color = 0xFFFFFFFFu;
    // Alternating dash and gap lengths in units of the drawn width; fewer than two entries draw solid.
    std::vector<float> dashPattern;
    float dashOffset = 0.0f;
    float miterLimit = 10.0f;
    float width = 1.0f;
    std::int32_t style = NoStroke;
    std::int32_t capStyle = ButtCap;
    std::int32_t joinStyle = BevelJoin;
    IPenColorSource* colorSource = nullptr; // not owned
    // The pattern is stretched to end exactly at the path's end.
    std::uint8_t fitDashes = 0;

    Pen() = default;
    // Styles 0 to 4 take their built-in dash pattern; style 5 starts with an empty one.
    Pen(std::uint32_t color, float width, std::uint32_t style, std::uint32_t capStyle,
        std::uint32_t joinStyle);

    // White, width 1, butt caps, bevel joins and no pattern.
    static Pen defaultPen(std::int32_t style);
    // The built-in pattern of a style (empty for styles without one).
    static const std::vector<float>& builtinDashPattern(std::int32_t style);

    // Style becomes solid with fewer than two entries, else custom.
    void setDashPattern(std::vector<float> pattern);
    void setDashPattern(const float* first, const float* last) {
        setDashPattern(std::vector<float>(first, last));
    }
    // With a source the style becomes 6; with none it goes back to solid or custom by the pattern.
    void setColorSource(IPenColorSource* source);

    // A pen from a style-sheet text: a colour, a length or number, or pen([color], [width]). Failures are
    // logged and give none. length 0 means the text ends at its first zero byte.
    static std::optional<Pen> fromCss(const char* text, std::size_t length);
    // The same from a value already parsed; text and length only go into the messages.
    static std::optional<Pen> fromCssValue(const core::css::CSSValue* value, std::string_view text);
};

} // namespace F2::renderer::canvas

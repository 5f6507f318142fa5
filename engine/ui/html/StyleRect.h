#pragma once

#include "engine/ui/html/BlockRect.h"

#include <cstdint>
#include <string_view>

namespace F2::html {

struct SizeKind {
    enum : std::int32_t { Auto = 0, Px = 1, Percent = 2, Em = 3, Inherit = 4 };
};

// The content box of a tag: the resolved rectangle and the width and height as declared.
class StyleRect : public BlockRect {
public:
    using BlockRect::setHeight;
    using BlockRect::setWidth;

    // Resolved widths and heights stay within this many pixels.
    static constexpr float kMaxPixels = 100000.0f;

    // One token: "auto", a number with "px", "%", "em", or "inherit" (which keeps the number); a unit
    // outside the table is pixels.
    void setWidth(std::string_view text);
    void setHeight(std::string_view text);
    // Against the parent's resolved content box; `em` is the tag's line height. A percentage height is
    // of the parent's width.
    void resolve(const StyleRect& parentContent, float em);

    float widthValue() const { return m_widthValue; }
    float heightValue() const { return m_heightValue; }
    void setWidthValue(float value) { m_widthValue = value; }
    void setHeightValue(float value) { m_heightValue = value; }
    std::int32_t xKind() const { return m_xKind; }
    std::int32_t yKind() const { return m_yKind; }
    std::int32_t widthKind() const { return m_widthKind; }
    std::int32_t heightKind() const { return m_heightKind; }
    // Given by the style or the tag's attributes rather than left to the layout ("auto").
    bool hasExplicitWidth() const { return m_widthKind != SizeKind::Auto; }
    bool hasExplicitHeight() const { return m_heightKind != SizeKind::Auto; }

private:
    float m_widthValue = 0.0f;
    float m_heightValue = 0.0f;
    std::int32_t m_xKind = 0;
    std::int32_t m_yKind = 0;
    std::int32_t m_widthKind = SizeKind::Auto;
    std::int32_t m_heightKind = SizeKind::Auto;
};

} // namespace F2::html

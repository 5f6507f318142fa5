#pragma once

#include <cstdint>
#include <string_view>

namespace F2::html {

struct LineHeightUnit {
    enum : std::int32_t { Normal = 0, Px = 1, Percent = 2, Em = 3, Inherit = 4 };
};

// The line height of a style. Percent and em are measured against the font's line height.
class LineSettings {
public:
    // Resolved heights stay within this many pixels.
    static constexpr float kMaxPixels = 10000.0f;

    // The number and unit as for a font size; a unit outside the table, and a bare number, leave the unit.
    void parse(std::string_view text);
    void setInitial(float height, std::int32_t unit);
    // Normal: the font's line height; Px: the declared height; Percent and Em of the font's line height
    // (Percent 0 without a font); Inherit: the parent's.
    void resolve(float parentHeight, float fontLineHeight);

    float height() const { return m_height; }
    float declaredHeight() const { return m_declaredHeight; }
    std::int32_t unit() const { return m_unit; }

private:
    float m_height = 0.0f;
    float m_declaredHeight = 0.0f;
    std::int32_t m_unit = LineHeightUnit::Normal;
};

} // namespace F2::html

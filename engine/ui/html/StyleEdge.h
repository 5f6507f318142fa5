#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace F2::html {

class StyleRect;
struct StyleToken;

struct LengthUnit {
    enum : std::int32_t { Px = 0, Percent = 1, Em = 2, Inherit = 3 };
};

// The four sides of one edge of a box (margin, border widths or padding), in the order top 0, right 1,
// bottom 2, left 3: the declared numbers and units and the resolved widths. A plain value.
class StyleEdge {
public:
    static constexpr int kTop = 0;
    static constexpr int kRight = 1;
    static constexpr int kBottom = 2;
    static constexpr int kLeft = 3;
    // Resolved widths stay within this many pixels either way.
    static constexpr float kMaxPixels = 100000.0f;

    // The unit of a token's word; Px for a word outside the table, the empty word included.
    static std::int32_t unitOf(std::string_view word);

    // One length; "inherit" stores only the unit. A negative number becomes 0 unless allowed.
    void setSide(int side, std::string_view text, bool allowNegative);
    void setSide(int side, const StyleToken& token, bool allowNegative);
    // One to four lengths spread as in CSS; more log "Wrong edges amount: {}" and change nothing.
    void setAll(std::string_view text, bool allowNegative);
    // Every side against the parent edge of the same kind, the parent's content box and the tag's line
    // height.
    void resolve(const StyleEdge& parentEdge, const StyleRect& parentContent, float em);
    void clearComputed() { m_computed = {}; }
    void copyFrom(const StyleEdge& other) { *this = other; }

    float computed(int side) const { return m_computed[side]; }
    float value(int side) const { return m_values[side]; }
    std::int32_t unit(int side) const { return m_units[side]; }
    void setComputed(int side, float width) { m_computed[side] = width; }
    void setValue(int side, float value) { m_values[side] = value; }
    void setUnit(int side, std::int32_t unit) { m_units[side] = unit; }

private:
    std::array<float, 4> m_computed{};
    std::array<float, 4> m_values{};
    std::array<std::int32_t, 4> m_units{};
};

} // namespace F2::html

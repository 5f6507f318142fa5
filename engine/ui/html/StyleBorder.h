#pragma once

#include "engine/renderer/Color.h"

#include <array>
#include <cstdint>

namespace F2::html {

struct BorderStyle {
    enum : std::int32_t { Solid = 0, Dotted = 1, Dashed = 2 };
};

// The colours and styles of a box's four borders (top, right, bottom, left). Transparent at first, so no
// border shows whatever its width.
class StyleBorder {
public:
    const F2::Color* color(int side) const { return &m_colors[side]; }
    std::int32_t style(int side) const { return m_styles[side]; }
    void setColor(int side, F2::Color color) { m_colors[side] = color; }
    void setStyle(int side, std::int32_t style) { m_styles[side] = style; }

private:
    std::array<F2::Color, 4> m_colors{};
    std::array<std::int32_t, 4> m_styles{};
};

} // namespace F2::html

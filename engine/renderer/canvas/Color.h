#pragma once

#include <cmath>
#include <cstdint>

namespace F2::renderer::canvas {

// Colours are 32-bit values whose bytes in memory are red, green, blue, alpha.
inline std::uint32_t alphaOf(std::uint32_t color) {
    return color >> 24;
}

// The alpha byte scaled by f clamped to [0, 1], rounded half up; red, green and blue unchanged.
inline std::uint32_t scaleAlpha(std::uint32_t color, float f) {
    if (!(f > 0.0f))
        f = 0.0f;
    else if (f > 1.0f)
        f = 1.0f;
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(color >> 24) * f + 0.5f);
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

// Byte by byte: the integer part of a + (b - a) * t, kept as a 16-bit value, then clamped to 0..255. t is not
// clamped, so colours extrapolate outside [0, 1].
inline std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        const float v = ca + (cb - ca) * t;
        const std::int64_t whole =
            std::isfinite(v) && std::fabs(v) < 9.0e18f ? static_cast<std::int64_t>(v) : 0;
        const auto kept = static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF));
        const std::uint32_t channel = kept < 0 ? 0u : kept > 255 ? 255u : static_cast<std::uint32_t>(kept);
        result |= channel << shift;
    }
    return result;
}

} // namespace F2::renderer::canvas

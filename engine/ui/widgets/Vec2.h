#pragma once

namespace F2 {

// A pair of coordinates or extents: positions, offsets, velocities and sizes of the scrolling widgets.
template <class T> struct vec2_t {
    T x{};
    T y{};

    friend constexpr bool operator==(const vec2_t&, const vec2_t&) = default;
    constexpr vec2_t operator+(const vec2_t& o) const { return {x + o.x, y + o.y}; }
    constexpr vec2_t operator-(const vec2_t& o) const { return {x - o.x, y - o.y}; }
    constexpr vec2_t operator-() const { return {-x, -y}; }
    constexpr vec2_t operator*(T s) const { return {x * s, y * s}; }
    constexpr vec2_t operator*(const vec2_t& o) const { return {x * o.x, y * o.y}; }
    constexpr vec2_t operator/(T s) const { return {x / s, y / s}; }
    constexpr vec2_t& operator+=(const vec2_t& o) { return *this = *this + o; }
    constexpr vec2_t& operator-=(const vec2_t& o) { return *this = *this - o; }
    constexpr T operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr T& operator[](int axis) { return axis == 0 ? x : y; }
};

using vec2f = vec2_t<float>;

} // namespace F2

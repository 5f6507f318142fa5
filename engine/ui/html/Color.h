#pragma once

#include "engine/renderer/Color.h"

#include <cstdint>
#include <string_view>

namespace F2::html {

// A colour of a style: the declared colour and the resolved one, and whether the declared one is the tag's
// own or its parent's. Backgrounds start as own transparent black, text colours as inherited opaque black.
class Color {
public:
    struct Mode {
        enum : std::int32_t { Own = 0, Inherit = 1 };
    };

    Color(F2::Color initial, std::int32_t mode)
        : m_value(initial)
        , m_declared(initial)
        , m_mode(mode) {}

    // Both colours become `rgba`, the mode own.
    void set(F2::Color rgba);
    // A colour property's value: "inherit" takes the parent's colour, a colour text that the colour parser
    // recognises is set; any other text leaves the colour as it was.
    void parse(std::string_view text);
    // Own: the declared colour; Inherit: the parent's; any other mode logs "Unhandled color type!".
    void resolve(F2::Color parentValue);

    F2::Color value() const { return m_value; }
    F2::Color declared() const { return m_declared; }
    std::int32_t mode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }

private:
    F2::Color m_value;
    F2::Color m_declared;
    std::int32_t m_mode;
};

} // namespace F2::html

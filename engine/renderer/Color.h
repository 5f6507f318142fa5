#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace F2 {

// A colour as four bytes: red, green, blue, alpha (255 opaque).
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Color&) const = default;
    // The bytes in memory order as one value (red in the low byte).
    std::uint32_t packed() const {
        return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16) |
               (std::uint32_t{a} << 24);
    }
};

// The colour texts of markup, style sheets and themes. Parsers never fail: what they cannot read gives a
// fixed colour, and the optional flag says whether the text was recognised.

// rgb(r, g, b), rgba(r, g, b, alpha 0..1), "#" with 3, 4, 6 or 8 hexadecimal digits anywhere in the text, or
// a CSS colour name anywhere in it (the longest wins); otherwise transparent black.
Color parseColorString(const char* text, std::size_t length, bool* recognised = nullptr);
// Hexadecimal digits only (a leading "#" skipped): RRGGBBAA, RRGGBB, RGBA or RGB; opaque white otherwise.
Color parseColorBytes(const char* text, std::size_t length);
// A style-sheet colour value first; otherwise parseColorString of "#" + text, so hexadecimal digits without
// "#" and colour names are read too.
Color parseCssColor(const char* text, std::size_t length, bool* recognised = nullptr);
// As parseColorBytes with RRGGBB or RGB only; the alpha is always 255.
Color parseColorRGB(const char* text, std::size_t length);

inline Color parseColorString(std::string_view text, bool* recognised = nullptr) {
    return parseColorString(text.data(), text.size(), recognised);
}
inline Color parseCssColor(std::string_view text, bool* recognised = nullptr) {
    return parseCssColor(text.data(), text.size(), recognised);
}

// A theme style string of ";"-separated items such as "color=#FF8800;alpha=0.4": the colour text (a "#" put
// in front when it starts with a hexadecimal digit) read by parseColorString, with the alpha of the "alpha="
// item (1 when there is none, limited to 0..1); an empty spec gives all four bytes 0.
Color parseColorSpec(const std::string& spec);
// The value of the first item that starts with key, up to the next ";" (empty when the key is absent).
std::string styleValue(const std::string& spec, const std::string& key);

// Upper-case hexadecimal digits without "#".
std::string colorToHexRGB(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
std::string colorToHexRGBA(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha);

// 0..15 for a hexadecimal digit, 0 for any other character.
std::uint8_t hexDigitValue(char c);
// A run of decimal digits; 255 for 256 or more.
std::uint8_t parseByteDecimal(std::string_view digits);

} // namespace F2

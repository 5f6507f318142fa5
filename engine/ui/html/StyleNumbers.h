#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace F2::html {

// Declared numbers of the style values stay within this size either way; what the text says beyond it (a
// few hundred digits read as infinity) would make the layout's arithmetic meaningless.
inline constexpr float kMaxDeclaredNumber = 1.0e6f;

// The number text of a style token in the C locale (0 when empty or not a number), kept finite and within
// kMaxDeclaredNumber.
float styleNumber(const std::string& text);
// A resolved length kept within -limit..limit; not a number gives 0.
float clampLength(float value, float limit);

// One entry of a keyword table of a style property; tables are matched exactly, case included.
struct Keyword {
    std::string_view word;
    std::int32_t value;
};
template <std::size_t N>
std::optional<std::int32_t> findKeyword(const Keyword (&table)[N], std::string_view text) {
    for (const Keyword& keyword : table) {
        if (keyword.word == text)
            return keyword.value;
    }
    return std::nullopt;
}

} // namespace F2::html

#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace F2 {

// The run of characters around `index` that holds none of the separators: (start, end), end exclusive. The
// index is clamped to the last character; on a separator the run is empty at the index; an empty text gives
// (0, 0). Text boxes walk code points, buttons UTF-16 units.
template <class Char>
std::pair<std::size_t, std::size_t> findWordBounds(std::basic_string_view<Char> text, std::size_t index,
                                                   bool (*isSeparator)(Char)) {
    if (text.empty())
        return {0, 0};
    const std::size_t i = std::min(index, text.size() - 1);
    if (isSeparator(text[i]))
        return {i, i};
    std::size_t start = i;
    while (start > 0 && !isSeparator(text[start - 1]))
        --start;
    std::size_t end = i;
    while (end < text.size() && !isSeparator(text[end]))
        ++end;
    return {start, end};
}

} // namespace F2

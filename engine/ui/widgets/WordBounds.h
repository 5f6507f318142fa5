#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace F2 {

// The run of characters around `index` that holds none of `separators`: (start, end), end exclusive. The
// index is clamped to the last character; on a separator the run is empty at the index; an empty text gives
// (0, 0).
std::pair<std::size_t, std::size_t> findWordBounds(std::u32string_view text, std::size_t index,
                                                   bool (*isSeparator)(char32_t));

} // namespace F2

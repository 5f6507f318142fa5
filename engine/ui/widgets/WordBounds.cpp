#include "engine/ui/widgets/WordBounds.h"

#include <algorithm>

namespace F2 {

std::pair<std::size_t, std::size_t> findWordBounds(std::u32string_view text, std::size_t index,
                                                   bool (*isSeparator)(char32_t)) {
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

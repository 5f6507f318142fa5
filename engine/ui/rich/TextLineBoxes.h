#pragma once

#include <cstdint>
#include <vector>

namespace F2 {

class TextLayout;

// One laid-out line of a text layout: the source indexes of its first and last character and its box in
// the layout's coordinates.
struct TextLineBox {
    std::int32_t first = 0;
    std::int32_t last = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

// The lines of the layout as it breaks its text now, top to bottom; none for an empty text.
std::vector<TextLineBox> textLineBoxes(TextLayout& layout);

} // namespace F2

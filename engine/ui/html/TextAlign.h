#pragma once

#include "engine/ui/html/KeywordSetting.h"

namespace F2::html {

struct TextAlignment {
    enum : std::int32_t { Left = 0, Right = 1, Center = 2, Justify = 3, Inherit = 4 };
};

// The text alignment of a style: "left" and "start", "right" and "end", "center", "justify", "inherit".
class TextAlign : public KeywordSetting<TextAlignment::Inherit> {
public:
    TextAlign()
        : KeywordSetting(TextAlignment::Inherit, TextAlignment::Inherit) {}

    void parse(std::string_view text);
};

} // namespace F2::html

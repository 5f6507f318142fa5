#pragma once

#include "engine/ui/html/KeywordSetting.h"

namespace F2::html {

struct VerticalAlignment {
    enum : std::int32_t { Top = 0, Middle = 1, Bottom = 2, Inherit = 3 };
};

// The vertical alignment of a style: "top", "middle", "bottom" and "baseline" (the same as bottom),
// "inherit". Starts at Bottom.
class VerticalAlign : public KeywordSetting<VerticalAlignment::Inherit> {
public:
    VerticalAlign()
        : KeywordSetting(VerticalAlignment::Bottom, VerticalAlignment::Bottom) {}

    void parse(std::string_view text);
};

} // namespace F2::html

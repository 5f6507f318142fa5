#include "engine/ui/html/TextAlign.h"

#include "engine/ui/html/StyleNumbers.h"

namespace F2::html {

namespace {

constexpr Keyword kAlignments[] = {
    {"left", TextAlignment::Left},       {"start", TextAlignment::Left},
    {"right", TextAlignment::Right},     {"end", TextAlignment::Right},
    {"center", TextAlignment::Center},   {"justify", TextAlignment::Justify},
    {"inherit", TextAlignment::Inherit},
};

} // namespace

void TextAlign::parse(std::string_view text) {
    parseKeyword(kAlignments, text);
}

} // namespace F2::html

#include "engine/ui/html/VerticalAlign.h"

#include "engine/ui/html/StyleNumbers.h"

namespace F2::html {

namespace {

constexpr Keyword kAlignments[] = {
    {"top", VerticalAlignment::Top},         {"middle", VerticalAlignment::Middle},
    {"bottom", VerticalAlignment::Bottom},   {"baseline", VerticalAlignment::Bottom},
    {"inherit", VerticalAlignment::Inherit},
};

} // namespace

void VerticalAlign::parse(std::string_view text) {
    parseKeyword(kAlignments, text);
}

} // namespace F2::html

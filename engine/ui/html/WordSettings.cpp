#include "engine/ui/html/WordSettings.h"

#include "engine/ui/html/StyleNumbers.h"

namespace F2::html {

namespace {

constexpr Keyword kWraps[] = {
    {"normal", WordWrap::Normal},
    {"break-word", WordWrap::BreakWord},
    {"inherit", WordWrap::Inherit},
};

} // namespace

void WordSettings::parse(std::string_view text) {
    parseKeyword(kWraps, text);
}

} // namespace F2::html

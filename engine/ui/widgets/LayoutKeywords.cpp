#include "engine/ui/widgets/LayoutKeywords.h"

#include "engine/base/Logger.h"
#include "engine/text/StringUtils.h"

#include <array>
#include <fmt/format.h>
#include <vector>

namespace F2 {

namespace {

constexpr std::array<const char*, 8> kAlignments = {"fixed", "center", "top",   "bottom",
                                                    "left",  "right",  "after", "before"};
constexpr std::array<const char*, 8> kContentAligns = {
    "none",       "stack|horizontal", "stack|vertical", "uniform|horizontal", "uniform|vertical",
    "float|left", "float|right",      "float|center"};
constexpr std::array<const char*, 3> kIconFits = {"center", "fit", "fill"};
constexpr std::array<const char*, 10> kSizeModes = {"fixed",   "auto",    "texture",    "halftexture",
                                                    "text",    "fill",    "texturefit", "fullscreen",
                                                    "stretch", "fillcell"};
constexpr int kStretch = 8;

// Values from 1 on; value 0 is what no match gives.
template <std::size_t N>
int parseIn(const std::array<const char*, N>& table, const char* keyword, std::size_t length, int skip = -1) {
    if (!keyword)
        return 0;
    const std::string_view text(keyword, length);
    for (std::size_t i = 1; i < N; ++i) {
        if (static_cast<int>(i) != skip && text == table[i])
            return static_cast<int>(i);
    }
    return 0;
}

template <std::size_t N> const char* nameIn(const std::array<const char*, N>& table, int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[static_cast<std::size_t>(value)] : "";
}

} // namespace

namespace keywords {

int ElementAlignment::parse(const char* keyword, std::size_t length) {
    return parseIn(kAlignments, keyword, length);
}
const char* ElementAlignment::name(int value) {
    return nameIn(kAlignments, value);
}
int ContentAlignment::parse(const char* keyword, std::size_t length) {
    return parseIn(kContentAligns, keyword, length);
}
const char* ContentAlignment::name(int value) {
    return nameIn(kContentAligns, value);
}
int IconFit::parse(const char* keyword, std::size_t length) {
    return parseIn(kIconFits, keyword, length);
}
const char* IconFit::name(int value) {
    return nameIn(kIconFits, value);
}
int SizeMode::parse(const char* keyword, std::size_t length) {
    return parseIn(kSizeModes, keyword, length, kStretch);
}
const char* SizeMode::name(int value) {
    return nameIn(kSizeModes, value);
}

} // namespace keywords

MarginList parseMargins(std::string_view value) {
    const std::vector<std::string> parts = splitString(value, ",");
    auto number = [&](std::size_t i) { return stringToFloat(parts[i].c_str()); };
    switch (parts.size()) {
    case 1:
        return {number(0), number(0), number(0), number(0)};
    case 2:
        return {number(0), number(1), number(0), number(1)};
    case 4:
        return {number(0), number(1), number(2), number(3)};
    default:
        getLogger().warn("Ignored invalid margin list: '{}'", value);
        return {};
    }
}

std::string formatMargins(float left, float top, float right, float bottom) {
    return fmt::format("{},{},{},{}", left, top, right, bottom);
}

} // namespace F2

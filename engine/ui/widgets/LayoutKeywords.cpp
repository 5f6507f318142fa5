#include "engine/ui/widgets/LayoutKeywords.h"

#include "engine/base/Logger.h"
#include "engine/text/StringUtils.h"

#include <array>
#include <fmt/format.h>
#include <vector>

namespace F2 {

namespace {

constexpr std::array<std::string_view, 8> kAlignments = {"fixed", "center", "top",   "bottom",
                                                         "left",  "right",  "after", "before"};
constexpr std::array<std::string_view, 8> kContentAligns = {
    "none",       "stack|horizontal", "stack|vertical", "uniform|horizontal", "uniform|vertical",
    "float|left", "float|right",      "float|center"};
constexpr std::array<std::string_view, 10> kSizeModes = {"fixed",   "auto",    "texture",    "halftexture",
                                                         "text",    "fill",    "texturefit", "fullscreen",
                                                         "stretch", "fillcell"};

template <std::size_t N>
int indexIn(const std::array<std::string_view, N>& table, std::string_view value, int from) {
    for (std::size_t i = static_cast<std::size_t>(from); i < N; ++i) {
        if (table[i] == value)
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace

int parseAlignment(std::string_view value) {
    return indexIn(kAlignments, value, 1);
}

std::string alignmentName(int alignment) {
    return alignment >= 0 && alignment < 8 ? std::string(kAlignments[static_cast<std::size_t>(alignment)])
                                           : "";
}

int parseContentAlign(std::string_view value) {
    return indexIn(kContentAligns, value, 1);
}

std::string contentAlignName(int align) {
    return align >= 0 && align < 8 ? std::string(kContentAligns[static_cast<std::size_t>(align)]) : "";
}

int parseSizeMode(std::string_view value) {
    const int mode = indexIn(kSizeModes, value, 1);
    return mode == 8 ? 0 : mode;
}

std::string sizeModeName(int mode) {
    return mode >= 0 && mode < 10 ? std::string(kSizeModes[static_cast<std::size_t>(mode)]) : "";
}

MarginList parseMarginList(std::string_view value) {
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
        getLogger().warn("Ignored invalid margin specification: '{}'", value);
        return {};
    }
}

std::string marginListText(float left, float top, float right, float bottom) {
    return fmt::format("{},{},{},{}", left, top, right, bottom);
}

} // namespace F2

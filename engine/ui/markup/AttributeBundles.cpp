#include "engine/ui/markup/AttributeBundles.h"

#include "engine/text/StringUtils.h"

namespace F2 {

namespace {

std::string trimWhitespace(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::vector<AttributeBundleBlock> readAttributeBundleBlocks(std::string text) {
    stripComments(text);
    std::vector<AttributeBundleBlock> blocks;
    for (std::string& piece : splitString(text, "}")) {
        if (piece.empty())
            continue;
        replaceAllInPlace(piece, "\n", " ");
        replaceAllInPlace(piece, "\r", " ");
        const std::vector<std::string> sides = splitString(piece, "{");
        if (sides.size() != 2)
            continue;
        blocks.push_back({trimWhitespace(sides[0]), trimWhitespace(sides[1])});
    }
    return blocks;
}

} // namespace F2

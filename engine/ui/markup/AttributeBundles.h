#pragma once

#include <string>
#include <vector>

namespace F2 {

// One block of the attribute-bundle file: "name { attribute text }".
struct AttributeBundleBlock {
    std::string name;
    std::string body;
};

// The blocks of the attribute-bundle file ("layout_styles.vui"), which does not use the layout grammar:
// comments go, the text is cut at every "}", and each piece that holds exactly one "{" is a block whose
// name and body are the two sides, trimmed. Other pieces are dropped without a message; a later block of a
// name is meant to replace an earlier one when they are registered in order.
std::vector<AttributeBundleBlock> readAttributeBundleBlocks(std::string text);

} // namespace F2

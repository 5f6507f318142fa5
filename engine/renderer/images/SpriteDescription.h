#pragma once

#include <string>
#include <unordered_map>

namespace F2::renderer {

struct Sprite;

// Applies the words after an image's own name ("number_badge 9patch:16,0,16,0 scale:2x") to a copy of its
// sprite: nine-patch margins, tiling, half scale, tile offset and padding. Aliases from the pack's
// "attribute_alias.json" expand in place and may hold aliases themselves. Malformed numbers read as their
// leading digits or 0; unknown words are skipped.
void applySpriteDescription(Sprite& sprite, const std::string& description,
                            const std::unordered_map<std::string, std::string>& aliases);

} // namespace F2::renderer

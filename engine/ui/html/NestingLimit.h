#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace F2::html {

// How deep the parser lets HTML nest. The text is cut before gumbo sees it, so that gumbo's own work (its
// scope searches walk the open elements, its tree release recurses) stays bounded; the document tree is
// capped again, exactly, when gumbo's tree is converted, because every later pass recurses per level.
inline constexpr std::size_t kMaxPreScanDepth = 256;
inline constexpr std::size_t kMaxTagDepth = 128;

// The text with every element that would open deeper than `maxDepth` dropped together with its content (up
// to the end tag that closes it), following the tokenizer's rules for tags, attributes, comments and raw
// text. Nesting is over-estimated rather than under-estimated where the tree builder's rules are not
// followed. Logs one line when something was dropped. Unchanged when nothing nests that deep.
std::string limitNesting(std::string_view html, std::size_t maxDepth = kMaxPreScanDepth);

} // namespace F2::html

#pragma once

#include "engine/ui/markup/VUIParseResult.h"

#include <cstddef>

namespace F2 {

class ParseArena;

// Reads layout documents into command lists.
class VUIParser {
public:
    // Parses UTF-8 layout text (not necessarily NUL-terminated) with the layout grammar. Nodes, texts, the
    // scanner's buffers and the parser's stack come from the arena, which is torn down before returning;
    // the command list owns its texts. A null text or a length of 0 gives kind 0 without an error. The first
    // error ends the parse with one of the messages "Unexpected symbol '{}' at ({},{}).",
    // "Unexpected token '{}' at ({},{}). Stack: {}" and "Parser stack overflow at ({1},{2}), consuming
    // '{0}'.", the position being the one after the offending token.
    static VUIParseResult parseDocument(ParseArena& arena, const char* text, std::size_t length);
};

} // namespace F2

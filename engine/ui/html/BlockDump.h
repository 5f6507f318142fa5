#pragma once

#include "engine/ui/html/Parser.h"

#include <string>

namespace F2::html {

class BlockBase;
class Line;
class TagBase;

// Developer dumps of a document's trees to the program's log, one error-level record per node, each indented
// by two blanks per level: the parsed tags, and the laid-out blocks with their lines. UI thread.

// The parsed tree from the tag down.
void dumpTags(const Parser::Tag* tag);
// The block tree from the block down, through the lines of its tags.
void dumpBlocks(const BlockBase* block);
// One block with the prefix, then the lines of a tag.
void dumpBlock(const BlockBase* block, const std::string& prefix);
// Every line of the tag with the prefix.
void dumpLines(const TagBase* tag, const std::string& prefix);
// The line, then its items and floating items, each block one level deeper under a label naming the line.
void dumpLine(const Line* line, const std::string& prefix);

} // namespace F2::html

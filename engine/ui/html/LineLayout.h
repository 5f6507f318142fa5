#pragma once

namespace F2::html {

class BlockBase;
class TagBase;

// The line layout of a document: every tag is styled from its parent, placed by its display, its text and
// inline children are cut into lines of its line holder, and each line is aligned; inline tags get one box
// piece per line. Every pass rebuilds lines, markers and pieces from scratch. UI thread.

// Lays out a block and its subtree. The root (a tag without parent) must have been set up by the document.
void layoutBlock(BlockBase& block);
// The tag whose lines the block joins: the nearest ancestor with a block-level display (text runs
// skipped); null, logged, when a block that is not a tag stands in the way, and null without one.
TagBase* lineHolder(const BlockBase& block);
// The tag whose style and box the block's pieces on a line stand for: a tag itself, a text run's parent;
// null, logged, for words, text blocks and markers.
TagBase* inlineContainer(BlockBase& block);
// The line height the tag hands its children: its parent's when the tag's line height is inherited, else
// its own resolved one.
float lineHeightOf(const TagBase& tag);

} // namespace F2::html

#pragma once

namespace F2::html {

class BlockBase;
class TagBase;

// The selections a click makes in a document, at a point in document coordinates, starting from the block
// under the pointer. UI thread.

// The tag whose lines a click on `hovered` searches: the block itself when it is a block-level tag, else its
// nearest block-level ancestor; null when there is none.
TagBase* selectionContainer(BlockBase& hovered);

// Selects the text block under the point whole (a word, or the piece of one on that line) and marks the tags
// around it. False when the point is between blocks.
bool selectWordAt(BlockBase& hovered, float x, float y);

// Selects the paragraph under the point: the text blocks between the boundaries (a br, a block-level tag, a
// block media tag) around the one under the point, and marks the tags around them. False when no text block
// is under the point.
bool selectParagraphAt(BlockBase& hovered, float x, float y);

// Marks the tags the painting of a selected block needs: walking up from its holder's parent, every element
// or media tag met on a line of an ancestor that holds the block and whose box overlaps the block's rectangle
// (the link, the bold run and the paragraph around a word).
void markAncestors(const BlockBase& block);

} // namespace F2::html

#pragma once

#include <memory>

namespace F2 {
class MVFont;
}

namespace F2::html {

class TagBase;
class TagText;
class Word;

// The words step of the line layout: a text run's words are measured with its font and put one by one
// into the lines of its line holder, whole or (with word-wrap break-word) split at the glyph where they
// overflow. UI thread.

// Measures and places the words of a text run (and the marker of the list item it starts in).
void placeWords(TagText& text);
// Hangs the list item's marker left of its line: for the item itself only when no text of its subtree
// has words (a text places the marker of the item it starts in).
void placeListMarker(TagBase& tag);
// One word into the holder's lines, moved to a new line when it does not fit or split in break-word mode.
void placeWord(TagText& text, const std::shared_ptr<Word>& word, TagBase& holder);
// The glyph advances (kerning with the next glyph included), width and line height of a word at a size
// given as the font's size argument (negative: pixels).
void measureWord(Word& word, MVFont& font, float size);

} // namespace F2::html

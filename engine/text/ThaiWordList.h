#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {

// The Thai dictionary and the greedy longest-match segmentation that finds where Thai words end, so that
// an invisible separator can be put between them for the line breakers.
class ThaiWordList {
public:
    struct Piece {
        std::u32string text;
        bool isWord = false;
    };

    static constexpr char32_t kZeroWidthSpace = 0x200B;

    static bool isThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

    // Reads the pack entry of that name, one word per line. False, logged, when the entry is missing or
    // empty; lines that are not purely Thai are logged and skipped.
    bool load(const std::string& name);
    // The same from the bytes of a list.
    void loadFromBytes(std::string_view bytes);

    // Adds a word made only of Thai characters; an empty word is ignored, any other is logged and rejected.
    void addWord(const std::u32string& word);

    // The piece at `start` (below the text's length): a dictionary word, the longest that fits, or else a
    // stretch that is not one.
    Piece findWord(const std::u32string& text, std::size_t start) const;
    // Dictionary words and the merged stretches between them, in order.
    std::vector<std::u32string> segment(const std::u32string& text) const;
    // The text with `separator` between consecutive pieces; unchanged while the list is empty.
    std::u32string wordBreak(const std::u32string& text, char32_t separator) const;
    // The same on UTF-8 text; invalid sequences become question marks.
    std::string wordBreakUtf8(const std::string& text, char32_t separator) const;

    bool empty() const { return m_groups.empty(); }
    std::size_t wordCount() const;

private:
    // Looks words up by view, so that trying a length makes no copy.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::u32string_view word) const noexcept {
            return std::hash<std::u32string_view>{}(word);
        }
    };
    struct Group {
        std::uint32_t maxLength = 0;
        std::uint32_t minLength = 0;
        // Bit n set: a word of length n (below 64) exists; lengths without words are not looked up.
        std::uint64_t lengths = 0;
        std::unordered_set<std::u32string, WordHash, std::equal_to<>> words;
    };

    // The length of the piece at `start` and whether it is a dictionary word.
    std::size_t pieceAt(std::u32string_view text, std::size_t start, bool& isWord) const;

    std::unordered_map<char32_t, Group> m_groups;
};

// UTF-8 to code points with every invalid sequence replaced by a question mark.
std::u32string utf8ToCodePointsReplacingInvalid(std::string_view text);

} // namespace F2

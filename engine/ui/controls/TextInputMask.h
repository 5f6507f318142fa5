#pragma once

#include <cstdint>
#include <string>

namespace F2 {

// A text box's input pattern such as "##.##.####": placeholders decide which character each position
// accepts, the other characters are literals the display fills in, and ">", "<" and "|" switch the case of
// what follows (upper, lower, as typed). The box keeps the raw form (only the accepted characters) and shows
// the display form (with the literals); positions map between the two.
class TextInputMask {
public:
    explicit TextInputMask(std::string pattern = {});
    TextInputMask& operator=(std::string pattern);
    const std::string& pattern() const { return m_pattern; }

    // The raw form (fillLiterals false) or the display form (true) of a text. The result ends before the
    // first character a placeholder refuses, and where the pattern ends.
    std::u32string apply(const std::u32string& text, bool fillLiterals) const;
    // Whether apply takes every character of the text (none refused, none past the pattern's end).
    bool accepts(const std::u32string& text) const;
    // How many placeholders lie before the display position.
    std::uint32_t displayToRaw(std::uint32_t displayPosition) const;
    // The display position of the placeholder that takes raw character n; the pattern's length past the
    // last placeholder.
    std::uint32_t rawToDisplay(std::uint32_t rawIndex) const;

private:
    enum Marker : std::uint8_t { Upper = 1, Lower = 2, AsTyped = 4 };
    struct Result {
        std::u32string text;
        bool complete;
    };
    Result run(const std::u32string& text, bool fillLiterals) const;

    std::string m_pattern;
    // The pattern without its case markers, and per position the markers that stood before it.
    std::u32string m_stripped;
    std::u32string m_markers;
};

} // namespace F2

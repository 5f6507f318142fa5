#pragma once

#include <cstddef>
#include <cstdint>

namespace F2 {

class VUIScannerState;

// Longest-match scanner of layout text with six modes (main, attribute value, quoted text, binding,
// instance arguments, comment) and a stack of earlier modes. Works on bytes: UTF-8 passes through values,
// quoted texts and arguments and is an error elsewhere. Its memory comes from the state's arena.
class VUIScanner {
public:
    enum Mode : std::int32_t { Main, Value, Quoted, Binding, Arguments, Comment };

    VUIScanner(VUIScannerState& state, const char* bytes, std::size_t length);
    VUIScanner(const VUIScanner&) = delete;
    VUIScanner& operator=(const VUIScanner&) = delete;

    // One token kind (1-20) after setting it on the state; -1 for input that gives nothing (blanks,
    // comments, a bare change of context); -2 for a lexical error; 0 at the end of the input.
    std::int32_t scan();

private:
    std::int32_t scanMain();
    std::int32_t scanValue();
    std::int32_t scanQuoted();
    std::int32_t scanBinding();
    std::int32_t scanArguments();
    std::int32_t scanComment();

    // The matched piece moves the position and the column.
    std::int32_t token(std::int32_t kind, std::size_t length);
    // Plain text from the position up to the first of the stop bytes or the end.
    std::int32_t textUntil(const char* stops);
    std::int32_t tokenWithText(std::int32_t kind, const char* text, std::size_t textLength,
                               std::size_t length);
    std::int32_t skip(std::size_t length);
    std::int32_t skipLineFeed();
    std::int32_t skipCarriageReturn();
    std::int32_t error(std::size_t length);
    std::int32_t lexicalError(const char* message);
    std::int32_t escape();
    std::int32_t bindingOrText();
    std::int32_t placeholderOr(std::int32_t otherwise);
    std::int32_t commentOr(std::int32_t otherwise);

    bool openContext(std::int32_t kind, Mode mode);
    bool closeContext();
    void pushMode(Mode mode);
    void popMode();

    bool at(std::size_t offset, char c) const {
        return m_position + offset < m_length && m_bytes[m_position + offset] == c;
    }
    // Length of a placeholder ("%0", "%12") at the position, or 0.
    std::size_t placeholderLength() const;
    std::size_t identifierLength(std::size_t offset) const;
    bool startsWith(const char* text) const;

    VUIScannerState& m_state;
    const char* m_bytes;
    std::size_t m_length;
    std::size_t m_position = 0;
    Mode m_mode = Main;
    Mode* m_modeStack = nullptr;
    std::size_t m_modeDepth = 0;
    std::size_t m_modeCapacity = 0;
    char* m_text = nullptr;
    std::size_t m_textCapacity = 0;
};

} // namespace F2

#include "engine/ui/markup/VUIScannerState.h"

#include "engine/ui/markup/ParseArena.h"
#include "engine/ui/markup/VUIScanner.h"

namespace F2 {

namespace {

constexpr const char* displayTexts[] = {
    "Error", "Skip",     "EOF", "%params",  ";",         "Identifier", "=", "Text", "TemplatePlaceholder",
    "${",    "}",        "[",   "ColIndex", "]",         "ColName",    "(", ")",    "{",
    "}",     "%content", "~",   "|",        "#template",
};

} // namespace

const char* vuiTokenDisplayText(std::int32_t kind) {
    if (kind < VUI_TOKEN_ERROR || kind >= vuiTerminalCount)
        return displayTexts[0];
    return displayTexts[kind - VUI_TOKEN_ERROR];
}

VUIScannerState::VUIScannerState(ParseArena& arena, const char* bytes, std::size_t length)
    : m_arena(arena) {
    m_scanner = arena.make<VUIScanner>(*this, bytes, length);
}

VUIScannerState::~VUIScannerState() {
    releaseScanner();
}

void VUIScannerState::releaseScanner() {
    // The scanner's memory belongs to the arena; dropping the handle is all there is to do.
    m_scanner = nullptr;
}

std::int32_t VUIScannerState::setToken(std::int32_t kind, const char* text) {
    m_tokenKind = kind;
    m_tokenText = text;
    m_escaped = false;
    if (kind > 0)
        ++m_contexts[m_depth].tokenCount;
    return kind;
}

bool VUIScannerState::pushContext(std::int32_t kind) {
    if (m_depth + 1 >= contextCapacity)
        return false;
    ++m_depth;
    m_contexts[m_depth] = Context{kind, 0};
    return true;
}

bool VUIScannerState::popContext() {
    if (m_depth == 0)
        return false;
    --m_depth;
    return true;
}

std::int32_t VUIScannerState::nextToken() {
    if (m_done || !m_scanner)
        return VUI_TOKEN_EOF;
    const std::int32_t result = m_scanner->scan();
    if (result == VUI_TOKEN_EOF) {
        m_done = true;
        m_tokenKind = VUI_TOKEN_EOF;
        m_tokenText = nullptr;
        releaseScanner();
    } else if (result == VUI_TOKEN_ERROR) {
        m_tokenKind = VUI_TOKEN_ERROR;
        m_done = true;
        releaseScanner();
    }
    return result;
}

} // namespace F2

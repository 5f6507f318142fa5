#pragma once

#include "engine/ui/markup/VUIDocument.h"

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

class ParseArena;

// What one parse of a layout text gives: the document kind and its command list, or an error message.
// After an error the kind is 0 and the command list is empty.
class VUIParseResult {
public:
    explicit VUIParseResult(ParseArena& arena)
        : m_arena(&arena)
        , m_events(std::make_unique<VUIDocument>()) {}

    std::int32_t documentKind() const { return m_documentKind; }
    bool hasError() const { return m_error; }
    bool stackOverflow() const { return m_stackOverflow; }
    bool lexicalError() const { return m_lexicalError; }
    const std::string& message() const { return m_message; }
    const VUIDocument* events() const { return m_events.get(); }
    // Hands the command list over; the result holds none afterwards.
    std::unique_ptr<VUIDocument> takeEvents() { return std::move(m_events); }

private:
    friend class VUIParser;
    friend class VUIParserEngine;

    ParseArena* m_arena;
    std::int32_t m_documentKind = VUIDocument::None;
    std::unique_ptr<VUIDocument> m_events;
    std::string m_message;
    bool m_error = false;
    bool m_stackOverflow = false;
    bool m_lexicalError = false;
};

} // namespace F2

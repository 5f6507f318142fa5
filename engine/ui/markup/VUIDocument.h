#pragma once

#include "engine/ui/markup/ParseArena.h"

#include <cstdint>
#include <vector>

namespace F2 {

// The commands of a parsed layout document; the numbers are part of the format, the names appear in the
// reader's messages.
enum class VUICommandKind : std::int32_t {
    INVALID = 0,
    START_ELEMENT = 1,
    END_ELEMENT = 2,
    SET_ELEMENT_NAME = 3,
    SET_ELEMENT_NAME_PLACEHOLDER = 4,
    START_ATTRIBUTE = 5,
    ADD_ATTRIBUTE_TEXT_VALUE = 6,
    ADD_ATTRIBUTE_PLACEHOLDER_VALUE = 7,
    END_ATTRIBUTE = 8,
    START_BINDING = 9,
    END_BINDING = 10,
    SET_BINDING_COL_INDEX = 11,
    SET_BINDING_COL_NAME = 12,
    SET_BINDING_ROLE = 13,
    SET_BINDING_COL_INDEX_PLACEHOLDER = 14,
    SET_BINDING_ROLE_PLACEHOLDER = 15,
    START_TEMPLATE = 16,
    END_TEMPLATE = 17,
    START_TEMPLATE_INSTANTIATION = 18,
    END_TEMPLATE_INSTANTIATION = 19,
    ADD_TEMPLATE_PLACEHOLDER = 20,
    ADD_PARAMS_PLACEHOLDER = 21,
    ADD_CONTENT_PLACEHOLDER = 22,
};
inline constexpr std::int32_t vuiCommandKindCount = 23;

// "START_ELEMENT" and so on; "INVALID" for a number outside the table.
const char* vuiCommandName(VUICommandKind kind);

struct VUICommand {
    VUICommandKind kind = VUICommandKind::INVALID;
    // NUL-terminated, owned by the document; null when the command has no text.
    const char* text = nullptr;
};

// A layout document as a flat command list. Every text lives in the document's own arena and goes with
// the document.
class VUIDocument {
public:
    enum Kind : std::int32_t { None = 0, AttributesList = 1, RootElementsList = 2, TemplatesList = 3 };

    VUIDocument() = default;
    VUIDocument(const VUIDocument&) = delete;
    VUIDocument& operator=(const VUIDocument&) = delete;

    // Keeps a copy of the text for the kinds that carry one (an empty text is kept as none);
    // SET_BINDING_COL_NAME loses its first and last character, the quotes.
    void append(VUICommandKind kind, const char* text);
    // Copies a command of another document as it stands (no quotes taken off).
    void appendCopy(VUICommandKind kind, const char* text);

    std::int32_t kind() const { return m_kind; }
    void setKind(std::int32_t kind) { m_kind = kind; }
    const std::vector<VUICommand>& commands() const { return m_commands; }
    std::size_t size() const { return m_commands.size(); }
    const VUICommand& operator[](std::size_t index) const { return m_commands[index]; }
    // Set once a START_TEMPLATE_INSTANTIATION is appended.
    bool hasTemplateInstances() const { return m_hasTemplateInstances; }

private:
    std::int32_t m_kind = None;
    std::vector<VUICommand> m_commands;
    bool m_hasTemplateInstances = false;
    ParseArena m_arena;
};

} // namespace F2

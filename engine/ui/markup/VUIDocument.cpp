#include "engine/ui/markup/VUIDocument.h"

#include <cstring>

namespace F2 {

namespace {

constexpr const char* commandNames[vuiCommandKindCount] = {
    "INVALID",
    "START_ELEMENT",
    "END_ELEMENT",
    "SET_ELEMENT_NAME",
    "SET_ELEMENT_NAME_PLACEHOLDER",
    "START_ATTRIBUTE",
    "ADD_ATTRIBUTE_TEXT_VALUE",
    "ADD_ATTRIBUTE_PLACEHOLDER_VALUE",
    "END_ATTRIBUTE",
    "START_BINDING",
    "END_BINDING",
    "SET_BINDING_COL_INDEX",
    "SET_BINDING_COL_NAME",
    "SET_BINDING_ROLE",
    "SET_BINDING_COL_INDEX_PLACEHOLDER",
    "SET_BINDING_ROLE_PLACEHOLDER",
    "START_TEMPLATE",
    "END_TEMPLATE",
    "START_TEMPLATE_INSTANTIATION",
    "END_TEMPLATE_INSTANTIATION",
    "ADD_TEMPLATE_PLACEHOLDER",
    "ADD_PARAMS_PLACEHOLDER",
    "ADD_CONTENT_PLACEHOLDER",
};

bool carriesText(VUICommandKind kind) {
    switch (kind) {
    case VUICommandKind::END_ELEMENT:
    case VUICommandKind::END_ATTRIBUTE:
    case VUICommandKind::START_BINDING:
    case VUICommandKind::END_BINDING:
    case VUICommandKind::END_TEMPLATE:
    case VUICommandKind::END_TEMPLATE_INSTANTIATION:
    case VUICommandKind::INVALID:
        return false;
    default:
        return true;
    }
}

} // namespace

const char* vuiCommandName(VUICommandKind kind) {
    const auto index = static_cast<std::int32_t>(kind);
    return index >= 0 && index < vuiCommandKindCount ? commandNames[index] : commandNames[0];
}

void VUIDocument::append(VUICommandKind kind, const char* text) {
    VUICommand command{kind, nullptr};
    if (text && carriesText(kind)) {
        std::size_t length = std::strlen(text);
        if (kind == VUICommandKind::SET_BINDING_COL_NAME) {
            // The quotes go; a text too short to hold them gives no text.
            if (length >= 2) {
                command.text = m_arena.copyText(text + 1, length - 2);
            }
        } else {
            command.text = m_arena.copyText(text, length);
        }
    }
    if (kind == VUICommandKind::START_TEMPLATE_INSTANTIATION)
        m_hasTemplateInstances = true;
    m_commands.push_back(command);
}

void VUIDocument::appendCopy(VUICommandKind kind, const char* text) {
    VUICommand command{kind, nullptr};
    if (text && carriesText(kind))
        command.text = m_arena.copyText(text, std::strlen(text));
    if (kind == VUICommandKind::START_TEMPLATE_INSTANTIATION)
        m_hasTemplateInstances = true;
    m_commands.push_back(command);
}

} // namespace F2

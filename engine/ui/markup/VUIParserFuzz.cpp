// libFuzzer entry for the layout scanner and parser; built by the ZR_FUZZ build (tools/fuzz.sh).
#include "engine/ui/markup/AttributeBundles.h"
#include "engine/ui/markup/ParseArena.h"
#include "engine/ui/markup/VUIParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace F2;

namespace {

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Every start command has its end command, properly nested.
bool balanced(const VUIDocument& document) {
    VUICommandKind open[512];
    std::size_t depth = 0;
    for (const VUICommand& command : document.commands()) {
        VUICommandKind closing = VUICommandKind::INVALID;
        switch (command.kind) {
        case VUICommandKind::START_ELEMENT:
            closing = VUICommandKind::END_ELEMENT;
            break;
        case VUICommandKind::START_ATTRIBUTE:
            closing = VUICommandKind::END_ATTRIBUTE;
            break;
        case VUICommandKind::START_BINDING:
            closing = VUICommandKind::END_BINDING;
            break;
        case VUICommandKind::START_TEMPLATE:
            closing = VUICommandKind::END_TEMPLATE;
            break;
        case VUICommandKind::START_TEMPLATE_INSTANTIATION:
            closing = VUICommandKind::END_TEMPLATE_INSTANTIATION;
            break;
        case VUICommandKind::END_ELEMENT:
        case VUICommandKind::END_ATTRIBUTE:
        case VUICommandKind::END_BINDING:
        case VUICommandKind::END_TEMPLATE:
        case VUICommandKind::END_TEMPLATE_INSTANTIATION:
            if (depth == 0 || open[depth - 1] != command.kind)
                return false;
            --depth;
            continue;
        default:
            continue;
        }
        if (depth == sizeof(open) / sizeof(open[0]))
            return false;
        open[depth++] = closing;
    }
    return depth == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAttributeBundleBlocks(std::string(reinterpret_cast<const char*>(data), size));
    ParseArena arena;
    VUIParseResult result = VUIParser::parseDocument(arena, reinterpret_cast<const char*>(data), size);
    if (result.hasError()) {
        // A refused document says why and keeps nothing.
        const std::string& message = result.message();
        const bool known = startsWith(message, "Unexpected token '") ||
                           startsWith(message, "Unexpected symbol '") ||
                           startsWith(message, "Parser stack overflow at (");
        if (!known || result.documentKind() != 0 || result.events()->size() != 0)
            __builtin_trap();
        return 0;
    }
    if (size > 0 && (result.documentKind() < 1 || result.documentKind() > 3))
        __builtin_trap();
    if (!balanced(*result.events()))
        __builtin_trap();
    return 0;
}

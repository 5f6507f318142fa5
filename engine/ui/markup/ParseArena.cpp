#include "engine/ui/markup/ParseArena.h"

#include <cstring>

namespace F2 {

char* ParseArena::copyText(const char* text, std::size_t length) {
    if (!text || length == 0)
        return nullptr;
    auto* copy = static_cast<char*>(allocateSmall(length + 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

} // namespace F2

#include "engine/platform/SdlClipboard.h"

#include "engine/base/Logger.h"

#include <SDL.h>

namespace F2::platform {

std::string SdlClipboard::text() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    if (!text)
        return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

bool SdlClipboard::setText(const std::string& utf8) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        getLogger().error("Cannot set the clipboard: no window system");
        return false;
    }
    if (SDL_SetClipboardText(utf8.c_str()) != 0) {
        getLogger().error("Cannot set the clipboard: {}", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace F2::platform

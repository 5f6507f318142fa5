#include "engine/platform/LockKeys.h"

#include <SDL.h>

namespace F2::platform {

std::uint16_t lockKeyState(int which) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    SDL_Scancode scancode;
    SDL_Keymod lock;
    switch (static_cast<LockKey>(which)) {
    case LockKey::CapsLock:
        scancode = SDL_SCANCODE_CAPSLOCK;
        lock = KMOD_CAPS;
        break;
    case LockKey::ScrollLock:
        scancode = SDL_SCANCODE_SCROLLLOCK;
        lock = KMOD_SCROLL;
        break;
    case LockKey::NumLock:
        scancode = SDL_SCANCODE_NUMLOCKCLEAR;
        lock = KMOD_NUM;
        break;
    default:
        return 0;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    std::uint16_t state = 0;
    if (keys && scancode < count && keys[scancode])
        state |= 0x8000;
    if ((SDL_GetModState() & lock) != 0)
        state |= 1;
    return state;
}

} // namespace F2::platform

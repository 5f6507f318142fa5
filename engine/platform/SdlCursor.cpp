#include "engine/platform/SdlCursor.h"

#include "engine/base/Logger.h"

#include <SDL.h>

namespace F2::platform {

namespace {

SDL_SystemCursor systemCursorOf(CursorKind kind) {
    switch (kind) {
    // The system offers no open or closed hand; the pointing hand reads as "can be grabbed".
    case CursorKind::Grab:
    case CursorKind::Grabbing:
    case CursorKind::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    case CursorKind::ResizeHorizontal:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorKind::ResizeVertical:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorKind::Move:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorKind::Text:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorKind::NotAllowed:
        return SDL_SYSTEM_CURSOR_NO;
    case CursorKind::Arrow:
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

SdlCursor::SdlCursor() = default;

SdlCursor::~SdlCursor() {
    for (SDL_Cursor* cursor : m_cursors) {
        if (cursor)
            SDL_FreeCursor(cursor);
    }
    if (m_videoReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlCursor::apply(CursorKind kind) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kCursorKindCount)
        return false;
    // Shapes need the window system; until the window is up the next update tries again.
    // Once up, it is held so that the loaded cursors stay valid while this object lives.
    if (!m_videoReady) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return false;
        m_videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!m_videoReady)
            return false;
    }
    SDL_Cursor*& cursor = m_cursors[static_cast<std::size_t>(index)];
    if (!cursor) {
        if (m_failed[static_cast<std::size_t>(index)])
            return false;
        cursor = SDL_CreateSystemCursor(systemCursorOf(kind));
        if (!cursor) {
            getLogger().error("Cannot load cursor {}: {}", index, SDL_GetError());
            m_failed[static_cast<std::size_t>(index)] = true;
            return false;
        }
    }
    SDL_SetCursor(cursor);
    return true;
}

} // namespace F2::platform

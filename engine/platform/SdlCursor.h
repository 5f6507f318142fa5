#pragma once

#include "engine/platform/ICursor.h"

#include <array>

struct SDL_Cursor;

namespace F2::platform {

// Shows the kinds with SDL's system cursors, each loaded once on first use.
class SdlCursor : public ICursor {
public:
    SdlCursor();
    ~SdlCursor() override;
    SdlCursor(const SdlCursor&) = delete;
    SdlCursor& operator=(const SdlCursor&) = delete;

    bool apply(CursorKind kind) override;

private:
    std::array<SDL_Cursor*, kCursorKindCount> m_cursors{};
    // Kinds the system could not load; logged once, not tried again.
    std::array<bool, kCursorKindCount> m_failed{};
    bool m_videoReady = false;
};

} // namespace F2::platform

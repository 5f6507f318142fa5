#pragma once

#include "engine/platform/ICursor.h"

namespace F2::platform {

// Holds the cursor kind the program asked for and shows it on the next update
// when it differs from the kind shown last.
class CursorController {
public:
    explicit CursorController(ICursor& cursor);

    // Stores a kind from 0 to 8; any other value logs "Unhandled cursor type: {}" and changes nothing.
    bool setCursor(int kind);
    int cursor() const { return static_cast<int>(m_requested); }
    CursorKind appliedCursor() const { return m_applied; }

    // Shows the stored kind when it differs from the one shown; called once per frame.
    void update();
    // Shows the stored kind again even when unchanged (after the window got the pointer back).
    void invalidate() { m_valid = false; }

private:
    ICursor& m_cursor;
    CursorKind m_requested = CursorKind::Arrow;
    CursorKind m_applied = CursorKind::Arrow;
    bool m_valid = false;
};

} // namespace F2::platform

#include "engine/platform/CursorController.h"

#include "engine/base/Logger.h"

namespace F2::platform {

CursorController::CursorController(ICursor& cursor)
    : m_cursor(cursor) {}

bool CursorController::setCursor(int kind) {
    if (kind < 0 || kind >= kCursorKindCount) {
        getLogger().error("Unhandled cursor type: {}", kind);
        return false;
    }
    m_requested = static_cast<CursorKind>(kind);
    return true;
}

void CursorController::update() {
    if (m_valid && m_requested == m_applied)
        return;
    // When the system refuses, the next update tries again.
    if (m_cursor.apply(m_requested)) {
        m_applied = m_requested;
        m_valid = true;
    }
}

} // namespace F2::platform

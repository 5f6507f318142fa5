#pragma once

#include "engine/platform/ICursor.h"

#include <vector>

namespace F2::platform {

// Writes down every shape it is asked to show.
class RecordingCursor : public ICursor {
public:
    bool apply(CursorKind kind) override {
        m_applied.push_back(kind);
        return true;
    }
    const std::vector<CursorKind>& applied() const { return m_applied; }

private:
    std::vector<CursorKind> m_applied;
};

} // namespace F2::platform

#pragma once

#include "engine/platform/IClipboard.h"

#include <string>
#include <vector>

namespace F2::platform {

// A process-local clipboard for tests; it can be made to fail like a busy system clipboard.
class RecordingClipboard : public IClipboard {
public:
    std::string text() override { return m_failing ? std::string() : m_text; }
    bool setText(const std::string& utf8) override {
        m_writes.push_back(utf8);
        if (m_failing)
            return false;
        m_text = utf8;
        return true;
    }

    void setFailingForTesting(bool failing) { m_failing = failing; }
    const std::vector<std::string>& writes() const { return m_writes; }

private:
    std::string m_text;
    std::vector<std::string> m_writes;
    bool m_failing = false;
};

} // namespace F2::platform

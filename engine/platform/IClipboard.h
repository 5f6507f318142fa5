#pragma once

#include <string>

namespace F2::platform {

// The system clipboard's text.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // UTF-8 text; empty when the clipboard holds no text or cannot be read.
    virtual std::string text() = 0;
    // Replaces the clipboard's content. Returns false, logged, when the system refuses.
    virtual bool setText(const std::string& utf8) = 0;
};

} // namespace F2::platform

#pragma once

#include "engine/platform/IClipboard.h"

namespace F2::platform {

// The clipboard through SDL; needs the video system (a window) to be up.
class SdlClipboard : public IClipboard {
public:
    std::string text() override;
    bool setText(const std::string& utf8) override;
};

} // namespace F2::platform

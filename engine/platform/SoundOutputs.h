#pragma once

#include "engine/platform/ISoundOutput.h"

#include <memory>

namespace F2::platform {

// The SDL device when one opens, otherwise the silent clock-driven output
// (with a log line): a machine without sound never stops the program.
// Null, logged, only when the format itself is not playable.
std::unique_ptr<ISoundOutput> openSoundOutput(const SoundFormat& format);

} // namespace F2::platform

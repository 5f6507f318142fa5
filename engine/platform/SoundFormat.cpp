#include "engine/platform/ISoundOutput.h"

namespace F2::platform {

bool SoundFormat::isValid() const {
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           sampleRate >= 8000 && sampleRate <= 192000;
}

} // namespace F2::platform

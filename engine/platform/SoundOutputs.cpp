#include "engine/platform/SoundOutputs.h"

#include "engine/base/Logger.h"
#include "engine/platform/NullSoundOutput.h"
#include "engine/platform/SdlSoundOutput.h"

namespace F2::platform {

std::unique_ptr<ISoundOutput> openSoundOutput(const SoundFormat& format) {
    if (!format.isValid()) {
        getLogger().error("Unplayable sound format: {} channels, {} Hz, {} bits", format.channels,
                          format.sampleRate, format.bitsPerSample);
        return nullptr;
    }
    if (auto device = SdlSoundOutput::open(format))
        return device;
    getLogger().info("Sound plays silently: no sound device could be opened");
    return std::make_unique<NullSoundOutput>(format);
}

} // namespace F2::platform

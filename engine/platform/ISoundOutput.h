#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace F2::platform {

// Interleaved little-endian PCM.
struct SoundFormat {
    int channels = 2;
    int sampleRate = 44100;
    int bitsPerSample = 16;

    // 1 or 2 channels, 8 or 16 bits, a rate from 8000 to 192000.
    bool isValid() const;
    std::size_t frameBytes() const { return static_cast<std::size_t>(channels) * (bitsPerSample / 8); }
    std::uint64_t bytesPerSecond() const { return static_cast<std::uint64_t>(sampleRate) * frameBytes(); }
};

// A sound device that plays queued buffers in order. Each submitted buffer is
// handed back through the done callback once it has been played, or when
// reset() drops it. The callback runs on the thread that calls poll(),
// submit(), playedBytes() or reset(), never on an audio thread, and must not
// call back into the output.
class ISoundOutput {
public:
    using BufferDone = std::function<void(std::uint64_t bufferId, std::size_t bytes)>;

    virtual ~ISoundOutput() = default;

    virtual const SoundFormat& format() const = 0;
    virtual void setBufferDone(BufferDone onDone) = 0;

    // Queues a copy of the bytes (a whole number of frames) and starts playing
    // unless paused. Returns false, logged, when the device refuses.
    virtual bool submit(std::uint64_t bufferId, const void* data, std::size_t bytes) = 0;
    // Hands back the buffers that have finished playing.
    virtual void poll() = 0;

    // Bytes played since the output was opened or last reset.
    virtual std::uint64_t playedBytes() = 0;
    // Bytes submitted and not yet played.
    virtual std::uint64_t queuedBytes() = 0;

    virtual void setPaused(bool paused) = 0;
    virtual bool isPaused() const = 0;
    // Drops every queued buffer (each handed back) and sets the played count to 0.
    virtual void reset() = 0;

    // True when sound reaches a real device; false for the silent stand-in.
    virtual bool isAudible() const = 0;
};

} // namespace F2::platform

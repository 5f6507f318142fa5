#pragma once

#include "engine/platform/ISoundOutput.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace F2::platform {

// Plays through the default SDL audio device with queued audio.
class SdlSoundOutput : public ISoundOutput {
public:
    // Null, logged, when no device can be opened with the format.
    static std::unique_ptr<SdlSoundOutput> open(const SoundFormat& format);
    ~SdlSoundOutput() override;

    const SoundFormat& format() const override { return m_format; }
    void setBufferDone(BufferDone onDone) override;
    bool submit(std::uint64_t bufferId, const void* data, std::size_t bytes) override;
    void poll() override;
    std::uint64_t playedBytes() override;
    std::uint64_t queuedBytes() override;
    void setPaused(bool paused) override;
    bool isPaused() const override;
    void reset() override;
    bool isAudible() const override { return true; }

private:
    struct Pending {
        std::uint64_t id;
        std::size_t bytes;
        std::uint64_t endOffset; // submitted bytes up to and including this buffer
    };

    SdlSoundOutput(const SoundFormat& format, std::uint32_t device);
    std::uint64_t playedLocked() const;

    SoundFormat m_format;
    std::uint32_t m_device = 0;
    BufferDone m_onDone;
    mutable std::mutex m_mutex;
    std::deque<Pending> m_pending;
    std::uint64_t m_submitted = 0;
    bool m_paused = false;
};

} // namespace F2::platform

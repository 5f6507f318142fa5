#pragma once

#include "engine/platform/ISoundOutput.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace F2::platform {

// A silent output that plays at the format's rate against a clock: buffers are
// handed back once their play time has passed. Serves machines without a sound
// device and tests (with a clock they drive).
class NullSoundOutput : public ISoundOutput {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    explicit NullSoundOutput(const SoundFormat& format, Clock clock = {});

    const SoundFormat& format() const override { return m_format; }
    void setBufferDone(BufferDone onDone) override;
    bool submit(std::uint64_t bufferId, const void* data, std::size_t bytes) override;
    void poll() override;
    std::uint64_t playedBytes() override;
    std::uint64_t queuedBytes() override;
    void setPaused(bool paused) override;
    bool isPaused() const override;
    void reset() override;
    bool isAudible() const override { return false; }

private:
    struct Pending {
        std::uint64_t id;
        std::size_t bytes;
        std::size_t played;
    };
    struct Done {
        std::uint64_t id;
        std::size_t bytes;
    };

    void advance(std::deque<Done>& done);
    void deliver(std::deque<Done>& done);

    SoundFormat m_format;
    Clock m_clock;
    BufferDone m_onDone;
    mutable std::mutex m_mutex;
    std::deque<Pending> m_pending;
    std::chrono::nanoseconds m_last{0};
    // Nanoseconds times bytes per second not yet worth a whole frame.
    std::uint64_t m_carry = 0;
    std::uint64_t m_played = 0;
    std::uint64_t m_queued = 0;
    bool m_paused = false;
};

} // namespace F2::platform

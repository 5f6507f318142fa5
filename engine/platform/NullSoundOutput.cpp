#include "engine/platform/NullSoundOutput.h"

#include <algorithm>

namespace F2::platform {

namespace {

constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

std::chrono::nanoseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

NullSoundOutput::NullSoundOutput(const SoundFormat& format, Clock clock)
    : m_format(format)
    , m_clock(clock ? std::move(clock) : Clock(steadyNow)) {
    m_last = m_clock();
}

void NullSoundOutput::setBufferDone(BufferDone onDone) {
    std::lock_guard lock(m_mutex);
    m_onDone = std::move(onDone);
}

// Plays from the queue for the time since the last call. Time with nothing
// queued, or while paused, plays nothing.
void NullSoundOutput::advance(std::deque<Done>& done) {
    const std::chrono::nanoseconds now = m_clock();
    const std::uint64_t elapsed = now > m_last ? static_cast<std::uint64_t>((now - m_last).count()) : 0;
    m_last = std::max(now, m_last);
    if (m_paused || m_pending.empty()) {
        m_carry = 0;
        return;
    }
    const std::uint64_t frame = std::max<std::uint64_t>(m_format.frameBytes(), 1);
    // Whole frames only; the rest of the time carries over to the next call.
    using Wide = unsigned __int128;
    const Wide units = Wide(elapsed) * m_format.bytesPerSecond() + m_carry;
    const Wide frames = units / (kNsPerSecond * frame);
    m_carry = static_cast<std::uint64_t>(units - frames * kNsPerSecond * frame);
    const Wide wideBudget = frames * frame;
    std::uint64_t budget = wideBudget > m_queued ? m_queued : static_cast<std::uint64_t>(wideBudget);
    while (budget > 0 && !m_pending.empty()) {
        Pending& front = m_pending.front();
        const std::uint64_t take = std::min<std::uint64_t>(budget, front.bytes - front.played);
        front.played += static_cast<std::size_t>(take);
        budget -= take;
        m_played += take;
        m_queued -= take;
        if (front.played == front.bytes) {
            done.push_back({front.id, front.bytes});
            m_pending.pop_front();
        }
    }
    if (m_pending.empty())
        m_carry = 0;
}

void NullSoundOutput::deliver(std::deque<Done>& done) {
    if (done.empty())
        return;
    BufferDone onDone;
    {
        std::lock_guard lock(m_mutex);
        onDone = m_onDone;
    }
    if (!onDone)
        return;
    for (const Done& buffer : done)
        onDone(buffer.id, buffer.bytes);
}

bool NullSoundOutput::submit(std::uint64_t bufferId, const void*, std::size_t bytes) {
    std::deque<Done> done;
    {
        std::lock_guard lock(m_mutex);
        advance(done);
        if (bytes > 0) {
            m_pending.push_back({bufferId, bytes, 0});
            m_queued += bytes;
        } else {
            done.push_back({bufferId, 0});
        }
    }
    deliver(done);
    return true;
}

void NullSoundOutput::poll() {
    std::deque<Done> done;
    {
        std::lock_guard lock(m_mutex);
        advance(done);
    }
    deliver(done);
}

std::uint64_t NullSoundOutput::playedBytes() {
    poll();
    std::lock_guard lock(m_mutex);
    return m_played;
}

std::uint64_t NullSoundOutput::queuedBytes() {
    poll();
    std::lock_guard lock(m_mutex);
    return m_queued;
}

void NullSoundOutput::setPaused(bool paused) {
    std::deque<Done> done;
    {
        std::lock_guard lock(m_mutex);
        advance(done);
        m_paused = paused;
    }
    deliver(done);
}

bool NullSoundOutput::isPaused() const {
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void NullSoundOutput::reset() {
    std::deque<Done> done;
    {
        std::lock_guard lock(m_mutex);
        for (const Pending& pending : m_pending)
            done.push_back({pending.id, pending.bytes});
        m_pending.clear();
        m_played = 0;
        m_queued = 0;
        m_carry = 0;
        m_last = m_clock();
    }
    deliver(done);
}

} // namespace F2::platform

#include "engine/platform/SdlSoundOutput.h"

#include "engine/base/Logger.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
// See SdlWindow.cpp.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace F2::platform {

std::unique_ptr<SdlSoundOutput> SdlSoundOutput::open(const SoundFormat& format) {
    if (!format.isValid()) {
        getLogger().error("Unplayable sound format: {} channels, {} Hz, {} bits", format.channels,
                          format.sampleRate, format.bitsPerSample);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        getLogger().warn("No sound system: {}", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts, so the queued bytes keep our format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        getLogger().warn("No sound device: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlSoundOutput>(new SdlSoundOutput(format, device));
}

SdlSoundOutput::SdlSoundOutput(const SoundFormat& format, std::uint32_t device)
    : m_format(format)
    , m_device(device) {}

SdlSoundOutput::~SdlSoundOutput() {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundOutput::setBufferDone(BufferDone onDone) {
    std::lock_guard lock(m_mutex);
    m_onDone = std::move(onDone);
}

std::uint64_t SdlSoundOutput::playedLocked() const {
    return m_submitted - SDL_GetQueuedAudioSize(m_device);
}

bool SdlSoundOutput::submit(std::uint64_t bufferId, const void* data, std::size_t bytes) {
    {
        std::lock_guard lock(m_mutex);
        if (bytes > 0 && SDL_QueueAudio(m_device, data, static_cast<Uint32>(bytes)) != 0) {
            getLogger().error("Failed to queue sound: {}", SDL_GetError());
            return false;
        }
        m_submitted += bytes;
        m_pending.push_back({bufferId, bytes, m_submitted});
        if (!m_paused)
            SDL_PauseAudioDevice(m_device, 0);
    }
    poll();
    return true;
}

void SdlSoundOutput::poll() {
    std::deque<Pending> done;
    BufferDone onDone;
    {
        std::lock_guard lock(m_mutex);
        const std::uint64_t played = playedLocked();
        while (!m_pending.empty() && m_pending.front().endOffset <= played) {
            done.push_back(m_pending.front());
            m_pending.pop_front();
        }
        onDone = m_onDone;
    }
    if (onDone) {
        for (const Pending& buffer : done)
            onDone(buffer.id, buffer.bytes);
    }
}

std::uint64_t SdlSoundOutput::playedBytes() {
    poll();
    std::lock_guard lock(m_mutex);
    return playedLocked();
}

std::uint64_t SdlSoundOutput::queuedBytes() {
    poll();
    return SDL_GetQueuedAudioSize(m_device);
}

void SdlSoundOutput::setPaused(bool paused) {
    std::lock_guard lock(m_mutex);
    m_paused = paused;
    SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

bool SdlSoundOutput::isPaused() const {
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void SdlSoundOutput::reset() {
    std::deque<Pending> dropped;
    BufferDone onDone;
    {
        std::lock_guard lock(m_mutex);
        SDL_ClearQueuedAudio(m_device);
        dropped.swap(m_pending);
        m_submitted = 0;
        onDone = m_onDone;
    }
    if (onDone) {
        for (const Pending& buffer : dropped)
            onDone(buffer.id, buffer.bytes);
    }
}

} // namespace F2::platform

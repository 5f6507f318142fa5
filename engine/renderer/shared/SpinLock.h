#pragma once

#include <atomic>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace F2::renderer::shared {

// A 32-bit word set to 1 with an atomic exchange; not recursive. Meets BasicLockable.
class SpinLock {
public:
    void lock() noexcept {
        while (m_word.exchange(1, std::memory_order_acquire) != 0) {
            while (m_word.load(std::memory_order_relaxed) != 0)
                pause();
        }
    }
    bool try_lock() noexcept { return m_word.exchange(1, std::memory_order_acquire) == 0; }
    void unlock() noexcept { m_word.store(0, std::memory_order_release); }

private:
    static void pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#endif
    }

    std::atomic<std::uint32_t> m_word{0};
};

} // namespace F2::renderer::shared

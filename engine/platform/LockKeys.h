#pragma once

#include <cstdint>

namespace F2::platform {

enum class LockKey : int { CapsLock = 0, ScrollLock = 1, NumLock = 2 };

// The state of a lock key as the keyboard reports it now: 0x8000 while the key is held, bit 0 while the lock
// is on. 0 for a key that is not a lock key, or before the window system is up.
std::uint16_t lockKeyState(int which);

} // namespace F2::platform

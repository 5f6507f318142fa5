#pragma once

#include <cstdint>
#include <functional>

namespace F2 {

// Runs an action at most once per interval per key, without losing the last request of a burst. All
// keys share one table and one repeating one-second engine timer, so an action runs on the first tick
// after its interval has passed (an interval of 0 runs on the next tick). A request while the key's
// last run is still fresh replaces the action that is pending; a request right after a run only marks
// the stored action to run again. With `runFirst` a key that is not in the table runs at once.
// Frame-loop thread only: the table has no lock.
void throttleByKey(std::uint32_t key, std::int64_t intervalMs, std::function<void()> action, bool runFirst);
// Forgets the key's pending run first, then requests as for a key never seen.
void throttleByKeyRestart(std::uint32_t key, std::int64_t intervalMs, std::function<void()> action,
                          bool runFirst);

} // namespace F2

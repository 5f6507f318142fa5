#pragma once

#include <functional>

namespace F2 {

// Hands the task to the main thread as a task of the bus's incoming queue, which the frame drains; runs it
// at once, on the calling thread, when no bus is registered (programs and tests without a core).
void runOnMainThread(std::function<void()> task);

} // namespace F2
